// A level file never names its own place in the gameplay scene, so it plays wherever it stands:
// renamed, moved to another folder, or placed a second time beside the original. Each case
// edits a copy of content/ and plays level 2 through its own scenario script, pointed at the
// level's new place, with the whole content checked on the way in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/Runner.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = fs::path(HR_SOURCE_DIR) / "content";

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Every string anywhere in `j`.
void Strings(const json& j, std::vector<std::string>& out) {
    if (j.is_string()) out.push_back(j.get<std::string>());
    if (j.is_structured())
        for (const json& e : j) Strings(e, out);
}

// Where each file under content/levels/ stands in the gameplay scene: the path of the object it
// holds, found by following the scene file's includes (a file placed twice has two places).
void Places(const json& objects, const std::string& parent, const fs::path& from,
            std::map<std::string, std::vector<std::string>>& out) {
    for (const json& o : objects) {
        if (o.contains("include")) {
            const fs::path file = (from.parent_path() / o["include"].get<std::string>()).lexically_normal();
            const json doc = json::parse(ReadText(file));
            if (doc.contains("objects")) {
                Places(doc["objects"], parent, file, out);
                continue;
            }
            const std::string place = parent + "/" + o.value("name", doc["name"].get<std::string>());
            out[file.filename().string()].push_back(place);
            if (doc.contains("children")) Places(doc["children"], place, file, out);
        } else if (o.contains("name") && o.contains("children")) {
            Places(o["children"], parent + "/" + o["name"].get<std::string>(), from, out);
        }
    }
}

TEST(LevelFiles, NoneNamesItsOwnObjectsByTheirPathInTheScene) {
    const fs::path gameplay = kContent / "scenes" / "Gameplay.json";
    std::map<std::string, std::vector<std::string>> places;
    Places(json::parse(ReadText(gameplay))["objects"], "", gameplay, places);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kContent / "levels")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ASSERT_TRUE(places.count(name)) << "the gameplay scene does not include it, so its place is unknown";
        std::vector<std::string> strings;
        Strings(json::parse(ReadText(entry.path())), strings);
        for (const std::string& place : places[name])
            for (const std::string& s : strings)
                EXPECT_FALSE(s == place || s.starts_with(place + "/"))
                    << "'" << s
                    << "' names the file's own object by its place in the scene; write it from the "
                    << "file's root ('./" << (s.size() > place.size() ? s.substr(place.size() + 1) : "")
                    << "')";
    }
    EXPECT_GE(files, 11) << "the world and the ten levels";
}

// Calls `RunHeadless` as main() would, with its transcript captured.
int Play(const std::vector<std::string>& args, std::string& output) {
    std::vector<std::string> all{"haulroad", "--headless"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int exit = RunHeadless(static_cast<int>(argv.size()), argv.data());
    output = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    return exit;
}

// The level controller's levelData under `o`, if any.
json* LevelDataIn(json& o) {
    if (o.contains("components"))
        for (json& c : o["components"])
            if (c.value("type", "") == "GameController") return &c["levelData"];
    if (o.contains("children"))
        for (json& ch : o["children"])
            if (json* d = LevelDataIn(ch)) return d;
    return nullptr;
}

class LevelPlacement : public ::testing::Test {
  protected:
    LevelPlacement() {
        char pattern[] = "/tmp/hr-level-placement-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        fs::copy(kContent, dir / "content", fs::copy_options::recursive);
        gameplay = json::parse(ReadText(dir / "content/scenes/Gameplay.json"));
    }
    ~LevelPlacement() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    json& Levels() {
        for (json& o : gameplay["objects"])
            if (o.value("name", "") == "Levels") return o["children"];
        throw std::runtime_error("no /Levels in Gameplay.json");
    }
    json& LevelData() {
        for (json& o : gameplay["objects"])
            if (json* d = LevelDataIn(o)) return *d;
        throw std::runtime_error("no GameController in Gameplay.json");
    }
    static json MovedEntry(json entry, const std::string& from, const std::string& to) {
        for (auto& [key, value] : entry.items())
            if (value.is_string()) value = Replaced(value.get<std::string>(), from, to);
        return entry;
    }

    /// Writes the edited scene and plays level 2's script against the level at `place`, with an
    /// expectation first that the goal's waypoints lie in the level there. Returns the transcript.
    std::string PlayLevelTwoAt(const std::string& place) {
        WriteText(dir / "content/scenes/Gameplay.json", gameplay.dump(2));
        // The goal's route as the file writes it, each point from the level's root.
        std::string points;
        const json level = json::parse(ReadText(kContent / "levels/level02.json"));
        for (const json& o : level["children"])
            if (o.value("name", "") == "Goal")
                for (const json& p : o["set"]["Waypoints.points"])
                    points +=
                        (points.empty() ? "" : ", ") + json(place + p.get<std::string>().substr(1)).dump();
        EXPECT_FALSE(points.empty()) << "level 2's goal has no waypoints to follow";
        const std::string original = ReadText(fs::path(HR_TESTS_DIR) / "scenarios/levels/level02.script");
        EXPECT_NE(original.find("# args: --scene LevelSelection"), std::string::npos)
            << "the script's start moved";
        std::string script = Replaced(original, "/Levels/Level02/", place + "/");
        script = Replaced(
            script, "expect scene Gameplay\n",
            "expect scene Gameplay\nexpect field " + place + "/Goal Waypoints.points [" + points + "]\n");
        WriteText(dir / "level.script", script);
        std::string output;
        const int exit =
            Play({"--script", (dir / "level.script").string(), "--content", (dir / "content").string(),
                  "--scene", "LevelSelection", "--save", (dir / "progress.db").string()},
                 output);
        EXPECT_EQ(exit, 0) << output;
        EXPECT_NE(output.find(" passed, 0 failed"), std::string::npos) << output;
        return output;
    }

    fs::path dir;
    json gameplay;
};

// The file included a second time, as an eleventh level object beside the original: level 2's
// card plays the second placement, and the original stays a level of its own (the last), so a
// path of either that led into the other would be a load error or a level that cannot be won.
TEST_F(LevelPlacement, ALevelFilePlacedTwicePlaysInItsSecondPlace) {
    Levels().push_back({{"include", "../levels/level02.json"}, {"name", "Level11"}});
    json& data = LevelData();
    ASSERT_GE(data.size(), 2u);
    data.push_back(data[1]);
    data[1] = MovedEntry(data[1], "/Levels/Level02", "/Levels/Level11");
    PlayLevelTwoAt("/Levels/Level11");
}

// The file moved to another folder under another name, placed in the original's stead under a
// name of its own.
TEST_F(LevelPlacement, ALevelFileRenamedAndMovedPlaysInItsNewPlace) {
    fs::create_directories(dir / "content/levels/moved");
    fs::rename(dir / "content/levels/level02.json", dir / "content/levels/moved/dock-run.json");
    bool found = false;
    for (json& o : Levels())
        if (o.value("include", "") == "../levels/level02.json") {
            o = {{"include", "../levels/moved/dock-run.json"}, {"name", "DockRun"}};
            found = true;
        }
    ASSERT_TRUE(found);
    json& data = LevelData();
    data[1] = MovedEntry(data[1], "/Levels/Level02", "/Levels/DockRun");
    PlayLevelTwoAt("/Levels/DockRun");
}

}  // namespace
}  // namespace hr
