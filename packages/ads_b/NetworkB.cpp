/*
 * Runs network B's loads, shows and single banner slot on the main thread, calling listeners
 * directly and not through a callback thread. A unit loaded or shown full screen needs a format
 * set first, since the format picks the model and the surface. Load results arrive from sandbox
 * timers, by which time a listener may be gone, so callbacks check a set of live listeners before
 * they touch the pointer. The banner has its own path: a load records the unit, a show places the
 * rectangle, and a hide that destroys clears both.
 */
#include "packages/ads_b/NetworkB.h"

#include <map>
#include <set>

#include "engine/core/SessionContext.h"

namespace hr::ads_b {

using sandbox::AdSandbox;
using sandbox::Format;
using sandbox::LoadResult;
using sandbox::Network;

namespace {

struct State {
    bool initialized = false;
    bool testMode = false;
    std::string gameId;
    // Holds each listener from its first use in a call until its destructor runs. The pointers are
    // only compared, never followed.
    std::set<const Listener*> live;
    std::map<std::string, Format> unitFormats;
    BannerPosition position = BannerPosition::TopCenter;
    std::string bannerUnit;  // loaded banner's unit, empty when none
    bool bannerShown = false;
    // Zero means there is no rectangle; the sandbox's ids start at 1.
    int bannerRect = 0;
    int bannerLoads = 0;  // a banner load that a later one overtook is dropped
};

State& S() {
    return SessionContext::Current().GetOrCreate<State>();
}

// Looks the pointer up without reading through it, so it may be asked about a listener that is
// gone. Null gives false, so calls made without a listener end at the same check.
bool Live(const Listener* l) {
    return l && S().live.count(l) != 0;
}

// Banners here have one size, 320x50, on a 1280x720 canvas: TopRight gives (960, 0) and
// BottomCenter gives (480, 670).
sandbox::AdSandbox::BannerRect Place(BannerPosition p) {
    const float w = 320, h = 50, right = 1280 - w, bottom = 720 - h, midX = right / 2, midY = bottom / 2;
    switch (p) {
        case BannerPosition::TopLeft:
            return {0, 0, w, h};
        case BannerPosition::TopCenter:
            return {midX, 0, w, h};
        case BannerPosition::TopRight:
            return {right, 0, w, h};
        case BannerPosition::BottomLeft:
            return {0, bottom, w, h};
        case BannerPosition::BottomCenter:
            return {midX, bottom, w, h};
        case BannerPosition::BottomRight:
            return {right, bottom, w, h};
        case BannerPosition::Center:
            break;
    }
    return {midX, midY, w, h};
}

// Clearing the id makes the next show create a new rectangle, at the position set by then.
void DropBannerRect() {
    if (S().bannerRect) AdSandbox::Current().RemoveBanner(S().bannerRect);
    S().bannerRect = 0;
}

}  // namespace

// Uses Find, so that destroying a listener never creates the network's state in a session that has
// not used it.
Listener::~Listener() {
    // A listener may outlive its session at the end of a test: then there is no one to tell.
    if (SessionContext* c = SessionContext::CurrentOrNull())
        if (State* s = c->Find<State>()) s->live.erase(this);
}

// The table is indexed by the enumerator's value, so its order must follow the enum's. The same
// holds for the name tables below.
const char* ErrorName(InitializationError e) {
    static const char* names[] = {"UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT", "AD_BLOCKER_DETECTED"};
    return names[static_cast<int>(e)];
}
const char* ErrorName(LoadError e) {
    static const char* names[] = {"UNKNOWN",          "INITIALIZE_FAILED", "INTERNAL_ERROR",
                                  "INVALID_ARGUMENT", "NO_FILL",           "TIMEOUT"};
    return names[static_cast<int>(e)];
}
const char* ErrorName(ShowError e) {
    static const char* names[] = {"NOT_INITIALIZED",  "NOT_READY",     "VIDEO_PLAYER_ERROR",
                                  "INVALID_ARGUMENT", "NO_CONNECTION", "ALREADY_SHOWING",
                                  "INTERNAL_ERROR",   "TIMEOUT"};
    return names[static_cast<int>(e)];
}
const char* StateName(ShowCompletionState s) {
    static const char* names[] = {"SKIPPED", "COMPLETED", "UNKNOWN"};
    return names[static_cast<int>(s)];
}

void Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) {
    State& s = S();
    s.gameId = gameId;
    s.testMode = testMode;
    // The base pointer is taken now: converting a pointer to a listener that has gone away to
    // its virtual base would read freed memory.
    const Listener* key = listener;
    if (key) s.live.insert(key);
    // Even with no delay the answer comes from a timer, not from inside this call, so the caller
    // can finish its own setup first.
    AdSandbox::Current().After(0, [gameId, listener, key] {
        const bool ok = !gameId.empty();
        // Set before the listener check, so initialising without a listener works too. A later
        // attempt with an empty game id reports a failure but does not undo an earlier success.
        S().initialized = S().initialized || ok;
        if (!Live(key)) return;
        if (ok)
            listener->OnInitializationComplete();
        else
            listener->OnInitializationFailed(InitializationError::InvalidArgument, "the game id is empty");
    });
}

