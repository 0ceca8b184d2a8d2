// The windowed game on the off-screen video driver against the real server: screenshots of the loading
// screen and of the started game, the interface widgets drawn where their rects say, the window's events
// reaching the game (focus loss and minimising save), the layout following a resized window, and the notices
// about the saved game at two sizes.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/prefs/raw_sqlite.h"
#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // RGBA packed, top row first

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image LoadPng(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
    if (data == nullptr) {
        return {};
    }
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const stbi_uc* p = data + i * 4;
        image.pixels[i] = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                          static_cast<uint32_t>(p[2]) << 8 | p[3];
    }
    stbi_image_free(data);
    return image;
}

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The rects of a widget-rects file: {"path": [x0, y0, x1, y1], ...}.
std::map<std::string, Box> LoadRects(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    static const std::regex kEntry(R"re("([^"]+)": \[(-?\d+), (-?\d+), (-?\d+), (-?\d+)\])re");
    std::map<std::string, Box> rects;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), kEntry); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        rects[m[1]] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
    }
    return rects;
}

size_t DistinctColours(const Image& image) {
    std::vector<uint32_t> colours = image.pixels;
    std::sort(colours.begin(), colours.end());
    return static_cast<size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// Share of the pixels inside `box` that are not its most common colour, and that colour.
std::pair<double, uint32_t> Variation(const Image& image, const Box& box) {
    std::unordered_map<uint32_t, size_t> counts;
    size_t total = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.height); ++y) {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.width); ++x) {
            ++counts[image.At(x, y)];
            ++total;
        }
    }
    if (total == 0) {
        return {0.0, 0};
    }
    auto top = std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
    return {1.0 - static_cast<double>(top->second) / static_cast<double>(total), top->first};
}

uint32_t MostCommon(const Image& image) {
    return Variation(image, {0, 0, image.width, image.height}).second;
}

// Widgets that must show in a screenshot: something is drawn inside each one's rect (its pixels are not one
// flat colour, or its colour is not the screen's background).
struct DrawnWidget {
    const char* shot;  // "loading", "started" (the galaxy map) or "planet" (the planet view)
    const char* path;  // scene path as in the widget-rects file
};
const DrawnWidget kDrawnWidgets[] = {
    {"loading", "Canvas/LoadingScreen_2/TextLoading"},
    {"loading", "Canvas/LoadingScreen_2/Title"},
    {"loading", "Canvas/LoadingScreen_2/Picture"},
    {"loading", "Canvas/LoadingScreen_2/ProgressFrame"},
    {"started", "Canvas/SafeAreaPanel/WorldmapUI/Bottom/SelectedRoot/PlanetBuyButton2"},
    {"started", "Canvas/SafeAreaPanel/StatsPanel/GoldButton/GoldText"},
    {"planet", "Canvas/SafeAreaPanel/StatsPanel/GoldButton/GoldText"},
    {"planet", "Canvas/SafeAreaPanel/PlanetUI/PlanetHeader/PlanetText"},
    {"planet", "Canvas/SafeAreaPanel/PlanetUI/PlanetHeader/Score/ScoreText"},
    {"planet", "Canvas/SafeAreaPanel/PlanetUI/PlanetHeader/StorageBar/StorageSlider"},
    {"planet", "Canvas/SafeAreaPanel/PlanetUI/PlanetHeader/StorageBar/StorageSlider/Title"},
    {"planet", "Canvas/SafeAreaPanel/PlanetUI/BuildButtons/Button0"},
    {"planet", "Canvas/SafeAreaPanel/PlanetUI/BuildButtons/Button0/Price"},
    {"planet", "Canvas/SafeAreaPanel/PlanetUI/BuildButtons/Button1"},
    {"planet", "Canvas/SafeAreaPanel/PlanetUI/BottomPanel/MapButton"},
};

const std::string kPlanetUI = "Canvas/SafeAreaPanel/PlanetUI";

