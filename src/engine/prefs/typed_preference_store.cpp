// Typed preference calls over a store's raw values.
#include "engine/prefs/typed_preference_store.h"

namespace engine {

namespace {

// The value when it is there and of type T; otherwise the caller's default.
template <class T, class Default>
T ValueOr(const PrefValue* value, const Default& default_value) {
    // A missing key arrives as a null pointer and a value of another type makes get_if return
    // null, so both end in the caller's default and cannot be told apart. After SetFloat("a",
    // 2.0F), GetInt("a", 5) returns 5, not 2.
    const T* typed = value == nullptr ? nullptr : std::get_if<T>(value);
    // The explicit T(...) is required for strings, because a string_view does not convert to
    // std::string by itself.
    return typed == nullptr ? T(default_value) : *typed;
}

}  // namespace

int TypedPreferenceStore::GetInt(std::string_view key, int default_value) {
    return ValueOr<int>(FindValue(key), default_value);
}

float TypedPreferenceStore::GetFloat(std::string_view key, float default_value) {
    return ValueOr<float>(FindValue(key), default_value);
}

std::string TypedPreferenceStore::GetString(std::string_view key, std::string_view default_value) {
    return ValueOr<std::string>(FindValue(key), default_value);
}

void TypedPreferenceStore::SetInt(std::string_view key, int value) {
    StoreValue(key, value);
}

void TypedPreferenceStore::SetFloat(std::string_view key, float value) {
    StoreValue(key, value);
}

void TypedPreferenceStore::SetString(std::string_view key, std::string_view value) {
    // An owned string is stored, so the caller's buffer may go away after the call.
    StoreValue(key, std::string(value));
}

bool TypedPreferenceStore::HasKey(std::string_view key) {
    // The type is not looked at, so true here does not promise that a given typed read finds its
    // value.
    return FindValue(key) != nullptr;
}

void TypedPreferenceStore::DeleteKey(std::string_view key) {
    EraseValue(key);
}

void TypedPreferenceStore::DeleteAll() {
    EraseAllValues();
}

std::string TypedPreferenceStore::DescribeValue(std::string_view key) {
    const PrefValue* value = FindValue(key);
    // A missing key gives empty text.
    return value == nullptr ? std::string() : DescribePrefValue(*value);
}

}  // namespace engine
