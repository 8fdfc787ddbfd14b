// The headless estimate of how much text a label holds, held against the font the window draws
// with: wherever the estimate says a text fits, the window shows it whole.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "app/desktop/Presenter.h"
#include "engine/ui/TextFit.h"

namespace hr {
namespace {

class TextFitAgainstTheFont : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override {
        for (auto& f : fonts_) TTF_CloseFont(f);
        TTF_Quit();
    }
    TTF_Font* Font(int size) {
        TTF_Font* f = TTF_OpenFont(kDefaultFontPath, size);
        if (f) fonts_.push_back(f);
        return f;
    }
    std::vector<TTF_Font*> fonts_;
};

const std::vector<std::string> kTexts = {
    "Walk to the truck",
    "Climb in and drive to the yard",
    "Couple the trailer and deliver it to the far yard before the time runs out",
    "Hold REPAIR until the crane works again, then drive on",
    "WWW MMM @@@ %%% mmm www",
    "iiiii lllll ttttt rrrrr fffff !!!!! ..... ,,,,,",
    "0123456789 9876543210 1111111111",
    "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
    "The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs!",
    "Zoë drives to Malmö — ça roule",
    "Averyveryverylongwordthatcannotbreakanywhereatall and more",
};

TEST_F(TextFitAgainstTheFont, AnEstimatedLineIsNeverNarrowerThanTheFontDrawsIt) {
    for (int size : {12, 20, 24, 28, 32, 36, 48, 64}) {
        TTF_Font* font = Font(size);
        ASSERT_TRUE(font) << TTF_GetError();
        EXPECT_GE(textfit::LineHeight(size), TTF_FontLineSkip(font)) << "size " << size;
        for (const std::string& t : kTexts) {
            SCOPED_TRACE(t + " at " + std::to_string(size));
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(font, t.c_str(), &w, &h), 0);
            EXPECT_GE(textfit::TextWidth(t, size), static_cast<float>(w));
        }
    }
}

TEST_F(TextFitAgainstTheFont, AWrappedTextTakesAsManyLinesOnScreenAsEstimatedOrOneFewer) {
    for (int size : {20, 28, 34, 40}) {
        TTF_Font* font = Font(size);
        ASSERT_TRUE(font) << TTF_GetError();
        const int skip = TTF_FontLineSkip(font);
        for (int width : {120, 160, 230, 300, 420, 580, 900}) {
            for (const std::string& t : kTexts) {
                SCOPED_TRACE(t + " at " + std::to_string(size) + " in " + std::to_string(width));
                SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
                    font, t.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(width));
                ASSERT_TRUE(s) << TTF_GetError();
                const int drawn = (s->h + skip - 1) / skip;
                EXPECT_LE(s->w, width);
                SDL_FreeSurface(s);
                const int estimated = textfit::LineCount(t, size, static_cast<float>(width));
                EXPECT_GE(estimated, drawn);
                // Not so wary that good texts are refused: in a panel's width, at most a line
                // more (the half unit a character is given adds up on narrow lines).
                if (width >= 230) {
                    EXPECT_LE(estimated, drawn + 1);
                }
            }
        }
    }
}

TEST(TextFit, LinesBreakAtSpacesAndLongWordsAreCut) {
    // At 20 units an A is 14.2 wide and a space 6.9: ten of them are 142.
    const std::string ten = "AAAAAAAAAA";
    EXPECT_EQ(textfit::LineCount("", 20, 200), 0);
    EXPECT_EQ(textfit::LineCount(ten, 20, 200), 1);
    EXPECT_EQ(textfit::LineCount(ten + " " + ten, 20, 200), 2);
    EXPECT_EQ(textfit::LineCount(ten + ten + ten, 20, 200), 3);  // one word, cut twice
    EXPECT_EQ(textfit::LineCount(ten + "\n\n" + ten, 20, 200), 3);
    EXPECT_EQ(textfit::LinesThatFit(28, 70), 2);  // a line is 33 units at 28
    EXPECT_EQ(textfit::LinesThatFit(28, 32), 0);
    EXPECT_TRUE(textfit::Fits("Walk to the truck", 28, 580, 70));
    EXPECT_FALSE(textfit::Fits(std::string(60, 'W'), 28, 580, 70));
}

}  // namespace
}  // namespace hr