class WindowGame : public testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("starhold-window-" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        // The screenshots stay in the test's working folder for a look after the run.
        shots_ = std::filesystem::current_path();
        // No X server needed; the game gets no sound device and must go on without one.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    int StartServer() {
        server_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{STARHOLD_SERVER_BIN, "--port", "0"});
        const std::string prefix = "listening on 127.0.0.1:";
        const std::string line =
            server_->WaitForLine([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, 10s);
        return line.empty() ? 0 : std::stoi(line.substr(prefix.size()));
    }

    // Runs the windowed game with a scenario to its end; its exit status and output lines.
    int RunScript(int port, const std::string& script, bool verbose, std::vector<std::string>& lines,
                  const std::string& window_size = "1080x1920") {
        std::ofstream(root_ / "script.txt") << script;
        std::vector<std::string> args = {STARHOLD_GAME_BIN,
                                         "--data-dir",
                                         (root_ / "data").string(),
                                         "--services-url",
                                         "http://127.0.0.1:" + std::to_string(port) + "/",
                                         "--window-size",
                                         window_size,
                                         "--script",
                                         (root_ / "script.txt").string()};
        if (verbose) {
            args.push_back("--verbose");
        }
        ChildProcess game(args);
        const int status = game.WaitForExit(150s);
        lines = game.Lines();
        return status;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }

    std::filesystem::path Shot(const std::string& name, const char* ext) const {
        return shots_ / ("window_" + name + ext);
    }

    std::filesystem::path root_;
    std::filesystem::path shots_;
    std::unique_ptr<ChildProcess> server_;
};

TEST_F(WindowGame, TheLoadingScreenAndTheStartedGameAreDrawn) {
    const int port = StartServer();
    ASSERT_GT(port, 0);
    for (const char* name : {"loading", "started", "planet"}) {
        std::filesystem::remove(Shot(name, ".png"));
    }
    std::ostringstream script;
    script << "wait-node Canvas/LoadingScreen_2 active 20\n"
           << "frames 2\n"
           << "screenshot " << Shot("loading", ".png").string() << "\n"
           << "widget-rects " << Shot("loading", ".json").string() << "\n"
           << "wait-node Canvas/LoadingScreen_2 inactive 90\n"
           << "frames 10\n"
           << "screenshot " << Shot("started", ".png").string() << "\n"
           << "widget-rects " << Shot("started", ".json").string()
           << "\n"
           // A new player buys planet 0, taps for 105 and builds two huts, which land on the planet.
           << "tap Canvas/SafeAreaPanel/WorldmapUI/Bottom/SelectedRoot/PlanetBuyButton2\n"
           << "seconds 1\n";
    for (int i = 0; i < 50; ++i) {
        script << "touch 0.9 0.5\n";
    }
    script << "tap " << kPlanetUI << "/BuildButtons/Button0\n"
           << "wait-node Canvas/SafeAreaPanel/EventWindow active 5\n"
           << "tap Canvas/SafeAreaPanel/EventWindow/Panel/Button\n";
    for (int i = 0; i < 55; ++i) {
        script << "touch 0.9 0.5\n";
    }
    script << "tap " << kPlanetUI << "/BuildButtons/Button0\n"
           << "seconds 3\n"
           << "screenshot " << Shot("planet", ".png").string() << "\n"
           << "widget-rects " << Shot("planet", ".json").string() << "\n";
    std::vector<std::string> lines;
    const int status = RunScript(port, script.str(), true, lines);
    const std::string output = Joined(lines);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[info] window: 1080x1920 points, 1080x1920 pixels"), std::string::npos) << output;

    std::map<std::string, Image> shots;
    std::map<std::string, std::map<std::string, Box>> rects;
    for (const char* name : {"loading", "started", "planet"}) {
        SCOPED_TRACE(name);
        Image image = LoadPng(Shot(name, ".png"));
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        EXPECT_GE(DistinctColours(image), 16U) << "the frame looks blank";
        shots[name] = std::move(image);
        rects[name] = LoadRects(Shot(name, ".json"));
        EXPECT_TRUE(rects[name].contains("Canvas")) << "no widget rects";
    }
    EXPECT_FALSE(rects["started"].contains("Canvas/LoadingScreen_2")) << "the loading screen is still up";

    for (const DrawnWidget& widget : kDrawnWidgets) {
        SCOPED_TRACE(std::string(widget.shot) + " " + widget.path);
        const auto found = rects[widget.shot].find(widget.path);
        ASSERT_NE(found, rects[widget.shot].end()) << "not active in that frame";
        const Image& image = shots[widget.shot];
        const auto [varied, colour] = Variation(image, found->second);
        EXPECT_TRUE(varied > 0.005 || colour != MostCommon(image))
            << "nothing drawn inside [" << found->second.x0 << ", " << found->second.y0 << ", "
            << found->second.x1 << ", " << found->second.y1 << "]";
    }
}

