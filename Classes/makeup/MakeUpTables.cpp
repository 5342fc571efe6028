/*
 * Looks up an overlay's drawing order by category and fills numbered picture names into the
 * caller's buffer.
 */
#include "makeup/MakeUpTables.h"

#include <cstdio>

namespace makeup {

int overlayZ(int category) {
    if (category >= 0 && category < kLookedCategories)
        return kCategoryLooks[category].overlayZ;
    return kOverlayBuildZ;
}

const char* formatName(char* buffer, int size, const char* format, int a) {
    // A name longer than size - 1 characters is cut there.
    std::snprintf(buffer, size, format, a);
    return buffer;
}

const char* formatName(char* buffer, int size, const char* format, int a, int b) {
    std::snprintf(buffer, size, format, a, b);
    return buffer;
}

}  // namespace makeup
