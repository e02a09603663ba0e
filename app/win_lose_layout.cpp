/*
 * Assembles the results screen as one object tree and wires the pieces into WinLoseView and
 * WinLoseReward by pointer. The root is inactive while this goes on and is switched on as the last
 * step, after the fields are filled. The order of building matters where one piece needs another:
 * the matchmaking parts come before the lines that change them, and the top bar before the reward
 * that points to it.
 */
#include "app/win_lose_layout.h"

#include "app/main_menu_layout.h"
#include "app/matchmaking_layout.h"
#include "app/top_bar.h"
#include "app/ui_reward_move_particles.h"
#include "app/ui_reward_move_particles_layout.h"
#include "app/win_lose_reward.h"
#include "app/win_lose_view.h"
#include "economy/screen_parts.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"

namespace golf {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using namespace screen_parts;

WinLoseReward* BuildReward(Transform* parent) {
  GameObject* go = Box("Reward", parent, {0.5f, 0}, {300, 120}, {0, 80});
  auto* reward = go->AddComponent<WinLoseReward>();
  GameObject* shine = Box("Shine", &go->transform(), {0.5f, 0.5f}, {200, 200});
  // The shine, the glow and the gold each get their own canvas group because AnimateReward fades
  // them separately. The star, ring and line sit under the shine, so one alpha and one scale act
  // on all three while each still turns or stretches by itself.
  reward->shine = shine->AddComponent<engine::CanvasGroup>();
  GameObject* main = Box("Main", &shine->transform(), {0.5f, 0.5f}, {200, 200});
  Picture(*main, "Star", Color(1, 0.9f, 0.4f, 0.35f));
  reward->shineMain = &main->transform();
  GameObject* circle = Box("Circle", &shine->transform(), {0.5f, 0.5f}, {150, 150});
  Picture(*circle, "Ring", Color(1, 0.9f, 0.5f, 0.4f));
  reward->shineCircle = &circle->transform();
  GameObject* line = Box("Line", &shine->transform(), {0.5f, 0.5f}, {180, 60});
  Picture(*line, "Glow", Color(1, 1, 0.8f, 0.5f));
  reward->shineLine = &line->transform();
  GameObject* glow = Box("Glow", &go->transform(), {0.5f, 0.5f}, {180, 180});
  Picture(*glow, "Glow", palette::Gold);
  reward->particles = glow->AddComponent<engine::CanvasGroup>();
  GameObject* gold = Box("Gold", &go->transform(), {0.5f, 0.5f}, {280, 90});
  reward->gold = gold->AddComponent<engine::CanvasGroup>();
  GameObject* coin = Box("Coin", &gold->transform(), {0, 0.5f}, {80, 80}, {50, 0});
  Picture(*coin, "Coin", Color::White());
  // The left inset of 100 keeps the amount clear of the coin, which is 80 wide and placed 50 from
  // the same edge.
  GameObject* amount = Rect("Amount", &gold->transform(), {0, 0}, {1, 1}, {100, 0}, {0, 0});
  reward->goldText = Label(*amount, 52, TextAnchor::MiddleLeft, palette::Gold);
  return reward;
}

}  // namespace

WinLoseView* BuildWinLoseView(Transform* parent, GameController* gameController, const LevelList* levelList) {
  GameObject* root = Rect("WinLose", parent, {0, 0}, {1, 1});
  // WinLoseView::OnEnable binds the back button, so the root must not become active until the view
  // has its parts.
  root->SetActive(false);
  Picture(*root, "White", Color(palette::Backdrop.r, palette::Backdrop.g, palette::Backdrop.b, 1), true);
  auto* uiView = root->AddComponent<engine::UIView>();
  uiView->ViewName = "WinLose";
  uiView->startHidden = true;
  auto* view = root->AddComponent<WinLoseView>();
  MatchmakingContent content;
  content.gameController = gameController;
  content.levelList = levelList;
  BuildMatchmakingParts(*view, *root, content);
  // The results have no search to describe; the header and the rows wait for the word.
  view->descriptionBackground->gameObject().SetActive(false);
  // The object is hidden through this pointer first and the pointer cleared afterwards; from then
  // on the view has no handle by which to show or fill the description.
  view->descriptionBackground = nullptr;
  view->descriptionText = nullptr;
  view->levelHeader = &view->header->gameObject();
  // The panel is found by its name. If no child is called "Players" the pointer stays null, and
  // WinLoseView then skips hiding and showing the list.
  if (Transform* players = root->transform().Find("Players")) view->playerListPanel = &players->gameObject();

  GameObject* again = Box("PlayAgain", &root->transform(), {1, 0}, {220, 70}, {-150, 110});
  Picture(*again, "RoundedPanel", palette::Green, true);
  view->playAgainButton = again->AddComponent<engine::UIButton>();
  again->SetActive(false);

  view->reward = BuildReward(&root->transform());
  GameObject* word = Rect("Congratulations", &root->transform(), {0, 0}, {1, 1});
  // The group sits on the dark full-screen panel and the word is its child, so both fade out
  // together.
  view->congratulationsCanvasGroup = word->AddComponent<engine::CanvasGroup>();
  Picture(*word, "White", Color(0.02f, 0.03f, 0.08f, 0.5f));
  GameObject* wordText = Box("Word", &word->transform(), {0.5f, 0.5f}, {900, 160});
  view->congratulationsText = LocalizedLabel(*wordText, 110, TextAnchor::MiddleCenter, palette::Gold);

  view->topBar = BuildTopBar(&root->transform());
  // The results write the counters themselves: from the balance before the prize.
  view->topBar->allowAutoUpdateLabels = false;
  view->reward->topBar = view->topBar;
  // Added after the top bar, so the flying icons come later in the hierarchy than the counter they
  // head for.
  view->reward->goldParticle = BuildRewardMoveParticles(&root->transform());
  // AnimateReward passes a null start point to Init, so the place where the coins pop out is given
  // here, once.
  view->reward->goldParticle->startPoint = &view->reward->gold->transform();
  // Active does not yet mean visible: startHidden is set above, and WinLoseView::Show is what
  // calls Show on the UI view.
  root->SetActive(true);
  return view;
}

}  // namespace golf
