#pragma once
// Text tweens: a string grows from "" to a target text over a duration of game time, revealed
// from its first character by the eased progress, with a callback on every update. Each tween
// belongs to an owner (a component or object); it is dropped, uncalled, once the owner is gone.
// Time scale 0 holds a tween where it stands.
//
//   Tweens::Of(engine).Text(this, "Couple the trailer", 18 / 15.0,
//                           [label = Handle<Text>(objectiveText)](const std::string& s) { ... });
//
// Tweens run once a frame after the timed sequences (an engine late hook, installed the first
// time an engine's tweens are asked for; the tweens are a service of that engine and end with it). A tween
// started during a frame first moves on the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"

namespace hr {

class Engine;

enum class Ease { Linear, InQuad, OutQuad };

/// Eased progress for linear progress `t` in 0..1.
float Evaluate(Ease ease, float t);
/// Characters (UTF-8 code points) in `text`: what durations and reveals count.
std::size_t CharacterCount(std::string_view text);
/// The first `characters` characters of `text`, never splitting one.
std::string_view FirstCharacters(std::string_view text, std::size_t characters);

namespace detail {
struct TweenRunner;
}

/// Refers to a running tween; harmless once the tween has ended or its engine is gone.
class Tween {
  public:
    Tween() = default;
    /// Stops it where it stands, without a last callback.
    void Kill();
    bool IsActive() const;
    /// Called once after the update that shows the whole text.
    Tween& OnComplete(std::function<void()> fn);
    Tween& SetEase(Ease ease);

  private:
    friend class Tweens;
    Tween(std::weak_ptr<detail::TweenRunner> r, std::uint64_t id) : runner_(std::move(r)), id_(id) {}
    std::weak_ptr<detail::TweenRunner> runner_;
    std::uint64_t id_ = 0;
};

/// The tweens of one engine.
class Tweens {
  public:
    /// The tweens of `engine`, made (and hooked into its late step) the first time.
    static Tweens Of(Engine& engine);

    /// Tweens "" -> `target` over `seconds` of game time, calling `onUpdate` with the revealed
    /// text on each frame it runs. Eased with the default ease unless SetEase says otherwise.
    /// `owner` may be null for a tween that only ends by itself or by Kill.
    Tween Text(const Trackable* owner, std::string target, double seconds,
               std::function<void(const std::string&)> onUpdate);
    /// Kills every tween of `owner`.
    void KillAll(const Trackable* owner);
    std::size_t Count() const;

    /// The easing of new tweens.
    void SetDefaultEase(Ease ease);
    Ease DefaultEase() const;

  private:
    explicit Tweens(std::shared_ptr<detail::TweenRunner> r) : runner_(std::move(r)) {}
    std::shared_ptr<detail::TweenRunner> runner_;
};

}  // namespace hr
