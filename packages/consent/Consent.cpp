/*
 * Plays the consent service from the sandbox's ConsentModel: each request counts itself there,
 * takes its outcome from the model's flags and reports through a callback. Answer delays a result
 * and runs it on the consent thread, so a callback must not assume it is on the main thread. The
 * form's dismissal takes its own path through ShowConsentForm, while the two getters read the
 * model at once.
 */
#include "packages/consent/Consent.h"

#include "packages/ad_sandbox/AdSandbox.h"

namespace hr::consent {

using sandbox::AdSandbox;

namespace {
// The service answers a moment later, on its own thread.
constexpr double kLatency = 0.2;

void Answer(std::function<void()> fn) {
    AdSandbox::Current().After(kLatency,
                               [fn = std::move(fn)] { AdSandbox::Current().ConsentThread().Run(fn); });
}
}  // namespace

// The enum value is the index, so the table must keep the order of ConsentStatus: Required is 2
// and gives "required".
const char* StatusName(ConsentStatus s) {
    static const char* names[] = {"unknown", "not-required", "required", "obtained"};
    return names[static_cast<int>(s)];
}

const char* GeographyName(DebugGeography g) {
    static const char* names[] = {"disabled", "EEA", "not-EEA"};
    return names[static_cast<int>(g)];
}

std::string FormError::ToString() const {
    return "Consent error " + std::to_string(code) + ": " + message;
}

void ConsentInformation::Update(const ConsentRequestParameters& request,
                                std::function<void(std::optional<FormError>)> done) {
    sandbox::ConsentModel& m = AdSandbox::Current().Consent();
    ++m.updates;
    m.lastUnderAge = request.tagForUnderAgeOfConsent;
    m.lastGeography = GeographyName(request.debugSettings.geography);
    m.lastTestDevices = request.debugSettings.testDeviceHashedIds;
    std::optional<FormError> error;
    // The outcome is settled at the call; changing failUpdate during the wait does not alter this
    // answer.
    if (m.failUpdate) error = FormError{1, "the consent information could not be updated"};
    Answer([done = std::move(done), error] { done(error); });
}

bool ConsentInformation::IsConsentFormAvailable() {
    return AdSandbox::Current().Consent().formAvailable;
}

ConsentStatus ConsentInformation::GetConsentStatus() {
    // The cast goes by number, so the model's status values must stay in step with ConsentStatus.
    return static_cast<ConsentStatus>(AdSandbox::Current().Consent().status);
}

void ConsentForm::Load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
    sandbox::ConsentModel& m = AdSandbox::Current().Consent();
    ++m.formLoads;
    std::optional<FormError> error;
    std::shared_ptr<ConsentForm> form;
    // A failing load wins over a missing form, so with both set the code is 2. The callback gets
    // either a form or an error, not both.
    if (m.failLoad)
        error = FormError{2, "the consent form could not be loaded"};
    else if (!m.formAvailable)
        error = FormError{3, "no consent form is available"};
    else
        form = std::make_shared<ConsentForm>();
    Answer([done = std::move(done), form, error] { done(form, error); });
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> dismissed) {
    AdSandbox& sb = AdSandbox::Current();
    ++sb.Consent().formShows;
    if (sb.Consent().failShow) {
        Answer([dismissed] { dismissed(FormError{4, "the consent form could not be shown"}); });
        return;
    }
    // The callbacks capture `dismissed` but not the form, so the ConsentForm object need not
    // outlive this call.
    sb.ShowConsentForm(
        [dismissed] { AdSandbox::Current().ConsentThread().Run([dismissed] { dismissed(std::nullopt); }); });
}

}  // namespace hr::consent
