// Cost of the profile's text form and of a whole save: tree to text, text to tree (against RapidJSON's DOM
// parse alone), and the profile store's save into the SQLite store (against a plain write + fsync).
//
// Run: ./save_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// The store lives in $STARHOLD_BENCH_DIR (default: the system temp folder); put it on the disk you care
// about.
#include <fcntl.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/json/rapidjson_codec.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "game/save/player.h"
#include "game/save/profile_text.h"
#include "game/save/text_escaping.h"
#include "game/time/time_client.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;
using namespace starhold;
using namespace starhold::GameSaveData;

// Main planets take ids 0 to 4 and colonies start at 5, so this is also the first colony id and
// the lowest transport target.
constexpr int kMainPlanets = 5;
constexpr int kColonies = 120;       // a late-game map: about 31 KB of text
constexpr int kLargeColonies = 260;  // a map twice as full: about 60 KB of text
constexpr int kNebulas = 6;
constexpr int kDefenceKinds = 6;
constexpr int kCivilizations = 30;
constexpr int kTransportSlots = 8;
constexpr int kAsteroidSlots = 5;

// Deterministic spread of values so the text has realistic digits.
class Spread {
  public:
    // Returns 0 to below - 1; below must be positive, as zero would divide by zero. The state
    // wraps modulo 2^64, which is well defined for unsigned numbers. The low bits of such a
    // generator repeat quickly, so the shift drops 33 of them, and the 31 bits left fit an int.
    int Next(int below) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state_ >> 33U) % static_cast<uint64_t>(below));
    }

  private:
    // A fixed seed starts each profile on the same sequence. Adding, removing or moving a Next
    // call changes the values drawn after it, and with them the text size.
    uint64_t state_ = 42;
};

