#pragma once
// The consent service's stand-in SDK: update the consent information, ask whether a form is
// available, load and show the form, read the consent status. Calls are made on the main
// thread; the update, load and dismissal callbacks arrive on the service's own thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hr::consent {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* StatusName(ConsentStatus s);

enum class DebugGeography { Disabled, EEA, NotEEA };
const char* GeographyName(DebugGeography g);

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct FormError {
    int code = 0;
    std::string message;
    std::string ToString() const;
};

class ConsentInformation {
  public:
    static void Update(const ConsentRequestParameters& request,
                       std::function<void(std::optional<FormError>)> done);
    static bool IsConsentFormAvailable();
    static ConsentStatus GetConsentStatus();
};

class ConsentForm {
  public:
    static void Load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done);
    /// Shows the form; `dismissed` runs when the player closes it.
    void Show(std::function<void(std::optional<FormError>)> dismissed);
};

}  // namespace hr::consent
