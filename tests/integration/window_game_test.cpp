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

const std::string kSafe = "Canvas/SafeAreaPanel";
const std::string kPlanetUI = kSafe + "/PlanetUI";
const std::string kHeader = kPlanetUI + "/PlanetHeader";
const std::string kShop = kSafe + "/ShopPanel";

// The shots of a first session and the named widgets each must show: every one is active, lies inside the
// window and has something drawn inside its rect (its pixels are not one flat colour, or its colour is not
// the screen's background).
struct TourShot {
    const char* name;
    std::vector<std::string> drawn;  // scene paths as in the widget-rects file
};
const TourShot kTour[] = {
    {"loading",
     {"Canvas/LoadingScreen_2/TextLoading", "Canvas/LoadingScreen_2/Title", "Canvas/LoadingScreen_2/Picture",
      "Canvas/LoadingScreen_2/ProgressFrame"}},
    {"map",
     {kSafe + "/WorldmapUI/Bottom/SelectedRoot/PlanetBuyButton2",
      kSafe + "/WorldmapUI/Bottom/SelectedRoot/Title", kSafe + "/StatsPanel/GoldButton/GoldText",
      kSafe + "/StatsPanel/StatsButton/LevelSlider/Text"}},
    {"bought",
     {kHeader + "/PlanetText", kHeader + "/Score/ScoreText", kHeader + "/StorageBar/StorageSlider",
      kHeader + "/PlanetRightButton", kPlanetUI + "/TapHint", kPlanetUI + "/BuildButtons/Button0",
      kPlanetUI + "/BuildButtons/Button0/Price", kPlanetUI + "/BuildButtons/Button5/Title",
      kPlanetUI + "/BottomPanel/MapButton", kPlanetUI + "/BottomPanel/ShopButton"}},
    {"first_building",
     {kSafe + "/EventWindow/Panel/Image", kSafe + "/EventWindow/Panel/Title",
      kSafe + "/EventWindow/Panel/Text", kSafe + "/EventWindow/Panel/Button"}},
    {"three_huts",
     {kHeader + "/ProductionLine/DPSText", kHeader + "/StorageBar/StorageSlider/Title",
      kPlanetUI + "/BuildButtons/Button0/Price", kPlanetUI + "/BuildButtons/Button0/Production",
      kPlanetUI + "/BuildButtons/Button1/Price"}},
    {"full_storage",
     {kHeader + "/StorageBar/StorageSlider", kSafe + "/Bubbles/_bubbles_root00/Bubble0/Text",
      kSafe + "/Bubbles/_bubbles_root00/Bubble7/Text"}},
    {"locked", {kHeader + "/PlanetText", kHeader + "/PlanetLeftButton", kPlanetUI + "/PlanetBuyButton"}},
    {"shop_items",
     {kShop + "/Title", kShop + "/BackButton", kShop + "/Balance", kShop + "/ItemsTab",
      kShop + "/ItemsPage/ItemsList/Content/Item0/Title", kShop + "/ItemsPage/ItemsList/Content/Item0/Price",
      kShop + "/ItemsPage/ItemsList/Content/Item0/BuyButton"}},
    {"shop_gold",
     {kShop + "/GoldTab", kShop + "/GoldPage/Pack0/BuyButton", kShop + "/GoldPage/Pack3/Amount"}},
};

bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 - 1 && b.x0 < a.x1 - 1 && a.y0 < b.y1 - 1 && b.y0 < a.y1 - 1;
}
bool Inside(const Box& inner, const Box& outer) {
    return inner.x0 >= outer.x0 - 1 && inner.y0 >= outer.y0 - 1 && inner.x1 <= outer.x1 + 1 &&
           inner.y1 <= outer.y1 + 1;
}
std::string Text(const Box& box) {
    return "[" + std::to_string(box.x0) + ", " + std::to_string(box.y0) + ", " + std::to_string(box.x1) +
           ", " + std::to_string(box.y1) + "]";
}

// The widest spread of brightness (0..1) over a box: what still reads there.
double Contrast(const Image& image, const Box& box) {
    double low = 1.0;
    double high = 0.0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.height); ++y) {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.width); ++x) {
            const uint32_t p = image.At(x, y);
            const double luma =
                (0.2126 * ((p >> 24) & 0xFF) + 0.7152 * ((p >> 16) & 0xFF) + 0.0722 * ((p >> 8) & 0xFF)) /
                255.0;
            low = std::min(low, luma);
            high = std::max(high, luma);
        }
    }
    return high > low ? high - low : 0.0;
}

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