bool IsInitialized() {
    return S().initialized;
}
bool TestMode() {
    return S().testMode;
}

// A second call for the same unit replaces its format. Loads already waiting keep the result they
// drew under the old one.
void SetUnitFormat(const std::string& adUnitId, Format format) {
    S().unitFormats[adUnitId] = format;
}

// Searches with find, because indexing the map would add an entry for every unknown unit asked
// about.
std::optional<Format> UnitFormat(const std::string& adUnitId) {
    auto it = S().unitFormats.find(adUnitId);
    if (it == S().unitFormats.end()) return std::nullopt;
    return it->second;
}

void Load(const std::string& adUnitId, LoadListener* listener) {
    const Listener* key = listener;
    if (key) S().live.insert(key);
    AdSandbox& sb = AdSandbox::Current();
    const std::optional<Format> format = UnitFormat(adUnitId);
    if (!format) {
        // Nothing is drawn from the model: the request never reaches a format's stream.
        sb.After(0, [adUnitId, listener, key] {
            if (Live(key))
                listener->OnVexaAdsFailedToLoad(adUnitId, LoadError::InvalidArgument,
                                                "no format is known for this ad unit");
        });
        return;
    }
    const Format f = *format;
    // The draw comes before the check for an empty id, so such a load, if it has a format, is
    // still recorded as a request and then reports InvalidArgument whatever was drawn.
    const LoadResult r = sb.DecideLoad(Network::B, f, adUnitId);
    sb.After(sb.Model(Network::B, f).latency, [adUnitId, listener, key, r] {
        // The listener may have been destroyed during the latency; its result is then dropped.
        if (!Live(key)) return;
        if (adUnitId.empty())
            listener->OnVexaAdsFailedToLoad(adUnitId, LoadError::InvalidArgument, "the ad unit id is empty");
        else if (r == LoadResult::Filled)
            listener->OnVexaAdsAdLoaded(adUnitId);
        else if (r == LoadResult::NoFill)
            listener->OnVexaAdsFailedToLoad(adUnitId, LoadError::NoFill, "no ad to show for this unit");
        else
            listener->OnVexaAdsFailedToLoad(adUnitId, LoadError::Internal, "the sandbox failed this load");
    });
}

