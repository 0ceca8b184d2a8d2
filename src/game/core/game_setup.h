// Installs the game into the engine: its settings, its two scenes and the statics each scene owns.
#pragma once

#include <string>

namespace starhold {

struct GameSettings {
    std::string services_url = "http://127.0.0.1:8080/";  // time and content server, plain scheme
    std::string secure_services_url;  // empty: the services address with the secure scheme
    std::string version = "0.1.0";    // shown in the settings and stored with every save
};

// Registers scene 0 (the start-up gate) and scene 1 (the main game) and loads scene 0.
void InstallGame(const GameSettings& settings);

// Clears the statics that belong to a scene (its controllers); runs on every scene unload.
void ResetSceneStatics();

// The secure form of an address: "http://host:port/" becomes "https://host:port/".
std::string SecureFormOf(const std::string& url);

}  // namespace starhold
