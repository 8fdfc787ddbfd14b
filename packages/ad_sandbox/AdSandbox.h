#pragma once
// The sandbox behind the stand-in ad and consent networks: per network and format a fill rate,
// a load latency and forced failures, drawn from a seeded stream so that runs repeat; the
// test-ad surfaces a player completes, skips or closes; the banners' test rectangles; the
// consent service's state; and the worker threads that network A and consent call back on.
// One per session context.
//
// Latency runs in unscaled game time on the main thread (so a paused game still loads ads and
// every run is the same to the frame); what is due is then handed to the network's own thread.
// By default the main thread waits for that thread to finish each hand-over, so a callback that
// the game posts to the main-thread queue is always drained on the next frame.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Handle.h"

namespace hr {

class SceneObject;
class SessionContext;
class Engine;

namespace sandbox {

enum class Network { A, B };
enum class Format { Banner, Interstitial, Rewarded, AppOpen, BigBanner };
constexpr int kFormats = 5;

const char* NetworkName(Network n);  // "a", "b"
const char* FormatName(Format f);    // "banner", "interstitial", "rewarded", "app-open", "big-banner"
std::optional<Network> ParseNetwork(const std::string& s);
std::optional<Format> ParseFormat(const std::string& s);
/// Network B serves banners, interstitials and rewarded videos only.
bool Serves(Network n, Format f);

/// The hosts' presets (`--ads`): every format fills after 0.5 s; nothing fills; half of the
/// loads fill, after 2 s.
enum class Preset { Fill, None, Flaky };
const char* PresetName(Preset p);  // "fill", "none", "flaky"
std::optional<Preset> ParsePreset(const std::string& s);

/// How a player (or a script) ends a shown full-screen ad.
enum class Outcome { Complete, Skip, Close, FailShow };

/// Whether this build has threads. A build without them (the browser's, which would otherwise
/// need shared memory and a cross-origin-isolated page) runs network A's and consent's callbacks
/// inline: since every hand-over waits for its callback anyway and the callbacks only post to
/// the main-thread queue, they keep their order and the frame they land on.
#ifdef HR_NO_THREADS
inline constexpr bool kCallbackThreads = false;
#else
inline constexpr bool kCallbackThreads = true;
#endif

/// A thread that runs callbacks in the order they were handed over. Stop() joins it. Made
/// without a thread of its own, it runs each callback inside Run, on the caller's thread.
class CallbackThread {
  public:
    explicit CallbackThread(bool ownThread = kCallbackThreads);
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    /// Runs `fn` on this thread; waits for it when synchronous. From the thread itself it runs inline.
    void Run(std::function<void()> fn);
    /// Off: Run returns at once and the thread catches up on its own (stress tests).
    void SetSynchronous(bool on) { synchronous_ = on; }
    bool Synchronous() const { return synchronous_; }
    /// Waits until everything handed over so far has run.
    void Flush();
    void Stop();
    /// True inside a callback it runs.
    bool OnThisThread() const {
        return thread_.joinable() ? std::this_thread::get_id() == thread_.get_id() : inlineDepth_ > 0;
    }

  private:
    void Loop();
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::function<void()>> queue_;
    std::uint64_t posted_ = 0, finished_ = 0;
    bool stopping_ = false;
    bool synchronous_ = true;
    int inlineDepth_ = 0;  // callbacks running inline (no thread of its own)
    std::thread thread_;
};

struct FormatModel {
    double fillRate = 1;
    double latency = 0.5;     // seconds of unscaled game time
    bool failLoads = false;   // every load reports an internal error
    std::uint64_t state = 0;  // the seeded stream this format draws from
};

enum class LoadResult { Filled, NoFill, Error };

struct Request {
    Network network;
    Format format;
    std::string unitId;
};

enum class ConsentStatusValue { Unknown, NotRequired, Required, Obtained };

struct ConsentModel {
    ConsentStatusValue status = ConsentStatusValue::NotRequired;
    bool formAvailable = true;
    bool failUpdate = false, failLoad = false, failShow = false;
    // What the last update asked for, for tests and transcripts.
    bool lastUnderAge = false;
    std::string lastGeography;
    std::vector<std::string> lastTestDevices;
    int updates = 0, formLoads = 0, formShows = 0;
};

class AdSandbox {
  public:
    /// The sandbox of the current session (one seeded with 1 if the session has none yet).
    static AdSandbox& Current();
    /// A fresh sandbox for `context`, drawn from `seed`; the one there before joins its
    /// threads first.
    static AdSandbox& Install(SessionContext& context, std::uint64_t seed);
    ~AdSandbox();

