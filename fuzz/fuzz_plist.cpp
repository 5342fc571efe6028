// Property lists: any bytes give a dictionary or null, and no number read from one is NaN or
// infinite, however the reader asks for it.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/data/Plist.h"

namespace {

void walk(const engine::PlistDict& dict, int depth);

void walkValue(const engine::PlistValue& value, int depth) {
    FUZZ_CHECK(std::isfinite(value.toFloat()));
    (void)value.toInt();
    (void)value.toBool();
    if (value.dict())
        walk(*value.dict(), depth + 1);
    if (value.array()) {
        for (const engine::PlistValue& item : value.array()->items()) walkValue(item, depth + 1);
    }
}

void walk(const engine::PlistDict& dict, int depth) {
    FUZZ_CHECK(depth < 100);
    for (const auto& entry : dict.entries()) {
        // Every way a layout reader asks for a key.
        FUZZ_CHECK(std::isfinite(engine::plistToFloat(dict.valueForKey(entry.first))));
        (void)engine::plistToInt(dict.valueForKey(entry.first));
        (void)dict.dictForKey(entry.first);
        (void)dict.arrayForKey(entry.first);
        FUZZ_CHECK(dict.find(entry.first) != nullptr);
        walkValue(entry.second, depth);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    if (auto dict = engine::parsePlistDictionary(xml, "fuzz.plist"))
        walk(*dict, 0);
    return 0;
}
