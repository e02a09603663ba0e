#pragma once
// The desktop's rewarded-video ads: every placement loads after a short delay, and a shown ad is
// an overlay over the game with a countdown, a skip button and, once the countdown is over, a
// close button. Skipping gives Skipped, closing after the countdown Finished. Time runs on the
// frame loop in unscaled seconds, so tests drive it with the headless runner; the same buttons
// can be pressed from code.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/rewarded_ads.h"

namespace engine {

class GameObject;
class Button;
class Text;

struct SimulatedAdsOptions {
  bool supported = true;
  // Placements that start loading at Initialize; any other one loads when first asked about.
  std::vector<std::string> placements;
  double loadSeconds = 1.0;
  // Length of the ad; the close button appears after it.
  double adSeconds = 5.0;
  // The skip button appears after this much of the ad.
  double skipAfterSeconds = 2.0;
};

class SimulatedRewardedAds : public RewardedAdsSdk, public std::enable_shared_from_this<SimulatedRewardedAds> {
 public:
  explicit SimulatedRewardedAds(SimulatedAdsOptions options = {});
  ~SimulatedRewardedAds() override;

  bool IsSupported() const override { return options_.supported; }
  void AddListener(IRewardedAdsListener* listener) override;
  void RemoveListener(IRewardedAdsListener* listener) override;
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsReady(const std::string& placementId) const override;
  PlacementState GetPlacementState(const std::string& placementId) const override;
  void Show(const std::string& placementId) override;
  bool IsShowing() const override { return !showing_.empty(); }

  // What a player could do, for tests and the debug panel. Each answers false when the button
  // is not there at the moment.
  bool PressSkip();
  bool PressClose();
  // A placement that has no ad to give: it stays in NoFill until allowed again.
  void SetNoFill(const std::string& placementId, bool noFill);
  // The shown ad breaks off with an error (Failed).
  bool FailShowing(const std::string& message);

  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  int initializeCount() const { return initializeCount_; }
  // Seconds of the shown ad still to run; 0 when none is shown.
  double secondsLeft() const { return showing_.empty() ? 0.0 : secondsLeft_; }
  GameObject* overlay() const;
  Button* skipButton() const;
  Button* closeButton() const;
  Text* countdownText() const;

  // Advances loading and the shown ad; the driver component calls it once per frame.
  void Advance(double seconds);

 private:
  struct Loading {
    double left = 0;
  };
  void StartLoading(const std::string& placementId) const;
  void EnsureDriver();
  void BuildOverlay();
  void CloseOverlay();
  void Finish(ShowResult result);
  void UpdateOverlay();
  std::vector<IRewardedAdsListener*> Listeners() const { return listeners_; }

  SimulatedAdsOptions options_;
  std::vector<IRewardedAdsListener*> listeners_;
  bool initialized_ = false;
  bool testMode_ = false;
  int initializeCount_ = 0;
  std::string gameId_;
  mutable std::map<std::string, Loading> loading_;
  mutable std::set<std::string> ready_;
  std::set<std::string> noFill_;
  std::string showing_;
  double secondsLeft_ = 0;
  double shownFor_ = 0;
  ObjectPtr<GameObject> driver_;
  ObjectPtr<GameObject> overlay_;
  ObjectPtr<Button> skip_;
  ObjectPtr<Button> close_;
  ObjectPtr<Text> countdown_;
};

}  // namespace engine