TEST_F(WindowGame, TheInterfaceStaysInsideAResizedWindow) {
    const int port = StartServer();
    ASSERT_GT(port, 0);
    struct Size {
        int width;
        int height;
    };
    // Landscape, a narrow tall phone, and back to the portrait start (small windows: software drawing is
    // slow, and the layout scales the same).
    const Size sizes[] = {{960, 540}, {360, 760}, {540, 960}};
    // On the planet view, where the most widgets show.
    std::string script =
        "wait-node Canvas/LoadingScreen_2 inactive 90\n"
        "tap Canvas/SafeAreaPanel/WorldmapUI/Bottom/SelectedRoot/PlanetBuyButton2\n"
        "seconds 1\n"
        "widget-rects " +
        (root_ / "start.json").string() + "\n";
    for (const Size& size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        script += "window-event resize " + name + "\nframes 3\nwidget-rects " +
                  (root_ / (name + ".json")).string() + "\n";
    }
    std::vector<std::string> lines;
    ASSERT_EQ(RunScript(port, script, false, lines, "540x960"), 0) << Joined(lines);

    // What a player needs on the planet view, shown before the resize and after each.
    const std::string kept[] = {
        kPlanetUI + "/PlanetHeader/PlanetText",       kPlanetUI + "/PlanetHeader/Score/ScoreText",
        kPlanetUI + "/PlanetHeader/StorageBar",       kPlanetUI + "/PlanetHeader/PlanetRightButton",
        kPlanetUI + "/BuildButtons/Button0",          kPlanetUI + "/BuildButtons/Button1",
        kPlanetUI + "/BottomPanel/MapButton",         kPlanetUI + "/BottomPanel/ShopButton",
        "Canvas/SafeAreaPanel/StatsPanel/GoldButton",
    };
    const std::map<std::string, Box> start = LoadRects(root_ / "start.json");
    for (const std::string& path : kept) {
        EXPECT_TRUE(start.contains(path)) << path << " does not show on the planet view";
    }
    for (const Size& size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        const std::map<std::string, Box> rects = LoadRects(root_ / (name + ".json"));
        ASSERT_TRUE(rects.contains("Canvas"));
        const Box canvas = rects.at("Canvas");
        EXPECT_EQ(canvas.x1 - canvas.x0, size.width) << "the layout did not follow the window";
        EXPECT_EQ(canvas.y1 - canvas.y0, size.height) << "the layout did not follow the window";
        // They still show, and every widget of the interface lies inside the window; only the trader ship's
        // start points lie outside on purpose (it flies in from there).
        for (const std::string& path : kept) {
            EXPECT_TRUE(rects.contains(path)) << path << " is gone";
        }
        for (const auto& [path, box] : rects) {
            if (path.rfind("Canvas/SafeAreaPanel/", 0) != 0 ||
                path.find("/EnemyStartPoint") != std::string::npos) {
                continue;
            }
            // A pixel of rounding either way.
            EXPECT_TRUE(box.x0 >= -1 && box.y0 >= -1 && box.x1 <= size.width + 1 && box.y1 <= size.height + 1)
                << path << " at [" << box.x0 << ", " << box.y0 << ", " << box.x1 << ", " << box.y1 << "]";
        }
    }
}

TEST_F(WindowGame, WindowEventsReachTheGameThroughTheEventPump) {
    const int port = StartServer();
    ASSERT_GT(port, 0);
    struct Step {
        const char* event;
        std::vector<std::string> expected;  // log lines that follow it
    };
    const std::vector<Step> steps = {
        {"focus-lost",
         {"[info] SaveCurrentData...", "[info] WriteDataString: Write Local OK! id=default_user_id"}},
        {"focus-gained", {}},
        {"minimise",
         {"[info] SaveCurrentData...", "[info] WriteDataString: Write Local OK! id=default_user_id"}},
        // The profile was saved on the pause: coming back restarts from it.
        {"restore", {"[info] CheckAndRestart: need_restart...", "[info] RESTARTING!"}},
    };
    // Each window event is followed by two frames (the pump takes it at the end of the first) and the log
    // lines they wrote, between two markers.
    std::string script = "wait-node Canvas/LoadingScreen_2 inactive 90\nframes 5\nlog\n";
    for (const Step& step : steps) {
        script +=
            std::string("pref before-") + step.event + "\nwindow-event " + step.event + "\nframes 2\nlog\n";
    }
    script += "pref end\n";
    std::vector<std::string> lines;
    ASSERT_EQ(RunScript(port, script, false, lines), 0) << Joined(lines);

    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].event);
        const std::string from = std::string("before-") + steps[i].event + "=";
        const std::string to =
            i + 1 < steps.size() ? std::string("before-") + steps[i + 1].event + "=" : "end=";
        auto begin = std::find_if(lines.begin(), lines.end(),
                                  [&](const std::string& l) { return l.rfind(from, 0) == 0; });
        auto end =
            std::find_if(begin, lines.end(), [&](const std::string& l) { return l.rfind(to, 0) == 0; });
        ASSERT_NE(begin, lines.end()) << Joined(lines);
        const std::vector<std::string> after(begin + 1, end);
        std::vector<std::string> expected_seen;
        for (const std::string& line : after) {
            if (std::find(steps[i].expected.begin(), steps[i].expected.end(), line) !=
                steps[i].expected.end()) {
                expected_seen.push_back(line);
            }
        }
        EXPECT_EQ(expected_seen, steps[i].expected) << Joined(after);
    }
}

