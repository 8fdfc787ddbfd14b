#pragma once
// Every key kept in the progress store is declared once, by the code that owns it, in a table
// of SavedKey: its name (or the pattern of a family of names, "truck<id>"), the value read when
// it is absent, the values it means, and what it is for. The owner's accessors read their
// defaults (and, where they check values, their ranges) from it; the runner's `pref` and
// `expect pref` refuse a key that no table declares; docs/saved-keys.md is generated from the
// tables (`haulroad check --keys`). A key's name is stored data that saved games rely on:
// once written it is never renamed.
//
// The tables are constants: no state, nothing registered at start-up.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

inline constexpr std::int32_t kSavedMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kSavedMax = std::numeric_limits<std::int32_t>::max();

/// A variable part of a family's names, written <name> in its pattern: one of `words` or, when
/// there are none, a whole number from `lo` to `hi` in decimal digits with no leading zeros.
struct SavedKeyPart {
    std::string_view name;
    std::span<const std::string_view> words = {};
    std::int32_t lo = 0, hi = kSavedMax;
};

struct SavedKey {
    /// "coin"; a family's pattern, with each part in angle brackets: "truck<id>".
    std::string_view name;
    /// Read when the key is absent; none where absence has a meaning of its own (see meaning).
    std::optional<std::int32_t> defaultValue;
    /// The values the owner means (inclusive). The store holds any 32-bit number; a value
    /// outside these is an edited save, and the owner says what it does with one.
    std::int32_t lo = kSavedMin, hi = kSavedMax;
    std::string_view meaning;
    /// The parts of a family's pattern, in the order they appear in it.
    std::span<const SavedKeyPart> parts = {};

    bool IsFamily() const { return !parts.empty(); }
    bool Holds(std::int64_t v) const { return v >= lo && v <= hi; }
    /// The default, for a key that has one.
    std::int32_t Default() const { return defaultValue.value_or(0); }
    /// The key itself; for a family, the key of its members `fill` (one text per part, in
    /// order): Name({"3"}) of "truck<id>" is "truck3".
    std::string Name(std::initializer_list<std::string_view> fill = {}) const;
    /// The member of a family with one number part: Name(3) of "truck<id>" is "truck3".
    std::string Name(std::int64_t id) const;
    /// Whether `key` is this key or a member of its family.
    bool Matches(std::string_view key) const;
};

/// The keys of one owner: the code that reads and writes them.
struct SavedKeyTable {
    std::string_view owner;  // "PlayerPrefsManager (game/core)"
    std::string_view about;  // a sentence on what the owner keeps
    std::span<const SavedKey> keys;
};

/// The declaration `key` falls under, among every table; none when no table declares it.
const SavedKey* FindSavedKey(std::span<const SavedKeyTable> tables, std::string_view key);
/// The declared key (or pattern) closest to a key no table declares, for "did you mean": "coin"
/// for "coins"; empty when none is close.
std::string SuggestSavedKey(std::span<const SavedKeyTable> tables, std::string_view key);
/// Mistakes in the tables themselves: a pattern that does not match its parts, a default
/// outside its range, a name that two declarations claim. Empty when they are sound.
std::vector<std::string> CheckSavedKeys(std::span<const SavedKeyTable> tables);
/// The list of saved keys that docs/saved-keys.md holds.
void WriteSavedKeyList(std::ostream& out, std::span<const SavedKeyTable> tables);

}  // namespace hr
