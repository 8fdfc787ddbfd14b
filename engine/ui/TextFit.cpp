#include "engine/ui/TextFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace hr::textfit {
namespace {

// The advance of each printable ASCII character (space to '~') in DejaVu Sans, in thousandths
// of an em, as the font gives them.
constexpr std::array<short, 95> kAdvance = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
constexpr float kUnknownEm = 1.0f;  // beyond ASCII: as wide as the widest
constexpr float kLineEm = 1.17f;    // the font's line skip is 1.165 em

// Decodes one code point and advances `i`; a broken sequence counts as one unknown character.
char32_t Next(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = b & (0x3F >> more);
    while (more-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return c < 0x80 ? char32_t{0xFFFD} : c;
}

float Em(char32_t c) {
    if (c < 0x20 || c > 0x7E) return kUnknownEm;
    return static_cast<float>(kAdvance[c - 0x20]) / 1000.0f;
}

}  // namespace

float CharWidth(char32_t c, int fontSize) {
    // The window draws at whole pixels: an advance may round up by half a unit.
    return Em(c) * static_cast<float>(fontSize) + 0.5f;
}

float TextWidth(std::string_view utf8, int fontSize) {
    float w = 0;
    for (std::size_t i = 0; i < utf8.size();) w += CharWidth(Next(utf8, i), fontSize);
    return w;
}

float LineHeight(int fontSize) {
    return std::ceil(kLineEm * static_cast<float>(fontSize));
}

int LineCount(std::string_view utf8, int fontSize, float width) {
    // Broken as the window breaks them: each line takes as many characters as fit, then goes
    // back to just after the last space among them (a word is cut only when none is there), and
    // a "\n" ends a line. So a word fits a line only with the space after it, and a space just
    // past a cut starts a line of its own.
    struct Char {
        float width;
        bool space, newline;
    };
    std::vector<Char> chars;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = Next(utf8, i);
        chars.push_back({c == '\n' ? 0.0f : CharWidth(c, fontSize), c == ' ' || c == '\t', c == '\n'});
    }
    int lines = 0;
    std::size_t at = 0;
    while (at < chars.size()) {
        ++lines;
        std::size_t fit = 0;  // characters from `at` that fit the width
        for (float x = 0; at + fit < chars.size() && x + chars[at + fit].width <= width; ++fit)
            x += chars[at + fit].width;
        fit = std::max<std::size_t>(fit, 1);
        std::size_t next = at, afterSpace = 0;
        bool broke = false;
        for (std::size_t n = 0; next < chars.size();) {
            const Char& c = chars[next++];
            ++n;
            if (c.space || c.newline) afterSpace = next;
            if (c.newline || n == fit) {
                broke = true;
                break;
            }
        }
        if (broke && next < chars.size() && afterSpace > at) next = afterSpace;
        at = next;
    }
    return lines;
}

int LinesThatFit(int fontSize, float height) {
    const float line = LineHeight(fontSize);
    return line > 0 && height > 0 ? static_cast<int>(std::floor(height / line)) : 0;
}

bool Fits(std::string_view utf8, int fontSize, float width, float height) {
    return LineCount(utf8, fontSize, width) <= LinesThatFit(fontSize, height);
}

}  // namespace hr::textfit
