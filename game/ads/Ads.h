#pragma once
// The ad mode and network priority that scene objects choose, and the names scene data uses
// for them and for both networks' banner positions.
#include <array>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "packages/ads_a/NetworkA.h"
#include "packages/ads_b/NetworkB.h"

namespace hr {

/// Test asks network A for its published sample units; Live for the units set on the object.
enum class ADS { Test = 0, Live = 1 };
/// Which network a placement tries first: Admob is network A, Vexa is network B.
enum class ADPiority { Admob = 0, Vexa = 1 };

template <>
struct EnumNames<ADS> {
    static constexpr std::array<std::string_view, 2> names{"Test", "Live"};
};
template <>
struct EnumNames<ADPiority> {
    static constexpr std::array<std::string_view, 2> names{"Admob", "Vexa"};
};
template <>
struct EnumNames<ads_a::AdPosition> {
    static constexpr std::array<std::string_view, 7> names{"Top",        "Bottom",      "TopLeft", "TopRight",
                                                           "BottomLeft", "BottomRight", "Center"};
};
template <>
struct EnumNames<ads_b::BannerPosition> {
    static constexpr std::array<std::string_view, 7> names{
        "TopLeft", "TopCenter", "TopRight", "BottomLeft", "BottomCenter", "BottomRight", "Center"};
};

/// Network A's published sample units, asked for in test mode whatever the live ones hold.
namespace sample_units {
inline constexpr const char* kBanner = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kInterstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kRewarded = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* kAppOpen = "ca-app-pub-3940256099942544/9257395921";
}  // namespace sample_units

}  // namespace hr
