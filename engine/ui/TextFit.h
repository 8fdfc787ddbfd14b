#pragma once
// How much text a label holds, estimated without the font, so that content can be checked
// headless. Each character takes its advance in DejaVu Sans (the font the window draws with)
// plus half a unit for the rounding to whole pixels, a character beyond ASCII as much as the
// widest, and lines break only at spaces (a word longer than a line is cut, as the window cuts
// it), so a text the estimate fits is never cut on screen. A test of the desktop holds the
// estimate against the font itself.
#include <string_view>

namespace hr::textfit {

/// The width of one character (a Unicode code point) at `fontSize`, canvas units.
float CharWidth(char32_t c, int fontSize);
/// The width of one line of `utf8` at `fontSize`.
float TextWidth(std::string_view utf8, int fontSize);
/// The distance from one line to the next.
float LineHeight(int fontSize);
/// The lines `utf8` takes when wrapped at `width` (each "\n" starts a line; 0 for no text).
int LineCount(std::string_view utf8, int fontSize, float width);
/// How many lines a label `height` units high shows whole.
int LinesThatFit(int fontSize, float height);
/// True when `utf8`, wrapped at `width`, fits `height`.
bool Fits(std::string_view utf8, int fontSize, float width, float height);

}  // namespace hr::textfit
