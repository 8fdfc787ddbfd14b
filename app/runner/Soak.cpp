/*
 * Plays the game without a window, led by a seeded random player, and judges the run by the errors
 * in its log and the growth of its memory. RunSoak splits the frames evenly over a tour of scenes
 * and levels; in a frame the player acts if it is time, the engine steps, and held input that is
 * due is let go, in that order. Frame count, player, tour, log offset and samples live outside the
 * session loop, so a game that quits and is started again carries on where it was. The exit code
 * is 0 for a pass, 1 for a failure and 2 for bad options.
 */
#include "app/runner/Soak.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ScriptCommands.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "game/core/GameManager.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Errors a player can bring about by playing; any other error line is a fault of the game.
constexpr const char* kPlayerCaused[] = {
    // Coming back to the game before the app-open ad has loaded: the ad flow's own words.
    "App open ad is not ready yet.",
};

// The ranges and defaults are written out here, in Parse and in SoakOptions, so a change to one
// has to be made in the others.
constexpr const char* kUsage =
    "usage: haulroad-soak [--seconds N] [--seed N] [--content DIR] [--sample SECONDS]\n"
    "  --seconds   game time to play, 1..604800 (default 3600)\n"
    "  --seed      the random player's and the ad sandbox's seed (default 1)\n"
    "  --content   the content folder (default the game's content/)\n"
    "  --sample    game seconds between memory readings, 1..3600 (default 60)\n";

struct SoakOptions {
    double seconds = 3600;
    std::uint64_t seed = 1;
    std::string content;
    double sample = 60;
};

// Returns an empty string when the options are good, otherwise the complaint that RunSoak prints
// above the usage text. An option given twice takes its last value.
std::string Parse(int argc, char** argv, SoakOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Options come in pairs, and the value is checked before the name, so a lone unknown word
        // is reported as needing a value.
        if (i + 1 >= argc) return a + " needs a value";
        const std::string v = argv[++i];
        if (a == "--seconds") {
            const auto s = ParseScriptNumber(v, 1, 604800);
            if (!s) return "--seconds expects game seconds, 1 to 604800, got '" + v + "'";
            o.seconds = *s;
        } else if (a == "--sample") {
            const auto s = ParseScriptNumber(v, 1, 3600);
            if (!s) return "--sample expects game seconds, 1 to 3600, got '" + v + "'";
            o.sample = *s;
        } else if (a == "--seed") {
            // The end pointer must reach the end of the text, or 12x would pass as 12. A minus
            // sign or a number above the 64-bit range is refused through ec.
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            if (v.empty() || ec != std::errc() || p != v.data() + v.size())
                return "--seed expects a whole number, 0 to 18446744073709551615, got '" + v + "'";
        } else if (a == "--content") {
            o.content = v;
        } else {
            return "unknown option '" + a + "'";
        }
    }
    return "";
}

