#pragma once
// Network B's stand-in SDK: initialisation with a game id, test mode and listener; load and
// show by ad unit with listeners; a banner with a position, load, show, hide and loaded state.
// Everything, listeners included, runs on the main thread. Loads follow the sandbox model; the
// SDK's state belongs to the session context.
#include <functional>
#include <optional>
#include <string>

#include "packages/ad_sandbox/AdSandbox.h"

namespace hr::ads_b {

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, InitializeFailed, Internal, InvalidArgument, NoFill, Timeout };
enum class ShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    Internal,
    Timeout
};
enum class ShowCompletionState { Skipped, Completed, Unknown };

const char* ErrorName(InitializationError e);
const char* ErrorName(LoadError e);
const char* ErrorName(ShowError e);
const char* StateName(ShowCompletionState s);

/// Base of the listener roles: a listener that goes away is forgotten, never called.
class Listener {
  public:
    virtual ~Listener();

  protected:
    Listener() = default;
};

class InitializationListener : public virtual Listener {
  public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener : public virtual Listener {
  public:
    virtual void OnVexaAdsAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnVexaAdsFailedToLoad(const std::string& adUnitId, LoadError error,
                                       const std::string& message) = 0;
};

class ShowListener : public virtual Listener {
  public:
    virtual void OnVexaAdsShowStart(const std::string& adUnitId) = 0;
    virtual void OnVexaAdsShowClick(const std::string& adUnitId) = 0;
    virtual void OnVexaAdsShowComplete(const std::string& adUnitId, ShowCompletionState state) = 0;
    virtual void OnVexaAdsShowFailure(const std::string& adUnitId, ShowError error,
                                      const std::string& message) = 0;
};

void Initialize(const std::string& gameId, bool testMode, InitializationListener* listener);
bool IsInitialized();
bool TestMode();

void Load(const std::string& adUnitId, LoadListener* listener);
void Show(const std::string& adUnitId, ShowListener* listener);
/// The format a unit serves, as the network's dashboard would say; the caller says it before it
/// loads or shows the unit. A unit no one has described fails to load and to show
/// (INVALID_ARGUMENT): the sandbox never guesses a format from a unit's name.
void SetUnitFormat(const std::string& adUnitId, sandbox::Format format);
std::optional<sandbox::Format> UnitFormat(const std::string& adUnitId);

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(std::string)> errorCallback;
};
struct BannerOptions {
    std::function<void()> clickCallback, hideCallback, showCallback;
};

class Banner {
  public:
    static void SetPosition(BannerPosition p);
    static BannerPosition Position();
    static void Load(const std::string& adUnitId, BannerLoadOptions options);
    static void Show(const std::string& adUnitId, BannerOptions options = {});
    /// Hides the banner; `destroy` also drops it, so that it must be loaded again.
    static void Hide(bool destroy = false);
    static bool IsLoaded();
    static bool IsShown();
};

}  // namespace hr::ads_b
