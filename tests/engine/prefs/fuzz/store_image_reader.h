// What the store's reader makes of the bytes of a store file: its schema recognised (and created or upgraded
// where the store would), and each row read back or found damaged. Shared by the fuzzer and its corpus
// replay.
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/store_schema.h"

namespace test_support {

struct ImageReading {
    engine::SchemaState schema = engine::SchemaState::Unreadable;
    int values = 0;   // rows read back
    int damaged = 0;  // rows that did not read
};

// Never throws or crashes, whatever the bytes.
ImageReading ReadStoreImage(std::string_view image);

}  // namespace test_support
