// Prints the profile, or one value of it picked by a JSON pointer, for scenario scripts.
#include "app/profile_command.h"

#include <string>

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "game/save/player.h"

namespace app {

namespace {

// Parses the stored profile afresh on each call and writes the value the pointer selects as
// pointer=value. AddProfileCommand sends an empty argument to the whole-profile branch, so the
// text that arrives here has a first character to look at. Errors come back as text and success as
// an empty string.
std::string ProfileValue(std::string_view pointer_text, std::ostream& out) {
    const std::string pointer_string(pointer_text);
    const rapidjson::Pointer pointer(pointer_string.c_str(), pointer_string.size());
    // RapidJSON also accepts the URI fragment form that begins with '#', so validity alone is not
    // enough: the first character must be a slash.
    if (!pointer.IsValid() || pointer_text.front() != '/') {
        return "profile needs a JSON pointer such as /mothers/0/score, not '" + pointer_string + "'";
    }
    const std::string text = starhold::Player::GetDataString();
    rapidjson::Document profile;
    profile.Parse(text.c_str(), text.size());
    if (profile.HasParseError()) {
        return "profile: the profile is not JSON";
    }
    const rapidjson::Value* value = pointer.Get(profile);
    if (value == nullptr) {
        return "profile: no value at " + pointer_string;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The writer emits JSON, so a string value keeps its quotes.
    value->Accept(writer);
    out << pointer_string << '=' << buffer.GetString() << '\n';
    return {};
}

}  // namespace

void AddProfileCommand(engine::ScriptRunner& runner) {
    runner.AddCommand("profile", [](std::string_view args, std::ostream& out) -> std::string {
        if (args.empty()) {
            out << starhold::Player::GetDataString() << '\n';
            return {};
        }
        return ProfileValue(args, out);
    });
}

}  // namespace app
