/*
 * Reads the command line in one pass from left to right and stops at the first problem. Run picks
 * a handler for each option; a handler returns an empty string on success or one line of error
 * text, which Run hands back unchanged. The handlers share i_ with the loop: Text moves it onto
 * the value, so the loop's own step lands on the next option. Options of the other host are
 * reported as unknown, and rules that tie options together wait until the pass is over, so their
 * order does not matter.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/ScriptCommands.h"

namespace hr {
namespace {

constexpr double kMaxAfterSeconds = 86400;  // a day of game time: more is a typo

std::optional<std::uint64_t> WholeNumber(std::string_view s) {
    std::uint64_t v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // The whole string must be digits: "60fps" parses as 60 but leaves p on the "f" and is
    // refused. A sign, a leading space or a number too big for 64 bits is refused too.
    if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

class Parser {
  public:
    Parser(int argc, char** argv, Host host, CommandLine& out)
        : argc_(argc), argv_(argv), host_(host), out_(out) {}

    std::string Run() {
        bool haveAfter = false;
        for (i_ = 1; i_ < argc_; ++i_) {
            const std::string_view a = argv_[i_];
            std::string err;
            if (a == "--content") {
                err = Text(out_.game.contentDir);
            } else if (a == "--save") {
                err = Text(out_.game.savePath);
            } else if (a == "--scene") {
                err = Text(out_.game.scene);
            } else if (a == "--fps") {
                err = Fps();
            } else if (a == "--seed") {
                err = Seed();
            } else if (a == "--ads") {
                err = Ads();
            } else if (host_ == Host::Headless && a == "--headless") {
                out_.game.headless = true;
            } else if (host_ == Host::Headless && a == "--script") {
                err = Text(out_.script);
            } else if (host_ == Host::Headless && a == "--verbose") {
                out_.verbose = true;
            } else if (host_ == Host::Desktop && a == "--screenshot") {
                err = Text(out_.screenshot);
            } else if (host_ == Host::Desktop && a == "--after") {
                err = After();
                haveAfter = true;
            } else if (host_ == Host::Desktop && a == "--fullscreen") {
                out_.fullscreen = true;
            } else if (host_ == Host::Desktop && a == "--renderer") {
                err = Renderer();
            } else if (host_ == Host::Desktop && (a == "--help" || a == "-h")) {
                out_.help = true;
            } else {
                err = "unknown option '" + std::string(a) + "'";
            }
            if (!err.empty()) return err;
        }
        if (host_ == Host::Headless) {
            // Set even without --headless, which this host accepts but does not need.
            out_.game.headless = true;
            if (out_.script.empty()) return "--script FILE is required";
        }
        // haveAfter is needed because 0 is both the default of after and a legal value, so
        // "--after 0" could not be told from no --after at all.
        if (haveAfter && out_.screenshot.empty()) return "--after goes with --screenshot FILE";
        return "";
    }

  private:
    std::string Option() const { return argv_[i_]; }

    std::string Text(std::string& dst) {
        // Option() reads argv_ at i_, so the message has to be built before i_ moves on to the
        // value.
        if (i_ + 1 >= argc_) return Option() + " needs a value";
        dst = argv_[++i_];
        return "";
    }

    std::string Fps() {
        std::string v;
        if (std::string err = Text(v); !err.empty()) return err;
        const auto n = WholeNumber(v);
        // n is tested before it is read, and the upper limit makes the cast to int below exact.
        if (!n || *n < 1 || *n > 1000)
            return "--fps expects a whole number of frames per second, 1 to 1000, got '" + v + "'";
        out_.game.fps = static_cast<int>(*n);
        return "";
    }

    std::string Seed() {
        std::string v;
        if (std::string err = Text(v); !err.empty()) return err;
        const auto n = WholeNumber(v);
        if (!n) return "--seed expects a whole number, 0 to 18446744073709551615, got '" + v + "'";
        out_.game.seed = *n;
        return "";
    }

    std::string Ads() {
        std::string v;
        // Text's general message is replaced by one that lists the choices.
        if (std::string err = Text(v); !err.empty()) return "--ads needs a value: fill, none or flaky";
        const auto p = sandbox::ParsePreset(v);
        if (!p) return "--ads expects fill, none or flaky, got '" + v + "'";
        out_.game.ads = *p;
        return "";
    }

    std::string Renderer() {
        std::string v;
        if (std::string err = Text(v); !err.empty()) return "--renderer needs a value: auto or software";
        if (v != "auto" && v != "software") return "--renderer expects auto or software, got '" + v + "'";
        // "auto" writes false, so when the option is given twice the last one wins.
        out_.softwareRenderer = v == "software";
        return "";
    }

    std::string After() {
        std::string v;
        if (std::string err = Text(v); !err.empty()) return err;
        // RunScreenshot turns this into a frame count, so 2 seconds at 60 frames per second
        // becomes 120 frames.
        const auto s = ParseScriptNumber(v, 0, kMaxAfterSeconds);
        if (!s) return "--after expects seconds of game time, 0 to 86400, got '" + v + "'";
        out_.after = *s;
        return "";
    }

    int argc_;
    char** argv_;
    Host host_;
    CommandLine& out_;
    int i_ = 1;
};

}  // namespace

std::string ParseCommandLine(int argc, char** argv, Host host, CommandLine& out) {
    return Parser(argc, argv, host, out).Run();
}

}  // namespace hr
