#pragma once
// A club card of a course setting's panel: chosen mark, lock, level and cards, the three rating
// bars and, while the cards are full, the upgrade button.
#include "economy/club_skin_basic_view.h"
#include "engine/core/event.h"

namespace golf {

class ClubCharacteristic;
class ClubUpgradeButton;

class ClubSkinView : public ClubSkinBasicClubView {
 public:
  engine::GameObject* checkedImage = nullptr;
  engine::GameObject* lockedImage = nullptr;
  engine::GameObject* characteristicPanel = nullptr;
  ClubCharacteristic* powerCharacteristic = nullptr;
  ClubCharacteristic* accuracyCharacteristic = nullptr;
  ClubCharacteristic* guidelineCharacteristic = nullptr;
  ClubUpgradeButton* upgradeButton = nullptr;
  engine::Event<int> OnClubUpgraded;  // the cards left over for the new level

  // Hides the upgrade button.
  void Init();
  void InitCharacteristics();

  bool IsSelected() const { return selected; }
  void SetSelected(bool value);
  bool IsLocked() const { return locked; }
  void SetLocked(bool value);
  bool IsUpgrade() const;

  // Empties the full bar; when it is empty the card reports the upgrade (OnClubUpgraded).
  void UpgradeClub();

  void SetPowerValue(int value, bool isActive);
  void SetAccuracyValue(int value, bool isActive);
  void SetGuidelineValue(int value, bool isActive);


 protected:
  void OnProgressUpgrade(bool isUpgrade) override;
  void OnProgressUpgraded(int cardRemains) override;

 private:
  bool selected = false;
  bool locked = false;
};

}  // namespace golf
