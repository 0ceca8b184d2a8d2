// Profile text through the installed JSON codec and the record visitors.
#include "game/save/profile_text.h"

#include "platform/json.h"

#include "game/save/record_json.h"

#include "game/core/safeguards.h"

namespace starhold::GameSaveData {

// Carries a profile between its AllData tree and JSON text: writing walks the tree through
// FieldWriter, and reading parses the text, insists on an object at the root and lets FieldReader
// fill a new tree.
std::string ProfileToText(const AllData& data, platform::JsonCodec& codec) {
    const std::unique_ptr<platform::JsonWriter> out = codec.NewWriter();
    FieldWriter writer(*out);
    writer.Write(data);
    return out->TakeText();
}

ProfileReadResult ProfileFromText(std::string_view text, platform::JsonCodec& codec) {
    ProfileReadResult result;
    const platform::JsonParseResult parsed = codec.Parse(text);
    if (parsed.document == nullptr) {
        result.error = parsed.error;
        return result;
    }
    const platform::JsonValue root = parsed.document->Root();
    if (!root.IsObject()) {
        result.error = "the profile text is not a JSON object";
        return result;
    }
    // Built only after both checks, so data stays null on failure. Members that are missing or of
    // the wrong kind keep the defaults constructed here.
    result.data = std::make_unique<AllData>();
    FieldReader::Read(root, *result.data);
    return result;
}

}  // namespace starhold::GameSaveData