// The second number in statm is the resident size in pages, hence the page size: 25,600 pages of
// 4096 bytes are 100 MB. This works on Linux; where the file cannot be read the result is 0.
double RssMB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Splits the lists that KeyNames and ControlNames give for messages. It depends on their comma and
// space separator: "a, b" gives a and b, and an empty list gives nothing.
std::vector<std::string> Words(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(", ", start);
        if (end == std::string::npos) end = list.size();
        out.push_back(list.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// An inactive object ends the descent, since nothing below it can be active either. The pointers
// are good just for the moment, so Act gathers them afresh for each tap.
void CollectButtons(SceneObject& o, std::vector<Button*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (Button* b = o.GetComponent<Button>()) out.push_back(b);
    for (const auto& c : o.Children()) CollectButtons(*c, out);
}

// A player who does something at random now and then: taps anywhere, taps what is there to tap,
// holds a finger, a key or a stick for a while, answers ads and consent, leaves and comes back.
class RandomPlayer {
  public:
    // The names come from the same lists that messages show, and Act dereferences KeyFromName and
    // ControlFromName on them unchecked, so each listed name must be one those functions accept.
    // Neither list may be empty, as Uniform(0, -1) is not a valid range.
    explicit RandomPlayer(std::uint64_t seed)
        : rng_(seed), keys_(Words(KeyNames())), controls_(Words(ControlNames())) {}

    /// One action; returns how many frames pass before the next.
    int Act(Engine& engine, long long frame) {
        // The limits below are running totals out of 100: 30 for taps anywhere, 25 for buttons, 10
        // for presses, 12 for keys, 10 for controls, 8 for ads and consent, 2 for the background
        // and 3 for a pause. Changing one limit also shifts the share of the branch after it.
        const int roll = Uniform(0, 99);
        if (roll < 30) {
            SceneObject* hit = nullptr;
            const bool clicked = ui::TapAt(engine, Point(), nullptr, &hit) == TapResult::Clicked;
            Count(clicked ? "taps anywhere that clicked" : "taps anywhere");
        } else if (roll < 55) {
            // Buttons are gathered from the active scene and the persistent objects alike.
            // Overlapped ones are included, so some of these taps do not click and are counted
            // apart.
            std::vector<Button*> buttons;
            if (Scene* s = engine.scenes.Active())
                for (const auto& r : s->Roots()) CollectButtons(*r, buttons);
            for (const auto& r : engine.scenes.Persistent().Roots()) CollectButtons(*r, buttons);
            if (!buttons.empty()) {
                Button& b =
                    *buttons[static_cast<std::size_t>(Uniform(0, static_cast<int>(buttons.size()) - 1))];
                Count(ui::Tap(b) == TapResult::Clicked ? "taps on a button that clicked"
                                                       : "taps on a button");
            }
        } else if (roll < 65) {
            // Remembered as a handle, because the object may be destroyed before the press is due
            // to end. A press that hits nothing is not recorded, as there is nothing to release.
            if (SceneObject* o = ui::PressAt(engine, Point())) {
                held_.push_back({frame + Uniform(1, 240), Due::Pointer, "", Handle<SceneObject>(o)});
                Count("presses held");
            }
        } else if (roll < 77) {
            const std::string& k =
                keys_[static_cast<std::size_t>(Uniform(0, static_cast<int>(keys_.size()) - 1))];
            engine.input.SetKey(*KeyFromName(k), true);
            held_.push_back({frame + Uniform(1, 300), Due::Key, k, {}});
            Count("keys held");
        } else if (roll < 87) {
            const std::string& c =
                controls_[static_cast<std::size_t>(Uniform(0, static_cast<int>(controls_.size()) - 1))];
            // Whole steps from -100 to 100 become axis values from -1 to 1 in hundredths, the
            // range the hold word takes.
            engine.input.SetPadAxis(*ControlFromName(c), static_cast<float>(Uniform(-100, 100)) / 100.0f);
            held_.push_back({frame + Uniform(1, 600), Due::Control, c, {}});
            Count("controls held");
        } else if (roll < 95) {
            static constexpr const char* kOutcomes[] = {"complete", "skip", "close"};
            // Both words are tried whether or not an ad or form is showing. One that does not
            // return Ok is simply not counted.
            if (Run("ad", kOutcomes[Uniform(0, 2)])) Count("ads answered");
            if (Run("consent", "dismiss")) Count("consent forms dismissed");
        } else if (roll < 97) {
            // Frames go on running while the platform is paused, which is what brings the app
            // back: LetGo ends the pause after 1 to 120 frames.
            Platform::Current().SetPaused(true);
            held_.push_back({frame + Uniform(1, 120), Due::Background, "", {}});
            Count("trips to the background");
        } else {
            Count("pauses");
            // A long idle spell, 1 to 10 seconds at 60 frames a second. Held input still ends on
            // time, since LetGo runs each frame and not just with an action.
            return Uniform(60, 600);
        }
        return Uniform(1, 90);
    }

    /// Lets go whatever is due at `frame` (everything when `all`).
    void LetGo(Engine& engine, long long frame, bool all = false) {
        // The iterator moves on by hand: erase returns the next entry, so stepping again after it
        // would skip one.
        for (auto it = held_.begin(); it != held_.end();) {
            if (!all && it->frame > frame) {
                ++it;
                continue;
            }
            switch (it->what) {
                case Due::Pointer:
                    // An empty handle means the pressed object is gone, and there is nothing left
                    // to release.
                    if (SceneObject* o = it->object.Get()) ui::Release(*o);
                    break;
                case Due::Key:
                    engine.input.SetKey(*KeyFromName(it->name), false);
                    break;
                case Due::Control:
                    engine.input.SetPadAxis(*ControlFromName(it->name), 0.0f);
                    break;
                case Due::Background:
                    Platform::Current().SetPaused(false);
                    break;
            }
            it = held_.erase(it);
        }
    }

    const std::map<std::string, long long>& Counts() const { return counts_; }
    // A new label starts from 0 by itself. Public because RunSoak adds its tour stops and restarts
    // to the same table.
    void Count(const std::string& what) { ++counts_[what]; }

  private:
    // One piece of held input and the frame at which it ends. Pointer uses object, Key and Control
    // use name, and Background needs neither.
    struct Due {
        long long frame;
        enum What { Pointer, Key, Control, Background } what;
        std::string name;
        Handle<SceneObject> object;
    };

    // Both ends are included. The C++ standard does not fix how the distribution draws, so a seed
    // may play differently with another standard library.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    Vec2 Point() {
        // The braces fix the order of the two draws, x before y, which a function call's arguments
        // would not; a seed depends on that order. Points fall at pixel centres, from 0.5 to
        // 1279.5 across and 0.5 to 719.5 down.
        return {static_cast<float>(Uniform(0, 1279)) + 0.5f, static_cast<float>(Uniform(0, 719)) + 0.5f};
    }
    // A word of another library's (the ads' and consent's), as a script would say it.
    static bool Run(const std::string& word, const std::string& arg) {
        ScriptHost host;
        return ScriptCommands::Current().RunLine(word + " " + arg, host).kind == ScriptOutcome::Ok;
    }

    std::mt19937_64 rng_;
    std::vector<std::string> keys_, controls_;
    std::vector<Due> held_;
    std::map<std::string, long long> counts_;
};

// Where the time goes: each scene of the build in turn, and each level of the gameplay scene.
struct Stop {
    std::string scene;
    // Counted from 0, with -1 for a scene without levels. Name shows it counted from 1, so level 0
    // of Gameplay reads Gameplay level 1.
    int level = -1;
    std::string Name() const { return level < 0 ? scene : scene + " level " + std::to_string(level + 1); }
};

// Gives one stop per scene, in build order, except that Gameplay becomes one stop per level. With
// 3 levels, a list of two scenes including Gameplay gives 4 stops.
std::vector<Stop> Tour(const std::vector<std::string>& scenes) {
    std::vector<Stop> stops;
    for (const std::string& s : scenes) {
        if (s != "Gameplay") {
            stops.push_back({s});
            continue;
        }
        // Read from a default-made GameManager, so this is the count the class starts with and not
        // one changed during play.
        const int levels = GameManager().totalLevels;
        for (int l = 0; l < levels; ++l) stops.push_back({s, l});
    }
    return stops;
}

struct Sample {
    double time;
    double rssMB;
    std::string scene;
};

// The log file's error lines from `offset` on; `offset` moves past what was read.
void ReadErrors(const std::string& file, std::streamoff& offset, std::vector<std::string>& errors) {
    std::ifstream in(file);
    in.seekg(offset);
    std::string line;
    while (std::getline(in, line)) {
        // Leaves before the offset moves, so a half-written line is read again from its start next
        // time and is not taken in two pieces.
        if (in.eof()) break;  // a line still being written
        offset = in.tellg();
        // The prefix counts just at the start of the line. It is 8 characters long, so the text
        // kept begins right after it.
        if (line.rfind("[error] ", 0) == 0) errors.push_back(line.substr(8));
    }
}

bool PlayerCaused(const std::string& error) {
    // Matches a part of the line, so words logged before or after the known text do not turn it
    // into a fault.
    for (const char* p : kPlayerCaused)
        if (error.find(p) != std::string::npos) return true;
    return false;
}

}  // namespace

