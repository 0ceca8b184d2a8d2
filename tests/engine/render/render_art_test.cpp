// The generated art and the particle runner: textures are deterministic per name with the counts the game
// relies on, every catalogue sprite resolves to a real picture, particles follow rate, bursts and lifetime.
#include <gtest/gtest.h>

#include <utility>

#include "engine/render/generated_textures.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/texture_store.h"
#include "engine/scene/scene_manager_impl.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using Counts = engine::GeneratedTextureCounts;

TEST(GeneratedTextures, EachNameGivesItsOwnPictureTheSameEveryTime) {
    const struct {
        const char* family;
        int count;
        bool opaque;
    } families[] = {{"planet/tex/", Counts::kSurfaces, true},
                    {"planet/grey/", Counts::kGrey, true},
                    {"planet/mask/", Counts::kMasks, true},
                    {"planet/trees/", Counts::kTrees, false}};
    for (const auto& f : families) {
        SCOPED_TRACE(f.family);
        const std::string first = std::string(f.family) + "0";
        // Numbers run from 0 to count - 1, so this is the highest valid name; the name made from
        // count itself must be refused further down.
        const std::string last = std::string(f.family) + std::to_string(f.count - 1);
        const auto a = engine::GenerateTexture(first);
        const auto again = engine::GenerateTexture(first);
        const auto b = engine::GenerateTexture(last);
        ASSERT_TRUE(a && again && b);
        EXPECT_EQ(a->width, 2 * a->height);  // wraps the sphere: twice as wide as high
        EXPECT_EQ(a->pixels, again->pixels);
        EXPECT_NE(a->pixels, b->pixels);
        EXPECT_FALSE(engine::GenerateTexture(std::string(f.family) + std::to_string(f.count)));
        bool all_opaque = true;
        // Pixels take four bytes each with alpha last, so the walk starts at 3. For the trees the
        // result must be false, which means at least one pixel has to let the ground show through.
        for (size_t i = 3; i < a->pixels.size(); i += 4) {
            all_opaque = all_opaque && a->pixels[i] == 255;
        }
        EXPECT_EQ(all_opaque, f.opaque);
    }
    EXPECT_GE(Counts::kSurfaces, 12);
    EXPECT_GE(Counts::kGrey, 8);
    EXPECT_GE(Counts::kMasks, 6);
    // These are a missing number, a negative one, one with a trailing letter, an unknown family
    // and an unknown background. The number has to be read strictly for the second and third to
    // fail.
    for (const char* bad : {"planet/tex/", "planet/tex/-1", "planet/tex/1x", "planet/other/1", "bg/other"}) {
        EXPECT_FALSE(engine::GenerateTexture(bad)) << bad;
    }
    const auto stars = engine::GenerateTexture("bg/stars");
    ASSERT_TRUE(stars);
    EXPECT_GT(stars->height, stars->width);  // portrait
}