// A late-game profile: five main planets with their barracks, 120 colonies (some renamed), six nebulas,
// every civilization, full transport and asteroid slots and a dozen achievements.
std::unique_ptr<AllData> FullProfile(int colonies = kColonies) {
    Spread spread;
    // A fixed moment instead of the clock keeps the times in the text from varying between runs.
    const DateTime now = DateTime::FromCivil(2026, 12, 23, 1, 38, 30);
    // Draws whole seconds below the limit plus 0 to 999 milliseconds, so ago(5) lies between 0 and
    // 4.999 seconds before now.
    const auto ago = [&](int max_seconds) {
        return now - TimeSpan::FromSeconds(spread.Next(max_seconds) + 0.001 * spread.Next(1000));
    };
    auto data = std::make_unique<AllData>();
    data->gameplay.SetTime(TimeSpan::FromSeconds(1234567.25));
    data->cur_g = 1840;
    data->got_g_free = 90;
    data->got_g = 5200;
    data->level = 31;
    data->elements = std::vector<int>{120, 45, 300, 8};
    data->extender.emplace();
    data->extender->permanent = 1;
    data->boost.emplace();
    data->boost->id = 3;
    data->boost->end.SetTime(now + TimeSpan::FromHours(3));
    data->app_rated = 3;
    data->rated_ver = 40;
    data->firstBld = 1;
    data->valid = 1;
    data->last_version = "1.4.2";

    // The lists are absent until emplace creates them, so this has to come before the first
    // push_back.
    data->mothers.emplace();
    data->planets.emplace();
    for (int id = 0; id < kMainPlanets; ++id) {
        MotherData mother(id);
        mother.s_update.SetTime(ago(5));
        // The LL suffix makes the product 64-bit: for id 4 the storage starts at 5,000,000,000,
        // beyond a 32-bit int.
        mother.storage = 1000000000LL * (id + 1) + spread.Next(1000000);
        mother.score = 98765432100LL * (id + 1) + spread.Next(1000000);
        mother.max_bld = 9;
        mother.expedition = Expedition(ago(7200), spread.Next(360));
        mother.exp_price = 2500000LL * (id + 1);
        // Gives 0, 1, 0, 1, 0 over the five ids, so both values occur in the text.
        mother.upgrading = id % 2;
        mother.cur_upgr = 20 + id;
        mother.up_start.SetTime(ago(3600));
        mother.summoning = spread.Next(500);
        mother.sum_start.SetTime(ago(600));
        data->mothers->push_back(mother);

        PlanetData planet(id);
        planet.owner = -1;
        planet.units = 5000 + spread.Next(20000);
        planet.unit_level = 20 + id;
        planet.unit_id = 1000 + spread.Next(7);
        planet.update.SetTime(ago(2));
        planet.protein = spread.Next(100000);
        // Fills the entries the constructor made; the colonies below set their number of entries
        // first.
        for (int& count : planet.buildings) {
            count = spread.Next(100);
        }
        for (int& option : planet.terras) {
            // Values run from -1 to 4, so negative numbers are written and read too.
            option = spread.Next(6) - 1;
        }
        data->planets->push_back(planet);
    }
    // Ids go on without a gap, 5 to 124 for 120 colonies, so a planet's index in the list equals
    // its id.
    for (int id = kMainPlanets; id < kMainPlanets + colonies; ++id) {
        PlanetData colony(id);
        // About one colony in three gets a civilization from 0 to 29 and the rest get -1. The
        // second draw happens only in the first case, so the branch taken also shifts the values
        // that follow.
        colony.owner = spread.Next(3) == 0 ? spread.Next(kCivilizations) : -1;
        colony.units = spread.Next(3000);
        colony.unit_level = spread.Next(35);
        // A colony with owner -1 gets a unit id from 1000 to 1006. Otherwise the id is drawn on
        // its own from 0 to 29 and need not match the owner, unlike in the nebulas below.
        colony.unit_id = colony.owner < 0 ? 1000 + spread.Next(7) : spread.Next(kCivilizations);
        colony.update.SetTime(ago(3));
        colony.rebels = spread.Next(50);
        colony.protein = spread.Next(1000);
        // The loop only writes entries that exist, so the six are created first.
        colony.buildings.assign(kDefenceKinds, 0);
        for (int& count : colony.buildings) {
            count = spread.Next(4);
        }
        for (int& option : colony.terras) {
            option = spread.Next(6) - 1;
        }
        colony.capture_prize = spread.Next(2);
        // With 120 colonies this picks the eight ids 15, 30 and so on up to 120; with 260 it picks
        // seventeen, up to 255.
        if (id % 15 == 0) {
            // The two escapes are the UTF-8 bytes of the degree sign, which puts non-ASCII text
            // through the escaping. The number is appended separately because a digit directly
            // after \xB0 in the literal would be read as part of the escape.
            colony.renamed = MyTools::EncodeNonAsciiCharacters("Colonie n\xC2\xB0" + std::to_string(id));
        }
        data->planets->push_back(colony);
    }
    data->nebulas.emplace();
    for (int i = 0; i < kNebulas; ++i) {
        // Nebula ids 1000 to 1005 stay clear of the colonies' as long as there are at most 995
        // colonies.
        PlanetData nebula(1000 + i);
        nebula.owner = spread.Next(kCivilizations);
        nebula.units = spread.Next(10000);
        nebula.unit_level = spread.Next(35);
        nebula.unit_id = nebula.owner;
        nebula.update.SetTime(ago(30));
        nebula.buildings.assign(kDefenceKinds, 0);
        data->nebulas->push_back(nebula);
    }
    data->civilizations.emplace();
    for (int i = 0; i < kCivilizations; ++i) {
        data->civilizations->emplace_back(i, spread.Next(3) == 0 ? 1 : 0);
    }
    // All eight slots are created at once and the first five filled; the other three keep their
    // default values. The checked at() would throw if the loop ran past the slots.
    data->transports.emplace(kTransportSlots);
    for (int slot = 0; slot < 5; ++slot) {
        TransportData& ship = data->transports->at(static_cast<size_t>(slot));
        ship.id = slot;
        ship.owner = -1;
        ship.units = spread.Next(2000);
        ship.unit_level = spread.Next(35);
        ship.unit_id = 1000 + spread.Next(7);
        ship.start.SetTime(ago(60));
        ship.from_id = spread.Next(kMainPlanets);
        // The target is one of this profile's colonies, so the range follows the colonies
        // argument.
        ship.to_id = kMainPlanets + spread.Next(colonies);
        // Quarters are exact in binary and give short decimals, while the divisions by 97 and 89
        // below mostly give long fractions: 1000 / 97 is 10.309... Both kinds of number get
        // formatted and parsed.
        ship.warp = 0.25F * static_cast<float>(spread.Next(4));
        ship.x = static_cast<float>(spread.Next(20000)) / 97.0F;
        ship.y = -static_cast<float>(spread.Next(20000)) / 89.0F;
    }
    // Here two of the five slots are filled.
    data->asteroids.emplace(kAsteroidSlots);
    for (int slot = 0; slot < 2; ++slot) {
        AsteroidData& asteroid = data->asteroids->at(static_cast<size_t>(slot));
        asteroid.id = slot;
        asteroid.units = spread.Next(500);
        asteroid.start.SetTime(ago(20));
        asteroid.to_id = kMainPlanets + spread.Next(colonies);
        asteroid.x = static_cast<float>(spread.Next(20000)) / 97.0F;
        asteroid.y = static_cast<float>(spread.Next(20000)) / 89.0F;
    }
    data->achivs = std::vector<std::string>{"Planet1",     "Planet2",        "Planet3",        "Planet4",
                                            "FirstColony", "FirstTerraform", "Colonies10",     "Colonies50",
                                            "Barracks10",  "Barracks20",     "MainTerraform1", "Battles100"};
    return data;
}

