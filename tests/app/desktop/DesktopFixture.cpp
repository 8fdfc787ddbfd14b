/*
 * Gives desktop tests an engine with the UI, media and minimap components and an empty scene, and
 * compares rendered pictures with stored ones. A test can load a scene from text, draw it off
 * screen and pass the picture on for comparison. The comparison forgives small colour differences
 * and a few stray pixels, and with HR_UPDATE_GOLDENS set it writes the stored picture instead.
 */
#include "tests/app/desktop/DesktopFixture.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/media/AudioBackend.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "packages/minimap/Minimap.h"

namespace hr {

// Each test has a fresh session context (tests/TestMain.cpp): platform and audio start anew.
DesktopFixture::DesktopFixture() {
    RegisterUiComponents(engine.registry);
    RegisterMediaComponents(engine.registry);
    RegisterMinimapComponents(engine.registry);
    engine.scenes.Replace(std::make_unique<Scene>("Test"));
}

DesktopFixture::~DesktopFixture() = default;

// Every load error becomes a test failure, but the test goes on; if no scene came back, the
// present one stays.
void DesktopFixture::Load(const std::string& text) {
    std::vector<LoadError> errors;
    auto scene = SceneLoader(engine.registry).LoadText(text, "fixture.json", "Test", errors);
    for (const LoadError& e : errors) ADD_FAILURE() << e.ToString();
    if (scene) engine.scenes.Replace(std::move(scene));
}

void ExpectMatchesGolden(const Offscreen& picture, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(HR_TESTS_DIR) / "app/desktop/golden" / (name + ".png");
    if (std::getenv("HR_UPDATE_GOLDENS")) {
        ASSERT_TRUE(picture.SavePng(golden.string()));
        return;
    }
    SDL_Surface* loaded = IMG_Load(golden.c_str());
    ASSERT_NE(loaded, nullptr) << "no golden " << golden << " (run with HR_UPDATE_GOLDENS=1 to make it)";
    // Converted so that each pixel is four bytes in the order red, green, blue, alpha, whatever
    // format the PNG had; the loop below relies on it.
    SDL_Surface* want = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(want, nullptr);
    const SDL_Surface* got = picture.Surface();
    ASSERT_EQ(want->w, got->w);
    ASSERT_EQ(want->h, got->h);
    long differing = 0;
    for (int y = 0; y < want->h; ++y)
        for (int x = 0; x < want->w; ++x) {
            const SDL_Color g = picture.PixelAt(x, y);
            // Rows are pitch bytes apart, which can be more than width * 4. Alpha is not compared.
            const Uint8* w = static_cast<const Uint8*>(want->pixels) + y * want->pitch + x * 4;
            if (std::abs(g.r - w[0]) > kChannelTolerance || std::abs(g.g - w[1]) > kChannelTolerance ||
                std::abs(g.b - w[2]) > kChannelTolerance)
                ++differing;
        }
    // A 100 x 50 picture has 5000 pixels and may differ in 10; one below 500 pixels must match
    // throughout, since the division rounds down.
    const long allowed = static_cast<long>(want->w) * want->h / 500;  // 0.2 %
    SDL_FreeSurface(want);
    if (differing > allowed) {
        const fs::path actual = fs::temp_directory_path() / (name + ".actual.png");
        picture.SavePng(actual.string());
        ADD_FAILURE() << name << ": " << differing << " pixels differ from " << golden << " (at most "
                      << allowed << " may); this run's picture is " << actual;
    }
}

}  // namespace hr