// The loading screen's ringed planet: a square picture, the same every time, clear around the planet and
// its ring so the stars behind show, the planet opaque, the ring reaching out on both sides.
TEST(GeneratedTextures, TheLoadingPictureIsARingedPlanetOnAClearSquare) {
    ASSERT_TRUE(engine::IsGeneratedTextureName("art/loading"));
    const auto art = engine::GenerateTexture("art/loading");
    const auto again = engine::GenerateTexture("art/loading");
    ASSERT_TRUE(art && again);
    EXPECT_EQ(art->pixels, again->pixels);
    ASSERT_EQ(art->width, art->height);
    const int n = art->width;
    const auto alpha = [&](int x, int y) { return art->At(x, y)[3]; };
    // The four corners and a point just below the middle of the top edge, all outside both planet
    // and ring.
    const std::pair<int, int> clear[] = {{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}, {n / 2, 2}};
    for (const auto& [x, y] : clear) {
        EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(alpha(n / 2, n / 2), 255) << "the planet";
    // Along the middle row, beyond the planet on both sides, the ring shows.
    int left = 0;
    int right = 0;
    // Counts over the outer quarter on each side, 128 columns if n were 512. The left is read n /
    // 16 past the middle row and the right n / 16 before it, points opposite each other through
    // the centre, as suits a slanted ring. An alpha above 64 leaves out faint edges.
    for (int x = 0; x < n / 8 * 2; ++x) {
        left += alpha(x, n / 2 + n / 16) > 64 ? 1 : 0;
        right += alpha(n - 1 - x, n / 2 - n / 16) > 64 ? 1 : 0;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST(SpriteCatalogParse, BrokenEntriesAreNamedInTheError) {
    // The cases go from text that is no JSON, through a missing list, to single bad entries. The
    // last one holds bytes that are not valid UTF-8, so an emoji that is present but unreadable
    // must fail like an empty one.
    const struct {
        const char* json;
        const char* error_part;
    } cases[] = {{"not json", "not JSON"},
                 {R"({"other": {}})", "no \"sprites\""},
                 {R"({"sprites": {"a": 3}})", "\"a\" is not an object"},
                 {R"({"sprites": {"b": {"size": 3}}})", "\"b\" names neither"},
                 {R"({"sprites": {"c": {"emoji": ""}}})", "\"c\" has an empty"},
                 {"{\"sprites\": {\"d\": {\"emoji\": \"\xED\xA0\x80\"}}}", "\"d\" has an empty or broken"}};
    for (const auto& c : cases) {
        // A new catalogue and error string for each case, so that a message left by one case
        // cannot satisfy the next.
        engine::SpriteCatalog catalog;
        std::string error;
        EXPECT_FALSE(catalog.Parse(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    }
}

TEST_F(RenderTest, EveryCatalogueSpriteIsARealPicture) {
    engine::SpriteCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.Load(std::string(STARHOLD_ASSETS_DIR) + "/sprites/catalog.json", error)) << error;
    engine::LogOnce log;
    // The font comes from a system path and not from the assets folder, so the result depends on
    // the machine as well as on the catalogue.
    engine::TextureStore store(catalog, STARHOLD_ASSETS_DIR, {},
                               "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", log);
    const std::vector<std::string> names = catalog.Names();
    // Without a lower limit an empty catalogue would pass, as the loop below would check nothing.
    EXPECT_GE(names.size(), 100U);
    for (const std::string& name : names) {
        const engine::TextureRegion& texture = store.Get(name);
        EXPECT_FALSE(texture.placeholder) << name;
        EXPECT_GE(texture.width, 16) << name;
    }
    // For the numbered families only one high number is looked up, such as icon/civ/29; gaps below
    // it would not be noticed here.
    for (const char* needed :
         {"icon/gold", "icon/map", "icon/lock", "icon/shop", "icon/boost", "icon/storage", "icon/currency/4",
          "icon/building/9", "icon/unit/6", "icon/civ/29", "ui/panel", "ui/button", "line/dash", "line/solid",
          "line/arrow"}) {
        EXPECT_NE(catalog.Find(needed), nullptr) << needed;
    }
}

// One emitter in an otherwise empty scene, stepped by hand so that time is exact. The scene owns
// the emitter and emitter_ only points to it.
class ParticleTest : public ::testing::Test {
  protected:
    ParticleTest() {
        // The scene has to be registered and loaded before Root() can take the emitter's node.
        scenes_.RegisterScene(0, [](platform::Node&) {});
        scenes_.LoadSceneNow(0);
        emitter_ = &scenes_.Root().AddChild("Fx").AddComponent<platform::ParticleEmitter>();
        emitter_->emission_rate = 20.0F;
        emitter_->lifetime = 1.0F;
    }
    void Run(float seconds, float step = 0.05F) {
        // The small margin absorbs rounding in the summed steps. Without it, half a second in
        // steps of 0.05 could end just short of 0.5 and run an eleventh step.
        for (float t = 0.0F; t < seconds - 1e-4F; t += step) {
            particles_.Step({emitter_}, step);
        }
    }
    size_t Count() const { return particles_.Of(*emitter_).size(); }

    engine::SceneManagerImpl scenes_;
    platform::ParticleEmitter* emitter_ = nullptr;
    engine::ParticleSystem particles_;
};

TEST_F(ParticleTest, RateBurstsLifetimeAndTheCapDecideHowManyAreAlive) {
    Run(0.5F);
    EXPECT_NEAR(static_cast<double>(Count()), 10.0, 1.0);  // 20 per second for half a second
    Run(2.0F);
    // Lifetimes are 0.8 to 1 s: the count settles between 16 and 20.
    EXPECT_GE(Count(), 15U);
    EXPECT_LE(Count(), 21U);
    // Stopping ends only the steady flow. Running 1.05 seconds outlasts the longest lifetime of 1
    // second, so everything already out must be gone.
    emitter_->playing = false;
    Run(1.05F);
    EXPECT_EQ(Count(), 0U);
    // The emitter is still stopped, so this also shows that bursts do not need playing. Emit
    // leaves the burst waiting and the next Step turns it into particles, which brings
    // pending_bursts back to 0.
    emitter_->Emit(7);
    Run(0.05F);
    EXPECT_EQ(Count(), 7U);
    EXPECT_EQ(emitter_->pending_bursts, 0);
    // The seven from the burst before are still alive, so only three of the fifty fit under the
    // cap of ten.
    emitter_->max_particles = 10;
    emitter_->Emit(50);
    Run(0.05F);
    EXPECT_EQ(Count(), 10U);
}

TEST_F(ParticleTest, ParticlesDriftOutAndEndWithTheirEmitter) {
    emitter_->emission_rate = 0.0F;
    emitter_->start_speed = 2.0F;
    emitter_->Emit(20);
    // Half a second is shorter than the least lifetime of 0.8 seconds, so the burst is still alive
    // when the loop looks at it.
    Run(0.5F);
    for (const engine::Particle& p : particles_.Of(*emitter_)) {
        EXPECT_GT(glm::length(p.position), 0.5F);  // at least 0.6 x 2 units/s for 0.45 s out
    }
    particles_.Step({}, 0.05F);  // the emitter is gone (not live this frame)
    EXPECT_EQ(particles_.EmitterCount(), 0U);
}

}  // namespace
}  // namespace render_test
