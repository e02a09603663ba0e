/*
 * Shows one level's data, scales the card by its place in the carousel and passes taps on. Setup
 * supplies the index and shared context, without which a tap is dropped; Start connects the button
 * to them. UpdateContent can run any number of times on the same card, while the players number
 * changes on a timer of its own in Update.
 */
#include "app/choose_level_scroll_view_cell.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "model/config_service.h"
#include "model/localization_data.h"

namespace golf {

void ChooseLevelScrollViewCell::Setup(int cellIndex, std::shared_ptr<ChooseLevelCellContext> cellContext) {
  index = cellIndex;
  context = std::move(cellContext);
}

void ChooseLevelScrollViewCell::UpdateContent(const LevelData& itemData) {
  if (lockedTransform) lockedTransform->SetActive(itemData.Locked);
  if (levelName) levelName->SetTerm(LocalizationData::TermOf(LocalizationData::SettingTerms, itemData.Name));
  const auto setSprite = [](engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    // A level without a given sprite keeps the picture the card already has.
    if (image && sprite) image->sprite = sprite;
  };
  setSprite(levelImage, itemData.LevelImage);
  setSprite(bgImage, itemData.BgImage);
  setSprite(frameImage, itemData.FrameImage);
  setSprite(headerImage, itemData.HeaderImage);
  setSprite(playersImage, itemData.PlateImage);
  setSprite(payImage, itemData.PlateImage);
  setSprite(prizeBgImage, itemData.PrizeBgImage);
  setSprite(lockBgImage, itemData.LockBgImage);
  // The configuration's prize and fee, never the catalogue's own.
  std::string prize, pay;
  if (const auto& config = ConfigService::Instance().Config(); config && config->Settings) {
    for (const ConfigSetting& entry : *config->Settings) {
      if (entry.Setting != itemData.Type) continue;
      prize = std::to_string(entry.Prize);
      pay = std::to_string(entry.EntryFee);
      break;
    }
  }
  // With no configuration or no entry for the setting, both strings are empty and the texts are
  // blanked rather than left with old numbers.
  if (prizeText) prizeText->text = prize;
  if (payText) payText->text = pay;
}

void ChooseLevelScrollViewCell::UpdatePosition(float normalizedPosition) {
  // Stored even while the card is inactive; OnEnable then applies the latest position.
  position = normalizedPosition;
  if (gameObject().activeInHierarchy()) ApplyPose();
}

void ChooseLevelScrollViewCell::ApplyPose() {
  // Capped at one cell, so cards further out shrink no more: the centre gives scale 1, half a cell
  // 1 - 0.22 * 0.5 = 0.89, and one cell or beyond 0.78.
  const float away = std::min(std::abs(position), 1.0f);
  transform().SetLocalScale(engine::Vector3(1 - (1 - SideScale) * away));
}

void ChooseLevelScrollViewCell::Start() {
  if (levelButton) {
    clickSubscription = levelButton->OnClick.Subscribe([this] {
      if (context) context->OnCellClicked(index);
    });
  }
  currTime = playersRepeatTime;
  ShowRandomPlayers();
}

void ChooseLevelScrollViewCell::OnEnable() { ApplyPose(); }

void ChooseLevelScrollViewCell::Update() {
  // A locked card's timer stands still and goes on from the same value once it is unlocked.
  if (lockedTransform && lockedTransform->activeSelf()) return;
  currTime -= engine::Time::deltaTime();
  if (currTime > 0) return;
  currTime = playersRepeatTime;
  ShowRandomPlayers();
}

void ChooseLevelScrollViewCell::ShowRandomPlayers() {
  // The + 1 makes up for Range leaving out its upper bound, so 299 itself can come up.
  if (playersValueText) playersValueText->text = std::to_string(engine::Random::Range(MinPlayersOnline, MaxPlayersOnline + 1));
}

void ChooseLevelScrollViewCell::OnDestroy() { clickSubscription.Dispose(); }

}  // namespace golf