struct NoticeShot {
    const char* name;
    std::function<void(const std::filesystem::path& data)> prepare;  // after a first launch in `data`
    const char* window_size;
    const char* title;  // the notice's title as the player reads it
};

void PrintTo(const NoticeShot& shot, std::ostream* out) {
    *out << shot.name << " " << shot.window_size;
}

class NoticeWindow : public WindowGame, public testing::WithParamInterface<NoticeShot> {};

// Each notice about the saved game, on screen at the start: its window, title and text are drawn. The PNGs
// stay in the test's folder to be looked at.
TEST_P(NoticeWindow, TheNoticeIsDrawnAtTheStart) {
    const int port = StartServer();
    ASSERT_GT(port, 0);
    {
        // The saved game the notice is about: a first launch, headless.
        const std::filesystem::path script = root_ / "first.txt";
        std::ofstream(script) << "seconds 10\n";
        ChildProcess first({STARHOLD_GAME_BIN, "--headless", "--data-dir", (root_ / "data").string(),
                            "--services-url", "http://127.0.0.1:" + std::to_string(port) + "/", "--script",
                            script.string()});
        ASSERT_EQ(first.WaitForExit(60s), 0);
    }
    GetParam().prepare(root_ / "data");
    const std::string name = std::string("notice_") + GetParam().name + "_" + GetParam().window_size;
    std::filesystem::remove(Shot(name, ".png"));
    std::ostringstream script;
    script << "wait-node Canvas/SafeAreaPanel/EventWindow active 90\n"
           << "frames 10\n"
           << "screenshot " << Shot(name, ".png").string() << "\n"
           << "widget-rects " << Shot(name, ".json").string() << "\n";
    std::vector<std::string> lines;
    ASSERT_EQ(RunScript(port, script.str(), true, lines, GetParam().window_size), 0) << Joined(lines);
    EXPECT_NE(Joined(lines).find(std::string("[info] Base: telling the player")), std::string::npos)
        << Joined(lines);
    EXPECT_NE(Joined(lines).find(GetParam().title), std::string::npos) << "the notice's title is logged";

    const Image image = LoadPng(Shot(name, ".png"));
    ASSERT_GT(image.width, 0);
    const std::map<std::string, Box> rects = LoadRects(Shot(name, ".json"));
    for (const char* path :
         {"Canvas/SafeAreaPanel/EventWindow/Panel/Title", "Canvas/SafeAreaPanel/EventWindow/Panel/Text",
          "Canvas/SafeAreaPanel/EventWindow/Panel/Button"}) {
        SCOPED_TRACE(path);
        const auto found = rects.find(path);
        ASSERT_NE(found, rects.end());
        EXPECT_GT(Variation(image, found->second).first, 0.005) << "nothing drawn";
    }
}

void BlockStore(const std::filesystem::path& data) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(data / (std::string("preferences.sqlite") + suffix));
    }
    std::filesystem::create_directories(data / "preferences.sqlite");
}

void DamageProfileRow(const std::filesystem::path& data) {
    test_support::RawQuery(data / "preferences.sqlite",
                           "UPDATE prefs SET type = 99 WHERE key = 'default_user_id'");
}

void DamageProfileRowWithoutCopies(const std::filesystem::path& data) {
    DamageProfileRow(data);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(data / (std::string("preferences-copies.sqlite") + suffix));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeWindow,
    testing::Values(NoticeShot{"restored", DamageProfileRow, "1080x1920", "Your game was restored"},
                    NoticeShot{"restored", DamageProfileRow, "540x960", "Your game was restored"},
                    NoticeShot{"kept", DamageProfileRowWithoutCopies, "1080x1920", "Your old game is kept"},
                    NoticeShot{"kept", DamageProfileRowWithoutCopies, "540x960", "Your old game is kept"},
                    NoticeShot{"unsaved", BlockStore, "1080x1920", "progress is not saved"},
                    NoticeShot{"unsaved", BlockStore, "540x960", "progress is not saved"}),
    [](const auto& param_info) {
        std::string size = param_info.param.window_size;
        std::replace(size.begin(), size.end(), 'x', '_');
        return std::string(param_info.param.name) + "_" + size;
    });

}  // namespace
