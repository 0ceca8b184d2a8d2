// The thirty enemy civilizations: identity and war state (kept in the profile's civilization records).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace starhold {

class Civilization {
  public:
    static constexpr int kCount = 30;
    static constexpr int kWarStart = 5;  // war value when a war begins; it counts down to peace
    static constexpr int kDestroyed = -1;

    int id = 0;  // index 0..29, also the owner value of its bases
    int level = 1;
    std::string title;
    int war = 0;  // -1 destroyed, 0 at peace, 1..5 at war

    Civilization() = default;
    Civilization(int civ_id, std::string name) : id(civ_id), level(civ_id + 1), title(std::move(name)) {}
    virtual ~Civilization() = default;
    Civilization(const Civilization&) = default;
    Civilization& operator=(const Civilization&) = default;

    bool AtWar() const { return war > 0; }

    // War state from the profile record (unchanged when the profile has none).
    virtual void LoadWar();
    // Sets the war state here and in the profile record.
    virtual void SaveWar(int state);
    virtual void StartWar() { SaveWar(kWarStart); }
    virtual void WarDec() { SaveWar(war > 0 ? war - 1 : 0); }
    virtual void SetDestroyed() { SaveWar(kDestroyed); }
    virtual void WarInc() { SaveWar(war + 1 > kWarStart ? kWarStart : war + 1); }
};

// The civilizations' names, index = id.
const std::array<std::string_view, Civilization::kCount>& CivilizationNames();

}  // namespace starhold
