/*
 * Runs ad placements through a cycle of loading, ready, shown and loading again. Initialize
 * creates a driver whose Update feeds frame time to Advance, which counts down the loads and the
 * shown ad and refreshes the overlay. Show uses up a ready placement; PressSkip, PressClose and
 * FailShowing all end the ad through Finish, which starts the next load and tells the listeners.
 * showing_ ties these together: it holds the running placement and is empty when there is no ad.
 */
#include "engine/platform/simulated_rewarded_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/simulated_sdk_screen.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
// Above every screen and popup of the game.
constexpr int OverlaySortingOrder = 32000;

// Moves the simulation along with the frame loop, in unscaled time: ads do not slow down with
// the game.
class SimulatedAdsDriver : public Behaviour {
 public:
  // The weak pointer keeps the driver object, which survives scene loads, from prolonging the life
  // of the ads; once they are gone, Update does nothing.
  explicit SimulatedAdsDriver(std::weak_ptr<SimulatedRewardedAds> ads) : ads_(std::move(ads)) {}
  void Update() override {
    if (auto ads = ads_.lock()) ads->Advance(Time::unscaledDeltaTime());
  }

 private:
  std::weak_ptr<SimulatedRewardedAds> ads_;
};

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vector2 position,
            Vector2 box) {
  GameObject* go = CreatePlacedUIObject(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
  auto* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  // The label lies over its button's image, so it must not catch the taps meant for the button.
  label->raycastTarget = false;
  return label;
}

Button* ButtonWithLabel(const std::string& name, Transform* parent, const std::string& text, Vector2 anchor,
                        Vector2 position) {
  GameObject* go = CreatePlacedUIObject(name, parent, anchor, anchor, position, {260, 96});
  go->AddComponent<Image>()->color = Color(1, 1, 1, 0.9f);
  auto* button = go->AddComponent<Button>();
  Text* label = Label("Label", &go->transform(), text, 40, {0, 0}, {260, 96});
  label->color = Color(0.1f, 0.1f, 0.1f, 1);
  return button;
}
}  // namespace

const char* PlacementStateName(PlacementState state) {
  switch (state) {
    case PlacementState::Ready: return "Ready";
    case PlacementState::NotAvailable: return "NotAvailable";
    case PlacementState::Disabled: return "Disabled";
    case PlacementState::Waiting: return "Waiting";
    case PlacementState::NoFill: return "NoFill";
  }
  return "Unknown";
}

std::shared_ptr<RewardedAdsSdk> CreateRewardedAdsSdk() { return std::make_shared<SimulatedRewardedAds>(); }

SimulatedRewardedAds::SimulatedRewardedAds(SimulatedAdsOptions options) : options_(std::move(options)) {}

SimulatedRewardedAds::~SimulatedRewardedAds() {
  // The ads can outlive the engine, and then there are no scene objects left to destroy.
  if (!Engine::TryCurrent()) return;
  if (GameObject* overlay = overlay_.get()) Destroy(overlay);
  if (GameObject* driver = driver_.get()) Destroy(driver);
}

