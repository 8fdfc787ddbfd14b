#include "engine/store/SavedKey.h"

#include <algorithm>
#include <charconv>

namespace hr {
namespace {

// A pattern in pieces: literal text, or the index of a part.
struct Piece {
    std::string_view text;
    int part = -1;
};

// "truck<id>" -> "truck", part 0. False when the placeholders are not the parts, in order.
bool Pieces(const SavedKey& k, std::vector<Piece>& out) {
    std::size_t i = 0, next = 0;
    while (i < k.name.size()) {
        const std::size_t open = k.name.find('<', i);
        if (open != i) {
            out.push_back(
                {k.name.substr(i, open == std::string_view::npos ? std::string_view::npos : open - i)});
            if (open == std::string_view::npos) break;
        }
        const std::size_t close = k.name.find('>', open);
        if (close == std::string_view::npos || next >= k.parts.size() ||
            k.name.substr(open + 1, close - open - 1) != k.parts[next].name)
            return false;
        out.push_back({{}, static_cast<int>(next++)});
        i = close + 1;
    }
    return next == k.parts.size();
}

bool Match(const SavedKey& k, const std::vector<Piece>& pieces, std::size_t at, std::string_view key) {
    if (at == pieces.size()) return key.empty();
    const Piece& p = pieces[at];
    if (p.part < 0)
        return key.substr(0, p.text.size()) == p.text && Match(k, pieces, at + 1, key.substr(p.text.size()));
    const SavedKeyPart& part = k.parts[static_cast<std::size_t>(p.part)];
    if (!part.words.empty()) {
        for (std::string_view w : part.words)
            if (key.substr(0, w.size()) == w && Match(k, pieces, at + 1, key.substr(w.size()))) return true;
        return false;
    }
    std::size_t digits = 0;
    while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
    for (std::size_t n = digits; n > 0; --n) {
        if (n > 1 && key[0] == '0') continue;  // no leading zeros: "truck03" is no truck's key
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + n, v);
        if (ec != std::errc() || end != key.data() + n || v < part.lo || v > part.hi) continue;
        if (Match(k, pieces, at + 1, key.substr(n))) return true;
    }
    return false;
}

std::size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Members of a family to compare a mistyped key with: every word of its word parts, and for its
// number parts the digits that end `key` (or the lowest number).
void Members(const SavedKey& k, std::string_view key, std::vector<std::string>& out) {
    std::vector<Piece> pieces;
    if (!Pieces(k, pieces)) return;
    std::size_t start = key.size();
    while (start > 0 && key[start - 1] >= '0' && key[start - 1] <= '9') --start;
    std::vector<std::string> made = {""};
    for (const Piece& p : pieces) {
        std::vector<std::string> choices;
        if (p.part < 0) {
            choices.emplace_back(p.text);
        } else if (const SavedKeyPart& part = k.parts[static_cast<std::size_t>(p.part)];
                   !part.words.empty()) {
            for (std::string_view w : part.words) choices.emplace_back(w);
        } else {
            // The number the key ends with, without leading zeros ("truck03" meant truck3), and the lowest.
            std::string_view digits = key.substr(start);
            while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
            if (!digits.empty()) choices.emplace_back(digits);
            if (choices.empty() || choices[0] != std::to_string(part.lo))
                choices.push_back(std::to_string(part.lo));
        }
        std::vector<std::string> longer;
        for (const std::string& m : made)
            for (const std::string& c : choices) longer.push_back(m + c);
        made = std::move(longer);
    }
    out.insert(out.end(), made.begin(), made.end());
}

std::string RangeText(const SavedKey& k) {
    if (k.lo == kSavedMin && k.hi == kSavedMax) return "any";
    return std::to_string(k.lo) + ".." + std::to_string(k.hi);
}

std::string PartText(const SavedKeyPart& p) {
    std::string out = "`<" + std::string(p.name) + ">`: ";
    if (p.words.empty())
        return out + "a whole number " + std::to_string(p.lo) + ".." + std::to_string(p.hi) +
               " in decimal digits, no leading zeros";
    if (p.words.size() > 2) out += "one of ";
    for (std::size_t i = 0; i < p.words.size(); ++i)
        out += (i == 0                    ? ""
                : i + 1 == p.words.size() ? " or "
                                          : ", ") +
               ("`" + std::string(p.words[i]) + "`");
    return out;
}

}  // namespace

std::string SavedKey::Name(std::initializer_list<std::string_view> fill) const {
    if (!IsFamily()) return std::string(name);
    std::vector<Piece> pieces;
    if (!Pieces(*this, pieces)) return std::string(name);
    std::string out;
    for (const Piece& p : pieces) {
        if (p.part < 0)
            out += p.text;
        else if (static_cast<std::size_t>(p.part) < fill.size())
            out += fill.begin()[p.part];
    }
    return out;
}

std::string SavedKey::Name(std::int64_t id) const {
    const std::string digits = std::to_string(id);
    return Name({std::string_view(digits)});
}

bool SavedKey::Matches(std::string_view key) const {
    if (!IsFamily()) return key == name;
    std::vector<Piece> pieces;
    return Pieces(*this, pieces) && Match(*this, pieces, 0, key);
}

