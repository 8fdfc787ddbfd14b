/*
 * Runs the consent dialogue as a chain of callbacks: update the consent information, load a form
 * if one is available, show it while consent is required, and load again once it is dismissed.
 * Each step starts the next from its own callback, and an error is logged and ends the chain. The
 * callbacks reach the main thread through a relay that is closed with the component.
 */
#include "game/ads/GDPRScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

namespace hr {

using consent::FormError;

GDPRScript::~GDPRScript() {
    if (relay_) relay_->Close();
}

void GDPRScript::OnDestroy() {
    if (relay_) relay_->Close();
}

// The service calls back on its own thread; the log and the service are the main thread's.
MainThreadRelay& GDPRScript::Relay() {
    if (!relay_) relay_ = std::make_shared<MainThreadRelay>(Engine().mainThread);
    return *relay_;
}

void GDPRScript::OnStart() {
    consent::ConsentDebugSettings debug;
    // The debug geography makes the service treat the listed test device as if it were in the EEA.
    debug.geography = consent::DebugGeography::EEA;
    debug.testDeviceHashedIds = {testDeviceHashedId};
    consent::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.debugSettings = debug;
    consent::ConsentInformation::Update(
        request,
        Relay().To(this, [](GDPRScript& g, std::optional<FormError> e) { g.OnConsentInfoUpdated(e); }));
}

void GDPRScript::OnConsentInfoUpdated(std::optional<FormError> error) {
    if (error) {
        Log::Error(error->ToString());
        return;
    }
    if (consent::ConsentInformation::IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
    consent::ConsentForm::Load(Relay().To(
        this, [](GDPRScript& g, std::shared_ptr<consent::ConsentForm> form, std::optional<FormError> e) {
            g.OnLoadConsentForm(std::move(form), std::move(e));
        }));
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<consent::ConsentForm> form,
                                   std::optional<FormError> error) {
    if (error) {
        Log::Error(error->ToString());
        return;
    }
    _consentForm = std::move(form);
    // This test ends the cycle: once the status is no longer Required, the loaded form is kept but
    // not shown.
    if (consent::ConsentInformation::GetConsentStatus() == consent::ConsentStatus::Required && _consentForm)
        _consentForm->Show(
            Relay().To(this, [](GDPRScript& g, std::optional<FormError> e) { g.OnShowForm(e); }));
}

void GDPRScript::OnShowForm(std::optional<FormError> error) {
    if (error) {
        Log::Error(error->ToString());
        return;
    }
    // A dismissal without error does not prove that consent was given, so the form is loaded again
    // and OnLoadConsentForm looks at the status afresh.
    LoadConsentForm();
}

void GDPRScript::Register(Registry& r) {
    r.Component<GDPRScript>("GDPRScript").Field("testDeviceHashedId", &GDPRScript::testDeviceHashedId);
}

}  // namespace hr
