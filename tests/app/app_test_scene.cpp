/*
 * Builds the state each app test starts from: memory-backed preferences and secure store, a fixed
 * screen size and one canvas for the popups. The canvas is handed to the popup system before the
 * two popups are registered.
 */
#include "tests/app/app_test_scene.h"

#include "app/dialog_layouts.h"
#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "engine/core/secure_store.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_popup.h"

namespace golf::testing {

AppTest::AppTest() {
  engine::Prefs::Use(engine::CreateMemoryPrefs());
  engine::SecureStore::Use(engine::CreateMemorySecureStore());
  engine::Application::SetOpenURLEnabled(false);
  // The list is static and may already hold entries, so a test can compare its size with this
  // count.
  urlsOpenedBefore = engine::Application::openedURLs().size();
  engine::Screen::SetResolution(1280, 720);
  canvasObject = engine::GameObject::Create("Canvas");
  canvas = canvasObject->AddComponent<engine::Canvas>();
  canvasObject->AddComponent<engine::CanvasScaler>()->referenceResolution = {1280, 720};
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  engine::DontDestroyOnLoad(canvasObject);
  engine::UIPopup::SetPopupCanvas(&canvasObject->transform());
  RegisterMessageBoxPopup();
  RegisterPausePopup();
}

AppTest::~AppTest() = default;

}  // namespace golf::testing
