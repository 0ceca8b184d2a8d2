// What the renderer keeps between starts: the sprite pages and the driver's program binaries are used by the
// next renderer, which draws the same picture; a damaged file is logged once, ignored and made again.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "render_fixture.h"

namespace render_test {
namespace {

// Starts renderers one after another on the same cache folder and checks by counters, log lines
// and pixels what the later ones take from disk. CacheTest builds one scene that stays in place
// while renderer_ is replaced, so pictures from before and after a restart can be compared byte
// for byte. A damage round keeps a strict order: let the renderer go, spoil its file in one of
// these ways, empty the log, then call Restart.
enum class Damage { FlippedByte, Truncated, Empty };

// Reads the whole file, changes it in memory and writes it back under the same name. The file must
// exist and hold at least one byte, as FlippedByte changes the one in the middle.
void DamageFile(const std::filesystem::path& file, Damage damage) {
    std::string bytes;
    {
        // The block closes the reader before the same file is opened for writing.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    switch (damage) {
        case Damage::FlippedByte:
            // Flips a single bit, for instance 0x41 to 0x01, and leaves the size alone, so a look
            // at the file's length cannot reveal it.
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
            break;
        case Damage::Truncated:
            bytes.resize(bytes.size() / 2);
            break;
        case Damage::Empty:
            bytes.clear();
            break;
    }
    // The unnamed stream is closed at the end of this statement, so the next renderer finds the
    // bytes written.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts lines, not occurrences: a line that holds `part` twice counts once.
int LogLinesWith(const engine::MemoryLog& log, const std::string& part) {
    int count = 0;
    for (const engine::LogLine& line : log.Lines()) {
        count += line.text.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

class CacheTest : public RenderTest {
  protected:
    // The base SetUp has already made a renderer, before cache_dir is set here. The tests
    // therefore call Restart first and never judge that one.
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Process id and test name keep runs side by side, and tests of one run, out of each
        // other's folders.
        cache_ = std::filesystem::temp_directory_path() /
                 ("starhold-render-cache-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, and the first start must find an empty cache.
        std::filesystem::remove_all(cache_);
        options_.cache_dir = cache_;
        // A lit mesh, a planet and an interface of emoji, panels and text: every program and the atlas.
        AddCamera({0.05F, 0.05F, 0.1F, 1.0F}, 3.0F);
        platform::Node& house = scenes_->Root().AddChild("House");
        house.GetTransform().local_position = {-1.0F, -1.5F, 0.0F};
        auto& lit = house.AddComponent<platform::MeshRenderer>();
        lit.mesh = "building/2";
        lit.material.shader = "lit";
        auto& planet = scenes_->Root().AddChild("Planet").AddComponent<platform::MeshRenderer>();
        planet.mesh = "sphere";
        planet.material.shader = "planet";
        planet.material.SetTexture("_Tex1", "planet/tex/2");
        platform::Node& canvas = AddCanvas();
        const char* sprites[] = {"icon/gold", "icon/shop", "ui/panel", "ui/button", "icon/map"};
        for (int i = 0; i < 5; ++i) {
            auto& image = AddBox(canvas, "S" + std::to_string(i),
                                 {20.0F + static_cast<float>(i) * 100.0F, 700}, {90, 90})
                              .AddComponent<platform::Image>();
            image.sprite = sprites[i];
        }
        AddBox(canvas, "Label", {20, 820}, {400, 60}).AddComponent<platform::Text>().text = "Cached 123";
    }
    // The base goes first because it releases the renderer, which writes into this folder while it
    // lives.
    void TearDown() override {
        RenderTest::TearDown();
        std::filesystem::remove_all(cache_);
    }
    // A new renderer on the cache folder (the one before writes its files as it goes), a few frames in.
    engine::FrameImage Restart() {
        // Released before the next one is made; a plain assignment would create the new renderer
        // while the old one still held the same files.
        renderer_.reset();
        std::string error;
        renderer_ = engine::GlRenderer::Create(options_, error);
        // An expectation, because the assertions that end a test cannot be used in a function that
        // returns a value.
        EXPECT_NE(renderer_, nullptr) << error;
        for (int i = 0; i < 5; ++i) {
            Frame(1.0 / 60.0, false);  // the programs the first frame did not need follow, one a frame
        }
        return Frame(1.0 / 60.0, false);
    }

    std::filesystem::path cache_;
};

// The first start fills the empty folder, the second must make no sprite at all, and after each
// kind of damage a start must behave like the first. Each round needs the file the round before
// made again.
TEST_F(CacheTest, TheSpritePagesAreUsedAtTheNextStartAndADamagedFileIsMadeAgain) {
    const engine::FrameImage first = Restart();
    // More than four, as the scene shows five different sprites.
    EXPECT_GT(renderer_->Stats().sprites_made, 4U);
    const engine::FrameImage cached = Restart();
    ASSERT_TRUE(std::filesystem::exists(cache_ / "sprites.v1.atlas"));
    EXPECT_EQ(renderer_->Stats().sprites_made, 0U) << "every picture came from the cache";
    EXPECT_EQ(cached.rgba, first.rgba);
    for (const Damage damage : {Damage::FlippedByte, Damage::Truncated, Damage::Empty}) {
        SCOPED_TRACE(static_cast<int>(damage));
        // Let go before the file is touched, so that it cannot write over the damage.
        renderer_.reset();
        DamageFile(cache_ / "sprites.v1.atlas", damage);
        log_.Clear();
        const engine::FrameImage remade = Restart();
        EXPECT_GT(renderer_->Stats().sprites_made, 4U);
        // Exactly one line, although Restart draws six frames.
        EXPECT_EQ(LogLinesWith(log_, "sprite cache"), 1);
        EXPECT_EQ(remade.rgba, first.rgba);
    }
}

TEST_F(CacheTest, ProgramsAreLinkedFromTheDriversBinariesUnlessTheFileIsDamaged) {
    const engine::FrameImage first = Restart();
    EXPECT_EQ(renderer_->Stats().programs_from_cache, 0);
    // Drivers may support no binary format at all; then no file appears and the rest of the test
    // has nothing to check.
    if (!std::filesystem::exists(cache_ / "programs.bin")) {
        GTEST_SKIP() << "the driver offers no program binaries";
    }
    const engine::FrameImage cached = Restart();
    // By the frame Restart returns, the four programs have been linked from the file; fewer would
    // mean some were compiled again.
    EXPECT_EQ(renderer_->Stats().programs_from_cache, 4);
    EXPECT_EQ(cached.rgba, first.rgba);
    for (const Damage damage : {Damage::FlippedByte, Damage::Truncated, Damage::Empty}) {
        SCOPED_TRACE(static_cast<int>(damage));
        renderer_.reset();
        DamageFile(cache_ / "programs.bin", damage);
        log_.Clear();
        const engine::FrameImage compiled = Restart();
        EXPECT_EQ(renderer_->Stats().programs_from_cache, 0);
        EXPECT_EQ(LogLinesWith(log_, "program cache"), 1);
        EXPECT_EQ(compiled.rgba, first.rgba);
        // The file is whole again for the next start.
        EXPECT_EQ(Restart().rgba, first.rgba);
        // Shows that the damaged start wrote a good file, which is also what the next kind of
        // damage needs to work on.
        EXPECT_EQ(renderer_->Stats().programs_from_cache, 4);
    }
}

}  // namespace
}  // namespace render_test
