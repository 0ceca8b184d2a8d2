// The store's reader over a store file held in memory, as the store runs it at open.
#include "store_image_reader.h"

#include "engine/prefs/value_checksum.h"

namespace test_support {

// Opens a copy of the image, classifies its schema, then takes the branch for that state: create
// the tables, migrate the rows, or read them and move the damaged ones aside. The reported schema
// is the state found before any of that work. An image that does not open returns the defaults,
// Unreadable with no rows.
ImageReading ReadStoreImage(std::string_view image) {
    ImageReading reading;
    engine::SqliteConnection db;
    if (db.OpenCopyOf(image) != SQLITE_OK) {
        return reading;
    }
    const engine::SchemaCheck schema = engine::InspectMainSchema(db);
    reading.schema = schema.state;
    engine::ValueRows rows;
    switch (schema.state) {
        case engine::SchemaState::Missing:
        case engine::SchemaState::Interrupted:
            db.Exec("BEGIN");
            engine::CreateMainSchema(db);
            db.Exec("COMMIT");
            break;
        case engine::SchemaState::Version1:
            db.Exec("BEGIN");
            engine::MigrateMainFromVersion1(db, &rows, 0);
            db.Exec("COMMIT");
            break;
        case engine::SchemaState::Current:
            rows = engine::ReadValueRows(db.Get(), true);
            engine::MoveRowsAside(db, rows.damaged, 0);
            engine::ReadGeneration(db);
            break;
        case engine::SchemaState::Damaged:
        case engine::SchemaState::Unreadable:
            break;
    }
    // Running the checksum over each key and value makes the loop touch the bytes that were read,
    // beyond counting the rows.
    for (const auto& [key, value] : rows.values) {
        reading.values += engine::ValueChecksum(key, value) >= 0 ? 1 : 0;
    }
    reading.damaged = static_cast<int>(rows.damaged.size());
    return reading;
}

}  // namespace test_support
