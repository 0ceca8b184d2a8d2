// Writes the galaxy scene data: five star systems, each a main planet with its colonies and nebulas.
//
// Layout rules:
// - Main planets sit on a pentagon far enough apart that no ship reaches another system: a system's reach is
//   at most 5 + 24 (every colony owned), colonies lie at most 25 units from their main planet, so main
//   planets are more than 25 + 25 + 29 = 79 units apart.
// - Colony j of a system (nearest first) lies about 2 + j units from its main planet, so after j captures the
//   reach 5 + j always opens the next one.
// - Garrisons grow by `kUnitsInc` per colony from `kStartUnits`, each system starting `kUnitsNextPlanetInc`
//   higher; owners are the civilizations in order, four colonies each, titled after the first word of the
//   civilization's name.
//
// Usage: starhold-galaxy-gen OUTPUT.json   (the committed file is assets/scene/galaxy.json)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/map/civilization.h"

namespace {

constexpr int kSystems = 5;
constexpr int kColoniesPerSystem = 24;
constexpr int kColoniesPerCivilization = 4;
constexpr int kNebulas = 6;
constexpr int kStartUnits = 5;
constexpr int kUnitsInc = 1;
constexpr float kUnitsNextPlanetInc = 8.0F;
constexpr double kSystemRadius = 75.0;  // distance of each main planet from the centre
constexpr double kNearestColony = 2.0;
constexpr double kColonyStep = 1.0;  // extra distance per colony
constexpr int kMoonTextures = 8;
constexpr int kMasks = 6;
constexpr int kSurfaceTextures = 12;
constexpr double kPi = 3.14159265358979323846;
constexpr double kGoldenAngle = 2.39996322972865332;  // radians
// Main planets' starting barracks level: one below the ladder row that builds their barracks.
constexpr int kMainMinUpgrade[kSystems] = {-1, 2, 5, 8, 11};
// Each system's default planet colour (tint of its planets).
constexpr float kSystemColors[kSystems][3] = {{0.55F, 0.80F, 1.00F},
                                              {1.00F, 0.72F, 0.45F},
                                              {0.60F, 1.00F, 0.65F},
                                              {0.95F, 0.60F, 0.95F},
                                              {1.00F, 0.92F, 0.55F}};

// A small deterministic generator (the same numbers on every platform and compiler).
class Lcg {
  public:
    explicit Lcg(uint64_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state_ >> 33);
    }
    double Unit() { return static_cast<double>(Next()) / 2147483648.0; }  // [0, 1)
    int Below(int bound) { return static_cast<int>(Next() % static_cast<uint32_t>(bound)); }

  private:
    uint64_t state_;
};

std::string FirstWord(std::string_view name) {
    const size_t space = name.find(' ');
    return std::string(space == std::string_view::npos ? name : name.substr(0, space));
}

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    return out == "-0.00" ? "0.00" : out;
}

struct Point {
    double x = 0.0;
    double z = 0.0;
};

Point MainPosition(int system) {
    const double angle = kPi / 2.0 + 2.0 * kPi * system / kSystems;
    return {kSystemRadius * std::cos(angle), kSystemRadius * std::sin(angle)};
}

std::string Position(Point p) {
    return "[" + Fixed(p.x) + ", " + Fixed(p.z) + "]";
}