void Show(const std::string& adUnitId, ShowListener* listener) {
    const Listener* key = listener;
    if (key) S().live.insert(key);
    const std::optional<Format> format = UnitFormat(adUnitId);
    // Unlike in Load, this failure reaches the listener inside the call itself.
    if (!format) {
        if (Live(key))
            listener->OnVexaAdsShowFailure(adUnitId, ShowError::InvalidArgument,
                                           "no format is known for this ad unit");
        return;
    }
    // The callback runs when the surface ends, which can be long after this call, so it checks the
    // listener again. Close is reported as a completion with state Unknown, so only Complete gives
    // Completed.
    const bool shown = AdSandbox::Current().ShowFullScreen(
        Network::B, *format, [adUnitId, listener, key](sandbox::Outcome o) {
            if (!Live(key)) return;
            switch (o) {
                case sandbox::Outcome::Complete:
                    listener->OnVexaAdsShowComplete(adUnitId, ShowCompletionState::Completed);
                    break;
                case sandbox::Outcome::Skip:
                    listener->OnVexaAdsShowComplete(adUnitId, ShowCompletionState::Skipped);
                    break;
                case sandbox::Outcome::Close:
                    listener->OnVexaAdsShowComplete(adUnitId, ShowCompletionState::Unknown);
                    break;
                case sandbox::Outcome::FailShow:
                    listener->OnVexaAdsShowFailure(adUnitId, ShowError::VideoPlayerError,
                                                   "the video could not play");
                    break;
            }
        });
    // Also covers a null listener: the ad is shown all the same, but nobody is told.
    if (!Live(key)) return;
    if (!shown)
        listener->OnVexaAdsShowFailure(adUnitId, ShowError::AlreadyShowing, "another ad is showing");
    else
        listener->OnVexaAdsShowStart(adUnitId);
}

// Takes effect when a rectangle is next created. One that exists, even hidden, keeps its place
// until Hide is called with `destroy`.
void Banner::SetPosition(BannerPosition p) {
    S().position = p;
}
BannerPosition Banner::Position() {
    return S().position;
}

void Banner::Load(const std::string& adUnitId, BannerLoadOptions options) {
    AdSandbox& sb = AdSandbox::Current();
    // Draws from the Banner model whatever format was set for the unit.
    const LoadResult r = sb.DecideLoad(Network::B, Format::Banner, adUnitId);
    // Each load takes the next number, and only the newest may report. If a second load starts
    // while the first waits, the counter is 2 when the first one's timer fires with ticket 1, so
    // it returns without calling either callback.
    const int ticket = ++S().bannerLoads;
    sb.After(sb.Model(Network::B, Format::Banner).latency, [adUnitId, options, r, ticket] {
        State& s = S();
        if (ticket != s.bannerLoads) return;
        // A failure leaves `bannerUnit` alone, so a banner loaded earlier can still be shown.
        if (adUnitId.empty() || r != LoadResult::Filled) {
            if (options.errorCallback)
                options.errorCallback(adUnitId.empty()          ? "the ad unit id is empty"
                                      : r == LoadResult::NoFill ? "no banner to show"
                                                                : "the sandbox failed this banner");
            return;
        }
        // Loading only records the unit; nothing appears until Show is called.
        s.bannerUnit = adUnitId;
        if (options.loadCallback) options.loadCallback();
    });
}

void Banner::Show(const std::string& adUnitId, BannerOptions options) {
    State& s = S();
    // Asking for a unit other than the loaded one does nothing, and the show callback is not
    // called.
    if (s.bannerUnit.empty() || s.bannerUnit != adUnitId) return;
    // A rectangle left by a plain Hide is used again, so hiding and showing does not create a
    // second one.
    if (!s.bannerRect)
        s.bannerRect = AdSandbox::Current().AddBanner(Network::B, Format::Banner,
                                                      "Test banner - network B 320x50", Place(s.position));
    AdSandbox::Current().SetBannerVisible(s.bannerRect, true);
    s.bannerShown = true;
    // Called last, so the callback already sees the banner as shown.
    if (options.showCallback) options.showCallback();
}

void Banner::Hide(bool destroy) {
    State& s = S();
    if (s.bannerRect) AdSandbox::Current().SetBannerVisible(s.bannerRect, false);
    s.bannerShown = false;
    // Without `destroy` the rectangle and the unit stay, and Show can bring the banner back. With
    // it both are cleared, so a new load must succeed first.
    if (destroy) {
        DropBannerRect();
        s.bannerUnit.clear();
    }
}

bool Banner::IsLoaded() {
    // Stays true while the banner is hidden, until a Hide with `destroy`.
    return !S().bannerUnit.empty();
}
bool Banner::IsShown() {
    return S().bannerShown;
}

}  // namespace hr::ads_b