// One codec, made on first use, serves the text cache and the benchmarks, so its construction
// falls on the first call only.
engine::RapidJsonCodec& Codec() {
    static engine::RapidJsonCodec codec;
    return codec;
}

// Builds the text once per colony count and then returns the kept copy. try_emplace adds an empty
// string and tells whether the key was new, so just the first call fills it. References into a
// std::map survive later insertions, so a caller may hold the result while other sizes are added.
// The map has no lock, so call this from one thread.
const std::string& FullProfileText(int colonies = kColonies) {
    static std::map<int, std::string> texts;
    auto [it, inserted] = texts.try_emplace(colonies);
    if (inserted) {
        it->second = ProfileToText(*FullProfile(colonies), Codec());
    }
    return it->second;
}

// Two sizes show whether the cost grows in line with the text.
void TextSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(kColonies)->Arg(kLargeColonies);
}

void BM_TreeToText(benchmark::State& state) {
    // The tree is built once, outside the timing; each iteration then allocates, fills and frees a
    // new string.
    const std::unique_ptr<AllData> data = FullProfile(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = ProfileToText(*data, Codec());
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
    // The tree does not change between iterations, so the last length holds for all of them.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TreeToText)->Apply(TextSizes)->Unit(benchmark::kMicrosecond);

void BM_TextToTree(benchmark::State& state) {
    const std::string& text = FullProfileText(static_cast<int>(state.range(0)));
    state.counters["text_bytes"] = static_cast<double>(text.size());
    for (auto _ : state) {
        // The result lives inside the loop, so freeing it is part of the measured time.
        ProfileReadResult read = ProfileFromText(text, Codec());
        // A null tree means the text was refused. SkipWithError does not leave the loop by itself,
        // hence the break.
        if (read.data == nullptr) {
            state.SkipWithError(read.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(read.data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextToTree)->Apply(TextSizes)->Unit(benchmark::kMicrosecond);

// The floor for reading: RapidJSON building its own DOM from the same text, nothing else.
void BM_RapidJsonDomParseOnly(benchmark::State& state) {
    const std::string& text = FullProfileText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new document per iteration starts with a fresh allocator, so no memory is carried over
        // from the parse before. This form of Parse leaves the shared text unchanged.
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidJsonDomParseOnly)->Apply(TextSizes)->Unit(benchmark::kMicrosecond);

// The codec's parse alone (in place, iterative, exact numbers), without building the records.
void BM_CodecParseOnly(benchmark::State& state) {
    const std::string& text = FullProfileText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Takes the same text as BM_TextToTree, so the difference between the two is roughly the
        // cost of building the records.
        platform::JsonParseResult parsed = Codec().Parse(text);
        benchmark::DoNotOptimize(parsed.document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CodecParseOnly)->Apply(TextSizes)->Unit(benchmark::kMicrosecond);

// A folder on the disk under test: $STARHOLD_BENCH_DIR, or the system temp folder.
class BenchDir {
  public:
    // mkdtemp creates the folder and writes its chosen characters over the X's, so the pattern
    // must be a writable string of our own. If it fails, path_ stays empty.
    BenchDir() {
        const char* base = std::getenv("STARHOLD_BENCH_DIR");
        std::string pattern =
            (base != nullptr ? fs::path(base) : fs::temp_directory_path()) / "save-bench-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    // The error_code form reports a failed removal without throwing, since an exception leaving a
    // destructor would end the process.
    ~BenchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// The game's save path: Player::SaveCurrentData (play time, text, SetString under the id, Flush).
void BM_FullSaveToSqliteStore(benchmark::State& state) {
    // Declared before the store, so the store is destroyed first and the folder is removed after
    // it.
    BenchDir dir;
    engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(dir.Path()));
    // Without an open file the times would say nothing about the cost of reaching the disk.
    if (!store.IsPersistent()) {
        state.SkipWithError("the SQLite store could not open its file");
        return;
    }
    // The services are process-wide, while the engine and store here are locals. The snapshot is
    // put back at the end so that nothing later reaches them after they are gone.
    const platform::Services saved = platform::Current();
    engine::Engine engine;  // every other service, as the game has them
    // The engine is given the store's address, so the store has to be declared first and outlive
    // it.
    engine.SetPreferences(&store);
    engine.SetJson(&Codec());
    // The library may call this function several times while it settles on an iteration count, so
    // each call starts from cleared player state.
    Player::ResetStatics();
    store.SetString("cur_user", "default_user_id");
    // Game time and the last play-time update start at the same moment the profile was built for,
    // so no time has passed before the first save.
    TimeClient::recent_date = DateTime::FromCivil(2026, 12, 23, 1, 38, 30);
    Player::play_time_updated = TimeClient::recent_date;
    Player::SetGameData(FullProfile());
    for (auto _ : state) {
        // Every save carries a change, as real ones do.
        ++Player::GameData()->cur_g;
        // Time is moved by hand, half a second per save: 1000 saves add 500 seconds of game time,
        // however long they really take.
        TimeClient::recent_date = TimeClient::recent_date + TimeSpan::FromSeconds(0.5);
        Player::SaveCurrentData();
    }
    // Asked once after the loop, outside the timing. There is no early return, because the cleanup
    // below has to run after a failure too.
    if (!Player::IsDataSaved()) {
        state.SkipWithError("the save did not reach the store");
    }
    // The player state is cleared while the store and engine still exist, and then the earlier
    // services return.
    Player::ResetStatics();
    platform::Install(saved);
}
// Waiting for the disk uses little CPU time, so wall time is the honest measure of a save.
BENCHMARK(BM_FullSaveToSqliteStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The store's part of a save: SetString of the finished text under the id, then Flush.
void BM_StoreSetStringAndFlush(benchmark::State& state) {
    BenchDir dir;
    engine::SqlitePreferenceStore store(engine::SqlitePreferenceStore::FileIn(dir.Path()));
    if (!store.IsPersistent()) {
        state.SkipWithError("the SQLite store could not open its file");
        return;
    }
    // A copy, because the loop edits it and the cached text is shared with other benchmarks.
    std::string text = FullProfileText();
    size_t round = 0;
    for (auto _ : state) {
        // The last character is the closing brace and the one before it a digit. Cycling that
        // digit through 0 to 9 makes two saves in a row differ while the length and the JSON stay
        // valid.
        text[text.size() - 2] = static_cast<char>('0' + round++ % 10);  // "playtime_fixed" changes each save
        store.SetString("default_user_id", text);
        if (!store.Flush()) {
            state.SkipWithError("Flush failed");
            break;
        }
    }
}
BENCHMARK(BM_StoreSetStringAndFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor for saving: the same bytes written over a plain file and made durable with fsync.
void BM_PlainWriteAndFsync(benchmark::State& state) {
    BenchDir dir;
    const std::string& text = FullProfileText();
    const std::string path = (dir.Path() / "profile.json").string();
    // Opened once before the loop, so creating the file is not timed.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        state.SkipWithError("could not create the file");
        return;
    }
    for (auto _ : state) {
        // Each pass writes from offset 0, so the file stops growing after the first one. A short
        // write counts as a failure, and fsync runs only after a complete write.
        if (pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) || fsync(fd) != 0) {
            state.SkipWithError("write or fsync failed");
            break;
        }
    }
    // A failure breaks out of the loop instead of returning, so the descriptor is closed in that
    // case too.
    close(fd);
}
BENCHMARK(BM_PlainWriteAndFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
