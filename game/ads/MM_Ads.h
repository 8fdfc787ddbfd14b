#pragma once
// The ad facade every screen calls. Each operation does nothing when the component it calls
// does not exist.
namespace hr {

class MM_Ads {
  public:
    static void ShowInterstital();
    /// Network B first, whatever the manager's priority says.
    static void ShowRewardedVideo();
    static void LoadShowBanner();
    static void ShowBanner();
    static void DestroyBanner();
    static void HideBanner();
    static void ShowOpenAppAd();
};

}  // namespace hr
