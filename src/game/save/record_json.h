// Writes saved records as JSON and reads them back, field by field through each record's VisitFields.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace starhold::GameSaveData {

// Accepts any field; only used to recognise records (types with VisitFields).
struct AnyFieldVisitor {
    template <class T>
    void operator()(std::string_view /*name*/, T& /*field*/) {}
};

template <class T>
concept SavedRecord = requires(T& record, AnyFieldVisitor& visitor) {
    record.VisitFields(visitor);
};

// Writes every field. An absent record is written with its constructor defaults, an absent array as [],
// an absent text as "".
class FieldWriter {
  public:
    explicit FieldWriter(platform::JsonWriter& out) : out_(out) {}

    template <class T>
    void operator()(std::string_view name, const T& field) {
        out_.Key(name);
        Write(field);
    }

    void Write(int value) { out_.Int64(value); }
    void Write(int64_t value) { out_.Int64(value); }
    void Write(float value) { out_.Float(value); }
    void Write(const std::string& value) { out_.String(value); }

    template <class T>
    void Write(const std::optional<T>& value) {
        if (value) {
            Write(*value);
        } else {
            Write(T{});
        }
    }

    template <class T>
    void Write(const std::vector<T>& values) {
        out_.StartArray();
        for (const T& value : values) {
            Write(value);
        }
        out_.EndArray();
    }

    template <SavedRecord T>
    void Write(const T& record) {
        out_.StartObject();
        // VisitFields hands out references to the fields; this visitor only reads them.
        const_cast<T&>(record).VisitFields(*this);
        out_.EndObject();
    }

  private:
    platform::JsonWriter& out_;
};

// Reads the members of one JSON object into a record. Missing members keep the field's value, unknown
// members are ignored, and a member of the wrong kind (or an integer out of the field's range) keeps the
// field's value too, without a log line: damaged parts stay at their defaults and the rest still loads.
class FieldReader {
  public:
    explicit FieldReader(platform::JsonValue object) : object_(object), count_(object.Size()) {}

    template <class T>
    void operator()(std::string_view name, T& field) {
        const platform::JsonValue value = Member(name);
        if (value.Exists()) {
            Read(value, field);
        }
    }

    // Each Read returns false (and leaves the field alone) when the value is not of the field's kind.
    static bool Read(platform::JsonValue value, int& field) {
        if (!value.IsInteger()) {
            return false;
        }
        const int64_t number = value.AsInt64();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return false;
        }
        field = static_cast<int>(number);
        return true;
    }

    static bool Read(platform::JsonValue value, int64_t& field) {
        if (!value.IsInteger()) {
            return false;
        }
        field = value.AsInt64();
        return true;
    }

    static bool Read(platform::JsonValue value, float& field) {
        if (!value.IsNumber()) {
            return false;
        }
        const double number = value.AsDouble();
        if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            return false;
        }
        field = static_cast<float>(number);
        return true;
    }

    static bool Read(platform::JsonValue value, std::string& field) {
        if (!value.IsString()) {
            return false;
        }
        field.assign(value.AsString());
        return true;
    }

    template <class T>
    static bool Read(platform::JsonValue value, std::optional<T>& field) {
        T read{};
        if (!Read(value, read)) {
            return false;
        }
        field = std::move(read);
        return true;
    }

    // Elements of the wrong kind stay at the element type's defaults.
    template <class T>
    static bool Read(platform::JsonValue value, std::vector<T>& field) {
        if (!value.IsArray()) {
            return false;
        }
        const size_t count = value.Size();
        field.clear();
        field.resize(count);
        for (size_t i = 0; i < count; ++i) {
            Read(value.At(i), field[i]);
        }
        return true;
    }

    template <SavedRecord T>
    static bool Read(platform::JsonValue value, T& record) {
        if (!value.IsObject()) {
            return false;
        }
        FieldReader reader(value);
        record.VisitFields(reader);
        return true;
    }

  private:
    // Members normally come in field order, so the search starts right after the previous match.
    platform::JsonValue Member(std::string_view name) {
        for (size_t probe = 0; probe < count_; ++probe) {
            size_t index = next_ + probe;
            if (index >= count_) {
                index -= count_;
            }
            if (object_.KeyAt(index) == name) {
                next_ = index + 1;
                return object_.ValueAt(index);
            }
        }
        return {};
    }

    platform::JsonValue object_;
    size_t count_;
    size_t next_ = 0;
};

}  // namespace starhold::GameSaveData