    std::uint64_t Seed() const { return seed_; }
    FormatModel& Model(Network n, Format f) { return models_[Index(n, f)]; }
    void SetFill(Network n, Format f, double rate);
    void SetLatency(Network n, Format f, double seconds);
    void SetFail(Network n, Format f);
    void ApplyPreset(Preset preset);

    /// Records a load request and decides its result from the format's model and stream.
    LoadResult DecideLoad(Network n, Format f, const std::string& unitId);
    const std::vector<Request>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

    /// Unscaled game time of the session's engine (0 while it has none).
    double Now() const;
    /// Runs `fn` on the main thread once `seconds` of unscaled game time have passed, in a
    /// frame after the timed sequences. Main thread only.
    void After(double seconds, std::function<void()> fn);
    /// Runs the timers that are due (the frame does this; tests may call it).
    void Pump();
    std::size_t PendingTimers() const { return timers_.size(); }

    CallbackThread& NetworkAThread() { return *threadA_; }
    CallbackThread& ConsentThread() { return *threadConsent_; }

    // The full-screen test ad. One at a time; `finish` hears how it ended.
    static constexpr double kRewardedSeconds = 3.0;
    /// What a completed rewarded video of network A pays (its reward's amount).
    double rewardAmount = 1.0;
    bool ShowFullScreen(Network n, Format f, std::function<void(Outcome)> finish);
    bool FullScreenShown(Network n, Format f) const;
    bool AnyFullScreenShown() const { return shown_.has_value(); }
    /// Ends the shown ad. Returns "" or why it cannot (nothing shown, rewarded still running).
    std::string Finish(Outcome o);

    // Banners as labelled rectangles on a canvas of their own. Ids are never reused.
    struct BannerRect {
        float x, y, w, h;
    };
    int AddBanner(Network n, Format f, const std::string& label, BannerRect r);
    void SetBannerVisible(int id, bool on);
    void RemoveBanner(int id);
    bool BannerShown(Network n, Format f) const;

    ConsentModel& Consent() { return consent_; }
    /// The consent form's surface; `dismissed` runs when it is closed.
    void ShowConsentForm(std::function<void()> dismissed);
    bool ConsentFormShown() const { return consentDismissed_ != nullptr; }
    bool DismissConsentForm();

  private:
    AdSandbox(SessionContext& session, std::uint64_t seed);
    /// The engine of the sandbox's session, whose frames run its timers and show its test ads;
    /// nullptr before the game starts and after it ends.
    Engine* SessionEngine() const;
    static int Index(Network n, Format f) { return static_cast<int>(n) * kFormats + static_cast<int>(f); }
    void EnsurePump();
    SceneObject* Overlay(const std::string& name, int sortingOrder);
    void ClearSurface();

    struct Timer {
        double due;
        std::uint64_t order;
        std::function<void()> fn;
    };
    struct Shown {
        Network network;
        Format format;
        double shownAt;
        std::function<void(Outcome)> finish;
    };
    struct Banner {
        int id;
        Network network;
        Format format;
        bool visible;
        Handle<SceneObject> object;
    };

    SessionContext* session_;
    std::uint64_t seed_;
    FormatModel models_[2 * kFormats];
    std::vector<Request> requests_;
    std::vector<Timer> timers_;
    std::uint64_t timerOrder_ = 0;
    std::shared_ptr<bool> pumping_;  // alive while a pump runs in the session's engine
    std::optional<Shown> shown_;
    Handle<SceneObject> surface_;
    std::vector<Banner> banners_;
    int nextBanner_ = 1;
    ConsentModel consent_;
    std::function<void()> consentDismissed_;
    Handle<SceneObject> consentSurface_;
    std::unique_ptr<CallbackThread> threadA_, threadConsent_;
};

}  // namespace sandbox
}  // namespace hr