// A new player's first session in one run, a screenshot and the widget rects at each step: the loading
// screen, the map, the planet just bought, the first building's window, three huts, a full storage's bubbles,
// the next planet still locked and the shop's two tabs. The PNGs stay in the test's folder to be looked at.
TEST_F(WindowGame, AFirstSessionShowsEveryScreenWithItsWidgetsInPlace) {
    const int port = StartServer();
    ASSERT_GT(port, 0);
    for (const TourShot& shot : kTour) {
        std::filesystem::remove(Shot(shot.name, ".png"));
    }
    std::ostringstream script;
    const auto take = [&](const char* name) {
        script << "screenshot " << Shot(name, ".png").string() << "\n"
               << "widget-rects " << Shot(name, ".json").string() << "\n";
    };
    script << "wait-node Canvas/LoadingScreen_2 active 20\nframes 2\n";
    take("loading");
    script << "wait-node Canvas/LoadingScreen_2 inactive 90\nframes 10\n";
    take("map");
    script << "tap " << kSafe << "/WorldmapUI/Bottom/SelectedRoot/PlanetBuyButton2\nseconds 1\n";
    take("bought");
    // Fifty taps pay for the first hut.
    script << "repeat 50 touch 0.9 0.5\n"
           << "tap " << kPlanetUI << "/BuildButtons/Button0\n"
           << "wait-node " << kSafe << "/EventWindow active 5\nframes 3\n";
    take("first_building");
    // Two and a half minutes away fill a quarter of the storage: two bubbles, swiped for the next two huts
    // (long before a trader ship comes).
    script << "tap " << kSafe << "/EventWindow/Panel/Button\n"
           << "clock +150\nseconds 1\n"
           << "swipe " << kSafe << "/Bubbles/_bubbles_root00/Bubble0 ; " << kSafe
           << "/Bubbles/_bubbles_root00/Bubble1\n"
           << "seconds 0.5\n"
           << "tap " << kPlanetUI << "/BuildButtons/Button0\n"
           << "tap " << kPlanetUI << "/BuildButtons/Button0\n"
           << "seconds 3\n";  // the huts land
    take("three_huts");
    script << "clock +2000\nseconds 1\n";
    take("full_storage");
    script << "tap " << kHeader << "/PlanetRightButton\nseconds 1\n";
    take("locked");
    script << "tap " << kHeader << "/PlanetLeftButton\nseconds 1\n"
           << "tap " << kPlanetUI << "/BottomPanel/ShopButton\nframes 5\n";
    take("shop_items");
    script << "tap " << kShop << "/GoldTab\nframes 5\n";
    take("shop_gold");
    std::vector<std::string> lines;
    const int status = RunScript(port, script.str(), true, lines);
    const std::string output = Joined(lines);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[info] window: 1080x1920 points, 1080x1920 pixels"), std::string::npos) << output;

    std::map<std::string, Image> shots;
    std::map<std::string, std::map<std::string, Box>> rects;
    for (const TourShot& shot : kTour) {
        SCOPED_TRACE(shot.name);
        Image image = LoadPng(Shot(shot.name, ".png"));
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        EXPECT_GE(DistinctColours(image), 16U) << "the frame looks blank";
        const std::map<std::string, Box> found = LoadRects(Shot(shot.name, ".json"));
        ASSERT_TRUE(found.contains("Canvas")) << "no widget rects";
        const Box window{0, 0, kWidth, kHeight};
        for (const std::string& path : shot.drawn) {
            SCOPED_TRACE(path);
            const auto at = found.find(path);
            ASSERT_NE(at, found.end()) << "not active in that frame";
            EXPECT_TRUE(Inside(at->second, window)) << "outside the window at " << Text(at->second);
            const auto [varied, colour] = Variation(image, at->second);
            EXPECT_TRUE(varied > 0.005 || colour != MostCommon(image))
                << "nothing drawn inside " << Text(at->second);
        }
        shots[shot.name] = std::move(image);
        rects[shot.name] = found;
    }
    EXPECT_FALSE(rects["map"].contains("Canvas/LoadingScreen_2")) << "the loading screen is still up";

    // A full storage: eight bubbles in their room around the planet, each clear of the others and of the
    // interface around them.
    const std::map<std::string, Box>& full = rects["full_storage"];
    ASSERT_TRUE(full.contains(kSafe + "/Bubbles"));
    const Box room = full.at(kSafe + "/Bubbles");
    std::vector<std::pair<std::string, Box>> bubbles;
    for (int i = 0; i < 8; ++i) {
        const std::string path = kSafe + "/Bubbles/_bubbles_root00/Bubble" + std::to_string(i);
        ASSERT_TRUE(full.contains(path)) << path << " does not show at a full storage";
        bubbles.emplace_back(path, full.at(path));
    }
    const std::string interface[] = {kSafe + "/StatsPanel",       kHeader + "/PlanetText",
                                     kHeader + "/Score",          kHeader + "/ProductionLine",
                                     kHeader + "/StorageBar",     kHeader + "/PlanetRightButton",
                                     kPlanetUI + "/BuildButtons", kPlanetUI + "/BottomPanel"};
    for (size_t i = 0; i < bubbles.size(); ++i) {
        SCOPED_TRACE(bubbles[i].first);
        EXPECT_TRUE(Inside(bubbles[i].second, room)) << Text(bubbles[i].second) << " outside " << Text(room);
        for (size_t j = i + 1; j < bubbles.size(); ++j) {
            EXPECT_FALSE(Overlap(bubbles[i].second, bubbles[j].second)) << "covers " << bubbles[j].first;
        }
        for (const std::string& path : interface) {
            ASSERT_TRUE(full.contains(path)) << path;
            EXPECT_FALSE(Overlap(bubbles[i].second, full.at(path))) << "over " << path;
        }
    }

    // Windows over the game: the shop hides it entirely (under its cards only its own background shows), and
    // the first building's window dims it so far that the stats panel beside it no longer reads.
    const std::map<std::string, Box>& shop = rects["shop_items"];
    ASSERT_TRUE(shop.contains(kShop + "/ItemsPage"));
    const Box below_cards{0, shop.at(kShop + "/ItemsPage").y1 + 2, kWidth, kHeight};
    EXPECT_LT(Variation(shots["shop_items"], below_cards).first, 0.001) << "the game shows through the shop";
    const Box stats = rects["first_building"].at(kSafe + "/StatsPanel");
    EXPECT_LT(Contrast(shots["first_building"], stats), 0.12)
        << "the game reads through the window's backdrop";
    EXPECT_GT(Contrast(shots["bought"], rects["bought"].at(kSafe + "/StatsPanel")), 0.5)
        << "the stats panel reads";
}

