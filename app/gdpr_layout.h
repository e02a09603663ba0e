#pragma once
// Builds the consent panel on a canvas of its own, above the loading screen (it is asked while the
// logo plays) and below the popups, and returns its controller.
namespace engine {
class Transform;
}

namespace golf {

class GDPR_Controller;

GDPR_Controller* BuildConsentPanel(engine::Transform* parent = nullptr);

}  // namespace golf
