// The game's participant template: wired before it wakes, the ball tagged and layered for the
// holes' volumes and the camera, and the view's parts listening to the participant.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "match/ball_physics.h"
#include "match/ball_record_player.h"
#include "match/ball_record_writer.h"
#include "match/player.h"
#include "match/view/ball_graphics.h"
#include "match/view/ball_skin_updater.h"
#include "match/view/player_effects.h"
#include "match/view/player_label.h"
#include "match/view/player_view_prefab.h"
#include "model/profile.h"

using namespace golf;

namespace {

TEST(PlayerPrefabTest, TheGameTemplateIsWiredBeforeItWakes) {
  engine::HeadlessRunner runner;
  PlayerTemplateSettings settings;
  settings.gravity = 25;
  settings.ground = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Ground", 0, 0});
  PlayerViewSettings view;
  auto red = engine::Material::Create();
  auto balls = std::make_shared<BallList>();
  balls->List = {{"Red", red}};
  view.ballList = balls;
  view.trailColors = {engine::Color::Red()};
  auto prefab = MakePlayerViewPrefab(settings, view);

  // Two participants from one template share nothing but the template.
  engine::GameObject* first = engine::Instantiate(prefab);
  engine::GameObject* second = engine::Instantiate(*first);
  for (engine::GameObject* root : {first, second}) {
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->activeSelf());
    Player* player = root->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->BallPhysics && player->ballGraphics && player->playerLabel && player->recordWriter &&
                player->recordPlayer);
    // Set up as a fresh participant: neither recording nor replaying, label hidden.
    EXPECT_FALSE(player->recordWriter->enabled());
    EXPECT_FALSE(player->recordPlayer->enabled());
    EXPECT_FALSE(player->playerLabel->activeSelf());
    const engine::GameObject& ballObject = player->BallPhysics->gameObject();
    EXPECT_EQ(ballObject.tag, "PlayerBall");
    EXPECT_EQ(ballObject.layer, engine::Layers::Ball);
    EXPECT_EQ(player->BallPhysics->groundPhysicsMaterial, settings.ground);
    EXPECT_NEAR(player->BallPhysics->Radius(), settings.ballRadius, 1e-6f);

    auto* graphics = player->ballGraphics->GetComponent<BallGraphics>();
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(graphics->player.get(), player);
    EXPECT_EQ(graphics->ballPhysics.get(), player->BallPhysics.get());
    EXPECT_NE(graphics->trail.get(), nullptr);
    auto* label = player->playerLabel->GetComponent<PlayerLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->player.get(), player);
    auto* effects = root->GetComponent<PlayerEffects>();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->bounceParticles && effects->finishParticles);
  }
  EXPECT_NE(first->GetComponent<Player>()->BallPhysics.get(), second->GetComponent<Player>()->BallPhysics.get());
  // The ball's gravity was in place when it woke.
  EXPECT_EQ(engine::Physics::gravity(), engine::Vector3(0, -25, 0));

  // An opponent's label shows its name; the player's ball follows the profile it is given.
  Player* opponent = second->GetComponent<Player>();
  opponent->SetPlayerName("Ann");
  opponent->StartPlayingLevelRecord(nullptr, 0, false);
  opponent->SetIsVisible(true);
  EXPECT_EQ(opponent->playerLabel->GetComponent<PlayerLabel>()->textMesh->text, "Ann");
  Player* you = first->GetComponent<Player>();
  Profile& profile = Profile::Instance();
  profile.CurrentBall = "Red";
  you->SetSkinProfile(&profile);
  EXPECT_EQ(you->ballGraphics->GetComponent<engine::MeshRenderer>()->sharedMaterial(), red);
  you->SetSkinProfile(nullptr);
  profile.CurrentBall.clear();
}

}  // namespace
