// JSON text for plain records: a streaming writer of compact ASCII text and a read-only view of parsed text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Writes one JSON value as compact text (no spaces), ASCII only: characters outside ASCII in strings are
// written as \uXXXX escapes. Calls must form one well-nested value; keys only inside objects.
class JsonWriter {
  public:
    virtual ~JsonWriter() = default;
    virtual void StartObject() = 0;
    virtual void EndObject() = 0;
    virtual void StartArray() = 0;
    virtual void EndArray() = 0;
    virtual void Key(std::string_view name) = 0;
    virtual void Int64(int64_t value) = 0;
    // Written in the shortest form that reads back to the same float; NaN and infinities are written as 0.
    virtual void Float(float value) = 0;
    // Written in the shortest form from which a correctly rounding reader gets the same double; NaN and
    // infinities are written as 0.
    virtual void Double(double value) = 0;
    // The text is UTF-8; malformed UTF-8 sequences are written as U+FFFD.
    virtual void String(std::string_view value) = 0;
    virtual void Bool(bool value) = 0;
    virtual void Null() = 0;
    // The text written so far; the writer starts empty again for the next value.
    virtual std::string TakeText() = 0;
};

// Integer: a whole number that fits a signed 64-bit int. Number: any other number (fraction, exponent or
// beyond the 64-bit range). Missing: the view of a member or element that does not exist.
enum class JsonType { Missing, Null, Bool, Integer, Number, String, Array, Object };

class JsonDocument;

// A read-only view of one value inside a JsonDocument; valid while the document lives. Reading a value as
// a type it does not have gives 0, false, an empty text or a Missing view, never an error.
class JsonValue {
  public:
    JsonValue() = default;

    JsonType Type() const;
    bool IsObject() const { return Type() == JsonType::Object; }
    bool IsArray() const { return Type() == JsonType::Array; }
    bool IsString() const { return Type() == JsonType::String; }
    bool IsInteger() const { return Type() == JsonType::Integer; }
    bool IsNumber() const {
        const JsonType type = Type();
        return type == JsonType::Integer || type == JsonType::Number;
    }
    bool Exists() const { return node_ != nullptr; }

    int64_t AsInt64() const;  // Integer values only
    // Integer and Number values. Floats written by JsonWriter::Float read back exactly (as a float); doubles
    // with more than 15 significant digits may differ in their last bits, depending on the backend.
    double AsDouble() const;
    bool AsBool() const;                // Bool values only
    std::string_view AsString() const;  // may hold NUL characters written as \u0000

    // Elements of an array or members of an object; 0 for anything else.
    size_t Size() const;
    JsonValue At(size_t index) const;            // array element
    std::string_view KeyAt(size_t index) const;  // object member name
    JsonValue ValueAt(size_t index) const;       // object member value
    JsonValue Find(std::string_view key) const;  // first member of that name, or Missing

  private:
    friend class JsonDocument;
    JsonValue(const JsonDocument* document, const void* node) : document_(document), node_(node) {}

    const JsonDocument* document_ = nullptr;
    const void* node_ = nullptr;  // the backend's node; null for Missing
};

// Parsed text. Backends give each node an opaque address and answer the questions JsonValue asks; every
// question is safe for any node: a wrong kind or an index out of range gives 0, empty or a null node.
class JsonDocument {
  public:
    virtual ~JsonDocument() = default;
    JsonValue Root() const { return MakeValue(RootNode()); }

  protected:
    friend class JsonValue;
    JsonValue MakeValue(const void* node) const { return JsonValue(this, node); }

    virtual const void* RootNode() const = 0;
    virtual JsonType NodeType(const void* node) const = 0;
    virtual int64_t NodeInt64(const void* node) const = 0;
    virtual double NodeDouble(const void* node) const = 0;
    virtual bool NodeBool(const void* node) const = 0;
    virtual std::string_view NodeString(const void* node) const = 0;
    virtual size_t NodeSize(const void* node) const = 0;
    virtual const void* NodeAt(const void* node, size_t index) const = 0;
    virtual std::string_view NodeKeyAt(const void* node, size_t index) const = 0;
    virtual const void* NodeValueAt(const void* node, size_t index) const = 0;
};

struct JsonParseResult {
    std::unique_ptr<JsonDocument> document;  // null when the text is not one well-formed JSON value
    std::string error;                       // what was wrong and at which byte offset
};

// Reached through Current().json.
class JsonCodec {
  public:
    virtual ~JsonCodec() = default;
    virtual std::unique_ptr<JsonWriter> NewWriter() = 0;
    virtual JsonParseResult Parse(std::string_view text) = 0;
};

inline JsonType JsonValue::Type() const {
    return node_ == nullptr ? JsonType::Missing : document_->NodeType(node_);
}
inline int64_t JsonValue::AsInt64() const {
    return node_ == nullptr ? 0 : document_->NodeInt64(node_);
}
inline double JsonValue::AsDouble() const {
    return node_ == nullptr ? 0.0 : document_->NodeDouble(node_);
}
inline bool JsonValue::AsBool() const {
    return node_ != nullptr && document_->NodeBool(node_);
}
inline std::string_view JsonValue::AsString() const {
    return node_ == nullptr ? std::string_view{} : document_->NodeString(node_);
}
inline size_t JsonValue::Size() const {
    return node_ == nullptr ? 0 : document_->NodeSize(node_);
}
inline JsonValue JsonValue::At(size_t index) const {
    return node_ == nullptr ? JsonValue{} : JsonValue(document_, document_->NodeAt(node_, index));
}
inline std::string_view JsonValue::KeyAt(size_t index) const {
    return node_ == nullptr ? std::string_view{} : document_->NodeKeyAt(node_, index);
}
inline JsonValue JsonValue::ValueAt(size_t index) const {
    return node_ == nullptr ? JsonValue{} : JsonValue(document_, document_->NodeValueAt(node_, index));
}
inline JsonValue JsonValue::Find(std::string_view key) const {
    const size_t count = IsObject() ? Size() : 0;
    for (size_t i = 0; i < count; ++i) {
        if (document_->NodeKeyAt(node_, i) == key) {
            return JsonValue(document_, document_->NodeValueAt(node_, i));
        }
    }
    return {};
}

}  // namespace platform