void SimulatedRewardedAds::AddListener(IRewardedAdsListener* listener) {
  // A listener added twice is kept once, so it hears each event once.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void SimulatedRewardedAds::RemoveListener(IRewardedAdsListener* listener) { std::erase(listeners_, listener); }

void SimulatedRewardedAds::Initialize(const std::string& gameId, bool testMode) {
  ++initializeCount_;
  // A repeated call is counted but changes nothing else: the first gameId and testMode stay.
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  EnsureDriver();
  for (const std::string& placement : options_.placements) StartLoading(placement);
}

void SimulatedRewardedAds::EnsureDriver() {
  // Without a running engine there is no driver, and time passes only through direct calls of
  // Advance.
  if (driver_ || !Engine::TryCurrent()) return;
  GameObject* driver = GameObject::Create("SimulatedRewardedAds");
  DontDestroyOnLoad(driver);
  // weak_from_this yields an empty pointer unless a shared_ptr owns this object, and the driver
  // would then never advance anything.
  driver->AddComponent<SimulatedAdsDriver>(weak_from_this());
  driver_ = driver;
}

// Const because GetPlacementState calls it from a const query; that is why loading_ is mutable. A
// load already under way is left alone, so asking every frame does not restart its countdown.
void SimulatedRewardedAds::StartLoading(const std::string& placementId) const {
  if (!initialized_ || ready_.contains(placementId) || loading_.contains(placementId)) return;
  // The shown placement loads again only after Finish has cleared showing_.
  if (showing_ == placementId) return;
  loading_[placementId] = Loading{options_.loadSeconds};
}

bool SimulatedRewardedAds::IsReady(const std::string& placementId) const {
  return GetPlacementState(placementId) == PlacementState::Ready;
}

PlacementState SimulatedRewardedAds::GetPlacementState(const std::string& placementId) const {
  if (!initialized_) return PlacementState::NotAvailable;
  // Checked before ready_ so that a blocked placement reports NoFill whatever else is recorded
  // about it.
  if (noFill_.contains(placementId)) return PlacementState::NoFill;
  if (ready_.contains(placementId)) return PlacementState::Ready;
  // Asking about an unknown placement is what starts its load: with the default loadSeconds of 1.0
  // it answers Waiting now and Ready once Advance has added up one second. The placement being
  // shown also answers Waiting.
  StartLoading(placementId);
  return PlacementState::Waiting;
}

void SimulatedRewardedAds::Show(const std::string& placementId) {
  // While nothing is shown, IsReady also starts the load of a placement that is not ready, so a
  // failed Show can succeed later. While an ad is shown, the check stops before that.
  if (!showing_.empty() || !IsReady(placementId)) {
    const std::string why = showing_.empty() ? " is not ready" : " cannot start while another ad is shown";
    // Listeners() returns a copy of the list, so a listener may add or remove listeners inside its
    // callback without upsetting the loop. A refused Show still ends in OnAdsDidFinish, so callers
    // waiting for a result get one.
    for (auto* l : Listeners()) l->OnAdsDidError("Placement " + placementId + why);
    for (auto* l : Listeners()) l->OnAdsDidFinish(placementId, ShowResult::Failed);
    return;
  }
  // One load pays for one show.
  ready_.erase(placementId);
  showing_ = placementId;
  secondsLeft_ = options_.adSeconds;
  shownFor_ = 0;
  BuildOverlay();
  // Announced last, so listeners already find IsShowing true and the countdown set.
  for (auto* l : Listeners()) l->OnAdsDidStart(placementId);
}

void SimulatedRewardedAds::Advance(double seconds) {
  // Loading placements: the ones that finish become ready and are announced.
  std::vector<std::string> loaded;
  // Finished placements are collected first and moved afterwards: erasing here would invalidate
  // the loop's iterator, and a listener may call back into methods that change loading_.
  for (auto& [placement, loading] : loading_) {
    loading.left -= seconds;
    // A placement without fill keeps its entry and counts on below zero, so it becomes ready on
    // the first Advance after fill returns.
    if (loading.left <= 0 && !noFill_.contains(placement)) loaded.push_back(placement);
  }
  for (const std::string& placement : loaded) {
    loading_.erase(placement);
    ready_.insert(placement);
    for (auto* l : Listeners()) l->OnAdsReady(placement);
  }
  if (showing_.empty()) return;
  shownFor_ += seconds;
  secondsLeft_ = std::max(0.0, secondsLeft_ - seconds);
  UpdateOverlay();
}

void SimulatedRewardedAds::BuildOverlay() {
  // Without an engine the ad still runs its time and can be ended from code; it just has no
  // overlay.
  if (!Engine::TryCurrent()) return;
  GameObject* root = CreateSimulatedSdkCanvas("SimulatedAdOverlay", OverlaySortingOrder);

  // The whole screen, so nothing of the game underneath can be touched while the ad plays.
  GameObject* screen = CreatePlacedUIObject("Screen", &root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  screen->AddComponent<Image>()->color = Color(0.05f, 0.06f, 0.1f, 0.96f);
  GameObject* video = CreatePlacedUIObject("Video", &screen->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1100, 560});
  video->AddComponent<Image>()->color = Color(0.2f, 0.45f, 0.8f, 1);
  Label("Title", &video->transform(), "Ad", 120, {0, 90}, {1000, 160});
  Label("Placement", &video->transform(), showing_, 40, {0, -20}, {1000, 60});
  countdown_ = Label("Countdown", &screen->transform(), "", 44, {0, -320}, {1200, 70});
  // Skip and Close share one spot; UpdateOverlay never has both active.
  skip_ = ButtonWithLabel("Skip", &screen->transform(), "Skip", {1, 1}, {-170, -80});
  close_ = ButtonWithLabel("Close", &screen->transform(), "Close", {1, 1}, {-170, -80});
  skip_->onClick.Subscribe([this] { PressSkip(); });
  close_->onClick.Subscribe([this] { PressClose(); });
  overlay_ = root;
  // Sets the first countdown text and the buttons' visibility before any time has passed.
  UpdateOverlay();
}

void SimulatedRewardedAds::UpdateOverlay() {
  if (!overlay_) return;
  const bool over = secondsLeft_ <= 0;
  if (Text* countdown = countdown_.get()) {
    // Rounded up, so 4.2 seconds left reads "Reward in 5 s" and the text never shows 0 s before
    // the reward is earned.
    countdown->text = over ? "Reward earned" : "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft_))) + " s";
  }
  if (Button* skip = skip_.get()) skip->gameObject().SetActive(!over && shownFor_ >= options_.skipAfterSeconds);
  if (Button* close = close_.get()) close->gameObject().SetActive(over);
}

bool SimulatedRewardedAds::PressSkip() {
  // The same conditions that make the skip button visible, so code cannot skip when a player could
  // not. By default that is from 2 seconds into the ad until just before its end at 5.
  if (showing_.empty() || secondsLeft_ <= 0 || shownFor_ < options_.skipAfterSeconds) return false;
  Finish(ShowResult::Skipped);
  return true;
}

bool SimulatedRewardedAds::PressClose() {
  if (showing_.empty() || secondsLeft_ > 0) return false;
  Finish(ShowResult::Finished);
  return true;
}

bool SimulatedRewardedAds::FailShowing(const std::string& message) {
  if (showing_.empty()) return false;
  for (auto* l : Listeners()) l->OnAdsDidError(message);
  Finish(ShowResult::Failed);
  return true;
}

void SimulatedRewardedAds::SetNoFill(const std::string& placementId, bool noFill) {
  if (noFill) {
    noFill_.insert(placementId);
    // Only a finished load is dropped here. When fill returns, such a placement starts a full new
    // load, while one that was still loading keeps its old countdown.
    ready_.erase(placementId);
  } else if (noFill_.erase(placementId) > 0) {
    StartLoading(placementId);
  }
}

void SimulatedRewardedAds::CloseOverlay() {
  if (GameObject* overlay = overlay_.get()) {
    // Hides the overlay right away, without depending on when Destroy removes it.
    overlay->SetActive(false);
    Destroy(overlay);
  }
  overlay_.reset();
  skip_.reset();
  close_.reset();
  countdown_.reset();
}

void SimulatedRewardedAds::Finish(ShowResult result) {
  // Cleared before anything else: StartLoading refuses the placement named in showing_, and a
  // listener that calls Show from OnAdsDidFinish would be turned away while an ad still counts as
  // shown.
  const std::string placement = std::exchange(showing_, std::string());
  secondsLeft_ = 0;
  CloseOverlay();
  // The next ad of the placement starts loading at once.
  StartLoading(placement);
  for (auto* l : Listeners()) l->OnAdsDidFinish(placement, result);
}

// These accessors give null while no overlay is up, so callers must check.
GameObject* SimulatedRewardedAds::overlay() const { return overlay_.get(); }
Button* SimulatedRewardedAds::skipButton() const { return skip_.get(); }
Button* SimulatedRewardedAds::closeButton() const { return close_.get(); }
Text* SimulatedRewardedAds::countdownText() const { return countdown_.get(); }

}  // namespace engine