std::string Generate() {
    Lcg random(20261223);
    const auto& names = starhold::CivilizationNames();
    std::ostringstream out;
    out << "{\n  \"format\": 1,\n";
    out << "  \"generator\": \"tools/galaxy/galaxy_gen.cpp\",\n";
    out << "  \"start_units\": " << kStartUnits << ",\n  \"units_inc\": " << kUnitsInc
        << ",\n  \"units_next_planet_inc\": " << Fixed(kUnitsNextPlanetInc) << ",\n";
    out << "  \"system_colors\": [";
    for (int s = 0; s < kSystems; ++s) {
        out << (s == 0 ? "" : ", ") << "[" << Fixed(kSystemColors[s][0]) << ", " << Fixed(kSystemColors[s][1])
            << ", " << Fixed(kSystemColors[s][2]) << ", 1.00]";
    }
    out << "],\n";

    out << "  \"main_planets\": [\n";
    for (int s = 0; s < kSystems; ++s) {
        const int civ = s * (kColoniesPerSystem / kColoniesPerCivilization);
        out << "    {\"title\": \"Planet0" << s << "\", \"position\": " << Position(MainPosition(s))
            << ", \"scale\": 3.00, \"units_minUpgrade\": " << kMainMinUpgrade[s]
            << ", \"ownerDefault\": " << civ
            << ", \"unitsMax_default\": 0, \"unitLevel_default\": 0, \"unitId_default\": 1000"
            << ", \"mask\": " << s % kMasks << ", \"tex1\": " << (2 * s) % kSurfaceTextures
            << ", \"tex2\": " << (2 * s + 1) % kSurfaceTextures << "}" << (s + 1 < kSystems ? "," : "")
            << "\n";
    }
    out << "  ],\n";

    out << "  \"colonies\": [\n";
    int civ = 0;
    int counter = 0;
    double start = kStartUnits;
    for (int s = 0; s < kSystems; ++s) {
        const Point main = MainPosition(s);
        int units = static_cast<int>(start);
        const double turn = random.Unit() * 2.0 * kPi;
        for (int j = 0; j < kColoniesPerSystem; ++j) {
            const double distance = kNearestColony + kColonyStep * j + (random.Unit() - 0.5) * 0.6;
            const double angle = turn + kGoldenAngle * j;
            const Point p{main.x + distance * std::cos(angle), main.z + distance * std::sin(angle)};
            const double scale = 0.8 + random.Unit() * 0.6;
            const int mask = random.Below(kMasks);
            const int tex1 = 1000 + random.Below(kMoonTextures);
            const int tex2 = 1000 + random.Below(kMoonTextures);
            out << "    {\"title\": \"" << FirstWord(names[static_cast<size_t>(civ)]) << counter + 1
                << "\", \"main\": " << s << ", \"position\": " << Position(p)
                << ", \"scale\": " << Fixed(scale) << ", \"unitsMax_default\": " << units
                << ", \"ownerDefault\": " << civ << ", \"unitLevel_default\": " << civ
                << ", \"unitId_default\": " << civ << ", \"mask\": " << mask << ", \"tex1\": " << tex1
                << ", \"tex2\": " << tex2 << "}"
                << (s + 1 < kSystems || j + 1 < kColoniesPerSystem ? "," : "") << "\n";
            units += kUnitsInc;
            if (++counter == kColoniesPerCivilization) {
                counter = 0;
                ++civ;
            }
        }
        start += kUnitsNextPlanetInc;
    }
    out << "  ],\n";

    out << "  \"nebulas\": [\n";
    for (int n = 0; n < kNebulas; ++n) {
        const int s = n % kSystems;
        const Point main = MainPosition(s);
        // Opposite the nearest colonies, a few units out; the sixth sits on the other side of system 0.
        const double angle = (n < kSystems ? 0.25 : 1.25) * kPi + 2.0 * kPi * s / kSystems;
        const Point p{main.x + 4.5 * std::cos(angle), main.z + 4.5 * std::sin(angle)};
        const int owner = s * (kColoniesPerSystem / kColoniesPerCivilization);
        out << "    {\"main\": " << s << ", \"position\": " << Position(p) << ", \"scale\": 2.00"
            << ", \"unitsMax_default\": " << static_cast<int>(kStartUnits + s * kUnitsNextPlanetInc) * 4
            << ", \"ownerDefault\": " << owner << ", \"unitLevel_default\": " << owner
            << ", \"unitId_default\": " << owner << "}" << (n + 1 < kNebulas ? "," : "") << "\n";
    }
    out << "  ],\n";
    out << "  \"rockets\": 5\n}\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: starhold-galaxy-gen OUTPUT.json\n";
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << Generate();
    if (!file) {
        std::cerr << "starhold-galaxy-gen: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
