#pragma once
// Asks the consent service at start whether the player must give consent for personalised
// ads, and while it is required loads and shows the consent form, again after each dismissal.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/MainThreadRelay.h"
#include "packages/consent/Consent.h"

namespace hr {

class Registry;

class GDPRScript : public Component {
  public:
    static void Register(Registry& r);
    ~GDPRScript() override;

    /// The developer's test device (a hashed id of 32 hexadecimal digits), sent with every update.
    std::string testDeviceHashedId;

    void OnConsentInfoUpdated(std::optional<consent::FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<consent::ConsentForm> form,
                           std::optional<consent::FormError> error);
    void OnShowForm(std::optional<consent::FormError> error);

    const std::shared_ptr<consent::ConsentForm>& ConsentFormHeld() const { return _consentForm; }

    void OnStart() override;
    void OnDestroy() override;

  private:
    MainThreadRelay& Relay();
    std::shared_ptr<consent::ConsentForm> _consentForm;
    std::shared_ptr<MainThreadRelay> relay_;
};

}  // namespace hr
