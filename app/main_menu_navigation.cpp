/*
 * Builds the graph that maps the menu's screens to nodes, each with an action to run on entering
 * it. Clicks only ask the graph for a node; the node's own action then sets the bars, so they
 * match whichever way the node is reached. Home and Bag also mark a bottom button, while choosing
 * a course and matchmaking leave the marks as they are.
 */
#include "app/main_menu_navigation.h"

#include "app/bottom_bar.h"
#include "app/bottom_bar_button.h"
#include "app/choose_level_view.h"
#include "app/main_menu_scene.h"
#include "app/matchmaking_view.h"
#include "app/top_bar.h"
#include "economy/club_menu_view.h"
#include "engine/ui/navigation_graph.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"

namespace golf {
namespace {

// A node that shows the screen's view (none for the menu itself, which is always underneath).
engine::UINode Node(const char* name, engine::Behaviour* screen, std::function<void()> onEnter) {
  engine::UINode node;
  node.name = name;
  // A null screen gives a node without views but still with its action.
  if (screen) node.views.push_back(screen->GetComponent<engine::UIView>());
  node.onEnter = std::move(onEnter);
  return node;
}

// The bottom bar marks the button of the node it leads to.
void SelectBottomButton(BottomBar* bar, BottomBarButton* button) {
  if (!bar) return;
  bar->SetDeselectedAllButtons();
  if (button) button->SetActiveButton(true);
}

}  // namespace

// The scene's menu must be built first: topBar and the two mode buttons are used unchecked, while
// the bottom bar and its buttons may be null.
engine::NavigationGraph* MainMenuNavigation::Build(MainMenuScene& scene) {
  auto* graph = scene.gameObject().AddComponent<engine::NavigationGraph>();
  graph->startNode = Home;
  TopBar* top = scene.menu.topBar;
  BottomBar* bottom = scene.menu.bottomBar;
  graph->AddNode(Node(Home, nullptr, [top, bottom] {
                    top->SetDefaultView();
                    SelectBottomButton(bottom, bottom ? bottom->homeButton : nullptr);
                  }));
  graph->AddNode(Node(ChooseLevelClassic, scene.CourseChoice(GameMode::Classic), [top] { top->SetClassicMode(); }));
  graph->AddNode(Node(ChooseLevelRace, scene.CourseChoice(GameMode::Race), [top] { top->SetRaceMode(); }));
  graph->AddNode(Node(MatchmakingClassic, scene.Matchmaking(GameMode::Classic), [top] { top->SetClassicMode(); }));
  graph->AddNode(Node(MatchmakingRace, scene.Matchmaking(GameMode::Race), [top] { top->SetRaceMode(); }));
  // The pointer is copied here, so scene.bag must be set before Build for the node to have a view.
  ClubMenuView* bag = scene.bag;
  graph->AddNode(Node(Bag, bag, [top, bottom, bag] {
                    top->SetClubView();
                    SelectBottomButton(bottom, bottom ? bottom->clubButton : nullptr);
                    if (bag) bag->SetActiveClubsFromMainMenu();
                  }));

  // Tied to the graph, which the handler captures, so a click cannot reach it after it is gone.
  scene.menu.classicButton->OnClick.Subscribe([graph] { graph->GoToNode(ChooseLevelClassic); }).AddTo(*graph);
  scene.menu.raceButton->OnClick.Subscribe([graph] { graph->GoToNode(ChooseLevelRace); }).AddTo(*graph);
  if (bottom && bottom->clubButton) {
    bottom->clubButton->Button()->OnClick.Subscribe([graph] { graph->GoToNode(Bag); }).AddTo(*graph);
  }
  if (bottom && bottom->homeButton) {
    bottom->homeButton->Button()->OnClick.Subscribe([graph] { graph->GoToNode(Home); }).AddTo(*graph);
  }
  return graph;
}

}  // namespace golf
