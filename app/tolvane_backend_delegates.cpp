/*
 * Answers the service client's callbacks with coroutines built on ShowDialog, which completes only
 * when the player has answered and the popup is gone. Whatever a callback does next, such as
 * reloading or quitting, therefore waits for the player. Messages are passed by value because a
 * suspended coroutine may outlive its caller's strings.
 */
#include "app/tolvane_backend_delegates.h"

#include <memory>
#include <stdexcept>

#include "app/message_box.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/core/wait.h"
#include "engine/ui/ui_popup.h"

namespace golf {
namespace {

constexpr const char* InitScene = "Init";

// Shows the message box and waits for its first answer (OK, or Cancel when it may be given),
// then hides it and waits until it is gone. True for OK.
engine::Task<bool> ShowDialog(std::string text, std::string title, MessageBox::Buttons buttons, bool cancellable) {
  engine::ObjectPtr<engine::UIPopup> popup = engine::UIPopup::ShowPopup(MessageBox::PopupName);
  // Without a popup no answer could ever come, so the failure is thrown to the awaiting caller
  // instead of waiting forever.
  if (!popup) throw std::runtime_error(std::string("Error showing popup ") + MessageBox::PopupName);
  MessageBox* box = popup->GetComponentInChildren<MessageBox>(true);
  if (!box) throw std::runtime_error(std::string("The popup ") + MessageBox::PopupName + " has no message box");
  box->Init(text, title, buttons);

  engine::TaskCompletionSource<bool> answer;
  engine::CompositeDisposable answers;
  // The handlers hold copies of the completion source that feed the same task. TrySetResult lets
  // the first click decide and ignores any further one.
  answers.Add(box->onClickOk.Subscribe([answer]() mutable { answer.TrySetResult(true); }));
  // When cancelling is not allowed nothing listens to Cancel, so only OK can end the wait.
  if (cancellable) answers.Add(box->onClickCancel.Subscribe([answer]() mutable { answer.TrySetResult(false); }));
  const bool ok = co_await answer.GetTask();
  // Unsubscribed before hiding, so clicks during the hide do nothing.
  answers.Dispose();

  // The popup may have been destroyed while the answer was awaited; ObjectPtr then tests as false.
  if (popup) popup->Hide();
  // Plain pointers only in an awaited expression: this compiler may destroy other captures twice.
  const engine::ObjectPtr<engine::UIPopup>* shown = &popup;
  // A destroyed popup counts as hidden, otherwise this wait would not end. The pointer stays valid
  // because popup lives in the coroutine's frame.
  co_await engine::WaitUntil([shown] { return !*shown || (*shown)->IsHidden(); });
  co_return ok;
}

}  // namespace

BackendDelegates TolvaneBackendDelegates::GetBackendCallbacks() {
  // Each of the five lambdas shares ownership, so the object lives as long as any of them does.
  auto self = std::make_shared<TolvaneBackendDelegates>();
  return BackendDelegates([self](std::string m) { return self->BackendConfirm(std::move(m)); },
                          [self](std::string m) { return self->BackendMessageBox(std::move(m)); },
                          [self](std::optional<std::string> m) { return self->BackendDesync(std::move(m)); },
                          [self](std::string m, std::string info) {
                            return self->BackendFatalError(std::move(m), std::move(info));
                          },
                          [self](std::string m) { return self->BackendUpdate(std::move(m)); });
}

engine::Task<bool> TolvaneBackendDelegates::BackendConfirm(std::string message) {
  engine::Debug::LogWarning("Confirm: " + message);
  co_return co_await ShowDialog(message, "Confirm", MessageBox::Buttons::OK_CANCEL, true);
}

engine::Task<void> TolvaneBackendDelegates::BackendMessageBox(std::string message) {
  engine::Debug::LogWarning("Message: " + message);
  co_await ShowDialog(message, "Message", MessageBox::Buttons::OK, false);
}

engine::Task<void> TolvaneBackendDelegates::BackendDesync(std::optional<std::string> message) {
  // A missing message and an empty one are treated alike: the dialog then shows the bare sentence,
  // without a colon.
  const std::string detail = message.value_or("");
  engine::Debug::LogError("Desync! " + detail);
  std::string text = "Desynchronization has occurred";
  if (!detail.empty()) text += ": " + detail;
  co_await ShowDialog(text, "Desync", MessageBox::Buttons::OK, false);
  co_await ReloadGame();
}

engine::Task<void> TolvaneBackendDelegates::BackendFatalError(std::string message, std::string extend_info) {
  // The extra information goes to the log only; the player sees the message. Without it, "boom" is
  // logged as "boom | boom".
  if (extend_info.empty()) extend_info = message;
  engine::Debug::LogError("Fatal Error! " + message + " | " + extend_info);
  co_await ShowDialog(message, "Fatal Error", MessageBox::Buttons::OK, false);
  engine::Application::Quit(FatalErrorExitCode);
}

engine::Task<void> TolvaneBackendDelegates::BackendUpdate(std::string message) {
  // The market button must report through onClickOk, the only event ShowDialog listens to here.
  co_await ShowDialog(message, "Old version", MessageBox::Buttons::MARKET, false);
  // The page has to be opened before Quit ends the game.
  engine::Application::OpenURL(StorePageUrl());
  engine::Debug::LogError("Update the game: " + message);
  engine::Application::Quit(UpdateRequiredExitCode);
}

engine::Task<void> TolvaneBackendDelegates::ReloadGame() {
  // Held in the coroutine's frame for the whole wait, which keeps the plain pointer below valid.
  std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(InitScene);
  if (!load) throw std::runtime_error("The first scene \"Init\" cannot be loaded");
  const engine::AsyncOperation* loading = load.get();
  co_await engine::WaitUntil([loading] { return loading->isDone(); });
}

// The store application's market:// link cannot be opened here (only http, https and mailto
// are), so the update goes to the store's web page of the same package.
std::string TolvaneBackendDelegates::StorePageUrl() {
  // StorePackageId takes precedence; without that setting the running application's own identifier
  // completes the address.
  return "https://play.google.com/store/apps/details?id=" +
         engine::Settings::GetString("StorePackageId", engine::Application::identifier());
}

}  // namespace golf
