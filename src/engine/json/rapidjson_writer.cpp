// Compact ASCII JSON text: numbers in their shortest exact form, strings repaired to valid UTF-8 first.
#include "engine/json/rapidjson_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/json/utf8_repair.h"

namespace engine {

void RapidJsonWriter::Key(std::string_view name) {
    WriteText(name, true);
}

void RapidJsonWriter::String(std::string_view value) {
    WriteText(value, false);
}

void RapidJsonWriter::WriteText(std::string_view text, bool as_key) {
    std::string repaired;
    if (!IsAscii(text) && !IsValidUtf8(text)) {
        repaired = RepairUtf8(text);
        text = repaired;
    }
    const auto length = static_cast<rapidjson::SizeType>(text.size());
    if (as_key) {
        writer_.Key(text.data(), length, true);
    } else {
        writer_.String(text.data(), length, true);
    }
}

void RapidJsonWriter::Float(float value) {
    // JSON has no NaN or infinity; a zero of either sign is written "0" (the reader cannot tell -0 apart).
    if (!std::isfinite(value) || value == 0.0F) {
        RawNumber("0");
        return;
    }
    char text[64];
    const auto shortest = std::to_chars(text, text + sizeof(text), value);
    // The shortest float text is read back through a double; in rare cases (7.038531e-26) that double
    // rounds to a neighbouring float, so such values fall back to the exact double text.
    double reread = 0.0;
    std::from_chars(text, shortest.ptr, reread);
    if (static_cast<float>(reread) == value) {
        RawNumber(std::string_view(text, static_cast<size_t>(shortest.ptr - text)));
        return;
    }
    Double(static_cast<double>(value));
}

void RapidJsonWriter::Double(double value) {
    if (!std::isfinite(value) || value == 0.0) {
        RawNumber("0");
        return;
    }
    char text[64];
    const auto shortest = std::to_chars(text, text + sizeof(text), value);
    RawNumber(std::string_view(text, static_cast<size_t>(shortest.ptr - text)));
}

void RapidJsonWriter::RawNumber(std::string_view text) {
    writer_.RawValue(text.data(), text.size(), rapidjson::kNumberType);
}

std::string RapidJsonWriter::TakeText() {
    std::string text(buffer_.GetString(), buffer_.GetSize());
    buffer_.Clear();
    writer_.Reset(buffer_);
    return text;
}

}  // namespace engine
