#include "dressup/DressupTables.h"

#include <climits>
#include <cstdio>

#include "engine/base/Random.h"

namespace dressup {

namespace {

// Prompts by category: a rule (odd or even, or the draw modulo 4) and its clips.
struct PromptRow {
    int modulo;            // 2: the draw's parity, 4: the draw modulo 4, 1: always
    const char* clips[4];  // by remainder; null says nothing
};

constexpr PromptRow kPrompts[] = {
    // 0, the hair style: the even draw and the odd one
    {2, {"WISH TO DO A NICE HAIR STYLE .mp3", "LET ME TRY A DOFFERENT HAIR STYLE .mp3"}},
    // 1, the necklace
    {1, {"CHOOSE SOME NICE NECKLESS FOR ME .mp3"}},
    // 2, the piece shared with the make-up table: silent half of the time
    {4,
     {"I WISH TO WEAR SOMETHING DIFFERENT TODAY .mp3", "I SHOULDN'T BE LATE FOR THE PARTY.mp3",
      nullptr, nullptr}},
    // 3, the dress
    {4,
     {"HELP ME CHOOSE A DRESS FOR THE PARTY .mp3", "HELP ME CHOOSE A DRESS .mp3",
      "LET ME TRY A SPARKLING NECKLESS.mp3", "PICK A BEAUTIFUL DFRESS FOR ME .mp3"}},
    // 4, the footwear
    {4,
     {"WOW GREAT FOOT WEAR .mp3", "PICK A NICE PAIR OF FOOT WARE .mp3",
      "CHOOSE THE MATCHING FOOR WEAR .mp3",
      "I LOVE THE CHOICE OF THE FOOT WEAR THANK YOU SO MUCH .mp3"}},
};
constexpr int kPromptCategories = sizeof kPrompts / sizeof kPrompts[0];

// By the draw modulo 10; a remainder of 3 says nothing.
constexpr const char* kCompliments[10] = {
    "GOOD 1 .mp3",
    "FANTASTIC .mp3",
    "GREAT CHOICE .mp3",
    nullptr,
    "GREAT JOB .mp3",
    "I JUST LOVED IT .mp3",
    "THAT'S BEAUTIFUL .mp3",
    "IT'S BEAUTIFUL .mp3",
    "THIS LOOKS EXCELLENT .mp3",
    "WOW THIS 1 LOOKS BEAUTIFUL .mp3",
};

// Overlay z by category; categories past the table keep 0.
constexpr int kOverlayZ[] = {1, 1, 100, 1};
constexpr int kOverlayZCategories = sizeof kOverlayZ / sizeof kOverlayZ[0];

int nonNegative(int r) {
    return r < 0 ? -(r + 1) : r;
}

}  // namespace

int freshDraw() {
    return engine::randomInt(INT_MAX);
}

const char* promptFor(int category, int r) {
    if (category < 0 || category >= kPromptCategories)
        return nullptr;
    const PromptRow& row = kPrompts[category];
    return row.clips[nonNegative(r) % row.modulo];
}

const char* complimentFor(int r) {
    return kCompliments[nonNegative(r) % 10];
}

int overlayZ(int category) {
    if (category < 0 || category >= kOverlayZCategories)
        return 0;
    return kOverlayZ[category];
}

const char* formatName(char* buffer, int size, const char* format, int a) {
    std::snprintf(buffer, static_cast<size_t>(size), format, a);
    return buffer;
}

const char* formatName(char* buffer, int size, const char* format, int a, int b) {
    std::snprintf(buffer, static_cast<size_t>(size), format, a, b);
    return buffer;
}

}  // namespace dressup