const SavedKey* FindSavedKey(std::span<const SavedKeyTable> tables, std::string_view key) {
    for (const SavedKeyTable& t : tables)
        for (const SavedKey& k : t.keys)
            if (k.Matches(key)) return &k;
    return nullptr;
}

std::string SuggestSavedKey(std::span<const SavedKeyTable> tables, std::string_view key) {
    std::string best;
    std::size_t bestDistance = 3;  // two edits at most
    for (const SavedKeyTable& t : tables)
        for (const SavedKey& k : t.keys) {
            std::vector<std::string> candidates;
            if (k.IsFamily())
                Members(k, key, candidates);
            else
                candidates.emplace_back(k.name);
            for (const std::string& c : candidates) {
                if (!k.Matches(c)) continue;  // a number beyond the part's range
                const std::size_t d = Distance(key, c);
                if (d < bestDistance && 2 * d < c.size()) {
                    bestDistance = d;
                    best = c;
                }
            }
        }
    return best;
}

std::vector<std::string> CheckSavedKeys(std::span<const SavedKeyTable> tables) {
    std::vector<std::string> errors;
    struct Sample {
        const SavedKeyTable* table;
        const SavedKey* key;
        std::string name;  // a key the declaration covers
    };
    std::vector<Sample> samples;
    for (const SavedKeyTable& t : tables)
        for (const SavedKey& k : t.keys) {
            const std::string where = std::string(t.owner) + ": " + std::string(k.name) + ": ";
            std::vector<Piece> pieces;
            if (!Pieces(k, pieces)) {
                errors.push_back(where + "the parts in angle brackets are not the declared parts, in order");
                continue;
            }
            for (const Piece& p : pieces)
                if (p.part < 0 &&
                    (p.text.empty() || p.text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") !=
                                           std::string_view::npos))
                    errors.push_back(where + "a key is lower-case letters and digits");
            if (k.lo > k.hi) errors.push_back(where + "the range is empty");
            if (k.defaultValue && !k.Holds(*k.defaultValue))
                errors.push_back(where + "the default " + std::to_string(*k.defaultValue) + " is outside " +
                                 RangeText(k));
            if (k.meaning.empty() || k.meaning.find('|') != std::string_view::npos)
                errors.push_back(where + "the meaning is empty or holds a '|'");
            std::vector<std::string> members;
            if (k.IsFamily())
                Members(k, "", members);
            else
                members.emplace_back(k.name);
            for (const std::string& m : members) samples.push_back({&t, &k, m});
        }
    for (const Sample& s : samples)
        for (const SavedKeyTable& t : tables)
            for (const SavedKey& other : t.keys)
                if (&other != s.key && other.Matches(s.name))
                    errors.push_back(std::string(s.table->owner) + ": " + std::string(s.key->name) +
                                     ": the key '" + s.name + "' is also declared as " +
                                     std::string(other.name) + " (" + std::string(t.owner) + ")");
    return errors;
}

void WriteSavedKeyList(std::ostream& out, std::span<const SavedKeyTable> tables) {
    out << "# Saved keys\n\n"
           "Every key the game keeps in its progress store (each a key with a 32-bit whole number), one\n"
           "table per owner: the code that reads and writes it. Generated from the owners' declarations by\n"
           "`haulroad check --keys`; do not edit it by hand. After a change to a declaration, regenerate it\n"
           "with\n\n"
           "    build/debug/app/haulroad check --keys > docs/saved-keys.md\n\n"
           "(a test fails while this file and the declarations differ). A key's name is stored data that\n"
           "saved games rely on: it is never renamed. A script's `pref` and `expect pref` take only these\n"
           "keys, with a whole number within the key's range ([scripting.md](scripting.md)).\n\n"
           "- *default*: what the owner reads when the key is absent, as on a fresh install (*none*: the\n"
           "  absence itself means something, told in *meaning*); *range*: the values the owner means\n"
           "  (inclusive). The store holds any 32-bit number; what the owner does with another one (an\n"
           "  edited save) is in *meaning*.\n"
           "- A name with parts in angle brackets is a family of keys, one per value of its parts, written\n"
           "  together with nothing between them: `truck<id>` is `truck0`, `truck1`, ...\n";
    for (const SavedKeyTable& t : tables) {
        out << "\n## " << t.owner << "\n\n";
        if (!t.about.empty()) out << t.about << "\n\n";
        out << "| key | default | range | meaning |\n| --- | --- | --- | --- |\n";
        std::vector<const SavedKeyPart*> parts;
        for (const SavedKey& k : t.keys) {
            out << "| `" << k.name << "` | " << (k.defaultValue ? std::to_string(*k.defaultValue) : "*none*")
                << " | " << RangeText(k) << " | " << k.meaning << " |\n";
            for (const SavedKeyPart& p : k.parts)
                if (std::none_of(parts.begin(), parts.end(),
                                 [&](const SavedKeyPart* q) { return PartText(*q) == PartText(p); }))
                    parts.push_back(&p);
        }
        if (!parts.empty()) out << "\n";
        for (const SavedKeyPart* p : parts) out << "- " << PartText(*p) << "\n";
    }
}

}  // namespace hr
