// The settings store file: any bytes on disk give a store (empty when the file is damaged,
// which is then set aside); what was read prints as valid JSON, and a flush and a second launch
// read back exactly the same store.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/data/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::scratch();
    fuzzsupport::writeInput(engine::SettingsStore::kFileName, data, size);
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    store.reload();
    const std::string first = store.toJson();
    FUZZ_CHECK(nlohmann::json::accept(first));
    FUZZ_CHECK(store.flush());
    store.reload();
    FUZZ_CHECK(store.toJson() == first);
    return 0;
}