int RunSoak(int argc, char** argv) {
    SoakOptions o;
    if (const std::string e = Parse(argc, argv, o); !e.empty()) {
        std::fprintf(stderr, "haulroad-soak: %s\n%s", e.c_str(), kUsage);
        return 2;
    }
    // Must be a writable array: mkdtemp puts the folder's real name over the six X's.
    char pattern[] = "/tmp/haulroad-soak-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "haulroad-soak: cannot make a folder for the save\n");
        return 1;
    }
    const std::string dir = pattern;
    GameOptions game;
    game.contentDir = o.content.empty() ? DefaultContentDir() : o.content;
    game.savePath = dir + "/progress.db";
    // The same seed drives the game and the random player, so one number on the command line sets
    // both.
    game.seed = o.seed;
    game.headless = true;
    const std::string logFile = dir + "/haulroad.log";

    constexpr int kFps = 60;
    const double dt = 1.0 / kFps;
    const long long total = static_cast<long long>(o.seconds * kFps);
    // Counted in whole frames: the default of 60 seconds is a reading every 3600 frames.
    const long long sampleEvery = std::max<long long>(1, static_cast<long long>(o.sample * kFps));
    RandomPlayer player(o.seed);
    std::vector<Sample> samples;
    std::vector<std::string> errors;
    std::set<std::string> seen;
    std::streamoff logOffset = 0;
    int sessions = 0;
    long long frame = 0;
    const auto began = std::chrono::steady_clock::now();
    std::vector<Stop> tour;

    std::printf("haulroad-soak: %.0f s of game time at %d fps, seed %llu, on %s; save and log in %s\n",
                o.seconds, kFps, static_cast<unsigned long long>(o.seed), game.contentDir.c_str(),
                dir.c_str());
    while (frame < total) {
        // A game that quit is started again on the same save, as a player would.
        GameSession session(game);
        Log::SetStderr(false);
        if (!session.Start()) {
            std::fprintf(stderr, "haulroad-soak: the game did not start\n");
            return 1;
        }
        ++sessions;
        Engine& engine = session.GetEngine();
        // Built once, from the first session, so a restart keeps the same stops and their share of
        // the time.
        if (tour.empty()) tour = Tour(engine.scenes.SceneNames());
        // Each stop gets an equal share, rounded down: 216,000 frames over 10 stops are 21,600
        // each. The frames left over by rounding go to the last stop, through the min below.
        const long long stopFrames = std::max<long long>(1, total / static_cast<long long>(tour.size()));
        std::size_t stop = std::min(tour.size() - 1, static_cast<std::size_t>(frame / stopFrames));
        // Makes a new session load its stop even when the tour has not moved on, since a restarted
        // game begins in a scene of its own.
        bool arrived = false;
        long long nextAction = frame;
        while (frame < total && !Platform::Current().QuitRequested()) {
            const std::size_t due = std::min(tour.size() - 1, static_cast<std::size_t>(frame / stopFrames));
            if (!arrived || due != stop) {
                stop = due;
                arrived = true;
                // Set before the load, so that the level is in place when the scene starts.
                if (tour[stop].level >= 0)
                    GameManager::GetOrCreate("the soak").currentLevel = tour[stop].level;
                // Comes before the load so that releases go to the objects that were pressed, and
                // no key or stick stays held into the next stop.
                player.LetGo(engine, frame, true);
                if (!engine.scenes.LoadNow(tour[stop].scene)) {
                    std::fprintf(stderr, "haulroad-soak: cannot start %s\n", tour[stop].Name().c_str());
                    return 1;
                }
                player.Count("stops on the tour");
            }
            // Act returns at least 1, so there is never more than one action in a frame.
            if (frame >= nextAction) nextAction = frame + player.Act(engine, frame);
            engine.Frame(dt);
            ++frame;
            // Runs after the count has gone up, so input started at frame 10 with a length of 1 is
            // seen by exactly one engine step and let go at 11.
            player.LetGo(engine, frame);
            if (const Scene* s = engine.scenes.Active()) seen.insert(s->Name());
            if (frame % sampleEvery == 0) {
                ReadErrors(logFile, logOffset, errors);
                const Scene* s = engine.scenes.Active();
                samples.push_back({static_cast<double>(frame) / kFps, RssMB(), s ? s->Name() : "(none)"});
                // Prints the 1st, 6th, 11th reading and so on, and one that falls on the last
                // frame; all of them are kept for the judgement below.
                if (samples.size() % 5 == 1 || frame >= total)
                    std::printf("[%7.0f s] %-16s rss %6.1f MB, %zu error(s) in the log\n",
                                samples.back().time, tour[stop].Name().c_str(), samples.back().rssMB,
                                errors.size());
            }
        }
        // Empties the held list while this session's engine is still alive, so nothing from it is
        // released on the next one.
        player.LetGo(engine, frame, true);
        if (Platform::Current().QuitRequested()) player.Count("quits and restarts");
    }
    // Picks up the errors logged since the last reading, including those from closing the last
    // session, which has ended by now.
    ReadErrors(logFile, logOffset, errors);
    const double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::printf("played %.0f s of game time in %.0f s of real time (%.0fx), %d session(s)\n", o.seconds,
                realSeconds, o.seconds / std::max(realSeconds, 1e-9), sessions);
    for (const auto& [what, n] : player.Counts()) std::printf("  %-32s %lld\n", what.c_str(), n);
    std::string scenes;
    for (const std::string& s : seen) scenes += (scenes.empty() ? "" : ", ") + s;
    std::printf("scenes seen: %s\n", scenes.c_str());

    bool passed = true;
    std::vector<std::string> faults;
    // One error that a player could not cause fails the run. Those that a player could are counted
    // in the summary but do not matter to the result.
    for (const std::string& e : errors)
        if (!PlayerCaused(e)) faults.push_back(e);
    std::printf("log: %zu error line(s), %zu of them a player could cause\n", errors.size(),
                errors.size() - faults.size());
    for (std::size_t i = 0; i < faults.size() && i < 20; ++i) std::printf("  error: %s\n", faults[i].c_str());
    if (!faults.empty()) passed = false;

    // Memory must have stopped growing: over the second half of the run it may rise by no more
    // than 2 MB (allocator noise), whatever it did while the first scenes were being seen.
    if (samples.size() >= 4) {
        // With 60 readings, early is the one at index 6, taken at 420 s, and mid the one at index
        // 30, at 1860 s. The early one is printed for comparison and has no part in the verdict.
        const Sample& early = samples[samples.size() / 10];
        const Sample& mid = samples[samples.size() / 2];
        double peakFirstHalf = 0;
        for (std::size_t i = 0; i <= samples.size() / 2; ++i)
            peakFirstHalf = std::max(peakFirstHalf, samples[i].rssMB);
        const double end = samples.back().rssMB;
        // Measured from the highest reading of the first half, so memory that had been reached
        // before does not count as growth: a peak of 210 MB and an end of 211 give 1 MB, even if
        // the middle stood at 200.
        const double growth = end - std::max(mid.rssMB, peakFirstHalf);
        std::printf(
            "memory: %.1f MB at %.0f s, %.1f MB at %.0f s (half way; peak so far %.1f MB), %.1f MB at the "
            "end: "
            "%+.1f MB over the second half\n",
            early.rssMB, early.time, mid.rssMB, mid.time, peakFirstHalf, end, growth);
        if (growth > 2.0) {
            std::printf("memory is still growing\n");
            passed = false;
        }
    }
    std::printf("%s\n", passed ? "soak passed" : "soak FAILED");
    if (passed) {
        // With an error code remove_all does not throw, so a folder that cannot be removed does
        // not spoil a passed run.
        std::error_code ec;
        fs::remove_all(dir, ec);
    } else {
        std::printf("the save and the log are kept in %s\n", dir.c_str());
    }
    return passed ? 0 : 1;
}

}  // namespace hr