TEST_F(WindowGame, TheInterfaceStaysInsideAResizedWindow) {
    const int port = StartServer();
    ASSERT_GT(port, 0);
    struct Size {
        int width;
        int height;
    };
    // From a landscape start: a narrow tall phone, portrait, and back to landscape (small windows: software
    // drawing is slow, and the layout scales the same).
    const Size start_size{960, 540};
    const Size sizes[] = {{360, 760}, {540, 960}, {960, 540}};
    // On the planet view, where the most widgets show, after a look at the shop in landscape (the off-screen
    // driver draws at the window's first size only, so the screenshot comes before any resize).
    std::filesystem::remove(Shot("landscape_shop", ".png"));
    std::string script =
        "wait-node Canvas/LoadingScreen_2 inactive 90\n"
        "tap Canvas/SafeAreaPanel/WorldmapUI/Bottom/SelectedRoot/PlanetBuyButton2\n"
        "seconds 1\n"
        "tap " +
        kPlanetUI + "/BottomPanel/ShopButton\nframes 5\nscreenshot " +
        Shot("landscape_shop", ".png").string() + "\nwidget-rects " +
        Shot("landscape_shop", ".json").string() + "\ntap " + kShop + "/BackButton\nframes 3\nwidget-rects " +
        (root_ / "start.json").string() + "\n";
    for (const Size& size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        script += "window-event resize " + name + "\nframes 3\nwidget-rects " +
                  (root_ / (name + ".json")).string() + "\n";
    }
    std::vector<std::string> lines;
    ASSERT_EQ(RunScript(port, script, false, lines,
                        std::to_string(start_size.width) + "x" + std::to_string(start_size.height)),
              0)
        << Joined(lines);

    // The shop keeps to the portrait column in the middle: its controls lie inside it and nothing is drawn
    // beside it (its cards scrolled aside are clipped to it), only its background.
    {
        SCOPED_TRACE("landscape shop");
        const Image image = LoadPng(Shot("landscape_shop", ".png"));
        ASSERT_EQ(image.width, start_size.width);
        const std::map<std::string, Box> shop = LoadRects(Shot("landscape_shop", ".json"));
        ASSERT_TRUE(shop.contains(kShop + "/ItemsPage"));
        const Box column = shop.at(kShop + "/ItemsPage");
        EXPECT_LT(column.x1 - column.x0, start_size.width / 2) << "the column is a portrait strip";
        for (const char* name : {"/Title", "/BackButton", "/Balance", "/ItemsTab", "/GoldTab",
                                 "/ItemsPage/ItemsList/Content/Item0/BuyButton"}) {
            const std::string path = kShop + name;
            ASSERT_TRUE(shop.contains(path)) << path;
            EXPECT_TRUE(column.x0 - 1 <= shop.at(path).x0 && shop.at(path).x1 <= column.x1 + 1)
                << path << " at " << Text(shop.at(path)) << " outside the column " << Text(column);
        }
        const Box left{0, 0, column.x0 - 1, start_size.height};
        const Box right{column.x1 + 1, 0, start_size.width, start_size.height};
        EXPECT_LT(Variation(image, left).first, 0.001) << "drawn left of the column";
        EXPECT_LT(Variation(image, right).first, 0.001) << "drawn right of the column";
    }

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
