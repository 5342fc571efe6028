/*
 * Plays bone animations: an atlas text and a skeleton JSON are read into plain data, bones are
 * posed from keyed values, and each slot with an attachment is drawn as one textured quad. Reading
 * does the work that doesn't change with time, such as scaling lengths, resolving names to indices
 * and computing attachment corners. After that, setSkin picks the attachments, setAnimation and
 * update move the clock, applyPose rebuilds the bone transforms, and draw only reads them. The
 * pose keeps pointers into the skeleton data, and the data points to its atlas, so both have to
 * stay alive and in place while a node uses them.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/JsonWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
const char* const kAtlasReadError = "Error reading atlas file.";
const char* const kDefaultSkin = "default";

// The carriage return is in the set so that files with Windows line ends read the same; newlines
// are already gone when lines arrive here.
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Atlas numbers are pixels of a page picture; no GL texture is this large, so anything beyond
// it is damage.
constexpr long kMaxAtlasPixels = 1 << 16;

// "a, b" or "a, b, c, d" into ints; false when the count differs or a number is beyond a page.
bool parseInts(const std::string& text, int* out, int count) {
    int n = 0;
    size_t start = 0;
    while (n < count) {
        const size_t comma = text.find(',', start);
        const std::string part = trim(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (part.empty())
            return false;
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 10);
        // Text left after the number, as in "12px", fails the parse. A number too large for long
        // comes back from strtol as its limit, so the range check catches that too, before the
        // cast to int.
        if (*end != '\0' || v > kMaxAtlasPixels || v < -kMaxAtlasPixels)
            return false;
        out[n++] = static_cast<int>(v);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return n == count;
}

// The folder part of a file name, with its slash ("" for none).
std::string folderOf(const std::string& file) {
    // For example "hero/run.atlas" gives "hero/".
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

// ---- atlas

Atlas::~Atlas() {
    if (page_)
        page_->release();
}

// The first region of that name wins. The pointer leads into the atlas's own list, so it is valid
// as long as the atlas is.
const Atlas::Region* Atlas::findRegion(const std::string& name) const {
    for (const Region& r : regions_) {
        if (r.name == name)
            return &r;
    }
    return nullptr;
}

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& atlasFile, std::string& error) {
    FileUtils& files = FileUtils::getInstance();
    std::string text;
    if (!files.readText(files.fullPathForFilename(atlasFile), text)) {
        error = std::string(kAtlasReadError) + " " + atlasFile + ": the file cannot be read";
        return nullptr;
    }
    return createFromText(text, atlasFile, error);
}

// Reads line by line with a small state machine: a page name, the page's fields, then region names
// each followed by their fields, until a blank line starts over. Only the first page fills the
// atlas; later ones are stepped over. A malformed number in a field that is used gives null, with
// the line in the error.
std::unique_ptr<Atlas> Atlas::createFromText(const std::string& text, const std::string& atlasFile,
                                             std::string& error) {
    std::unique_ptr<Atlas> atlas(new Atlas());
    enum class State { BeforePage, PageFields, Regions } state = State::BeforePage;
    int pages = 0;
    bool skippedPage = false;
    Region* region = nullptr;
    int lineNumber = 0;
    // Returns a plain nullptr, which converts to the empty unique_ptr, so callers can report and
    // leave in one statement.
    auto fail = [&](const std::string& why) {
        error = std::string(kAtlasReadError) + " " + atlasFile + ", line " +
                std::to_string(lineNumber) + ": " + why;
        return nullptr;
    };

    size_t pos = 0;
    // The bound includes the end of the text so that a last line without a newline is still read;
    // pos then moves past the size and the loop stops.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string raw = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        const std::string line = trim(raw);
        if (line.empty()) {
            // A blank line ends a page; the next text line names another page.
            if (state != State::BeforePage)
                state = State::BeforePage;
            region = nullptr;
            continue;
        }
        const size_t colon = line.find(':');
        if (state == State::BeforePage) {
            if (colon != std::string::npos)
                return fail("a page picture name was expected");
            ++pages;
            if (pages == 1)
                atlas->pagePicture_ = line;
            else
                skippedPage = true;
            state = State::PageFields;
            continue;
        }
        // Taken from the raw line, since trimming has removed the indentation by now.
        const bool indented = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
        if (colon == std::string::npos) {
            // A region name.
            state = State::Regions;
            // With no current region, the fields that follow on a later page fall through the
            // check below and are ignored.
            if (pages > 1) {
                region = nullptr;
                continue;
            }
            // Growing the list may move the regions already in it, so the pointer is taken afresh
            // after each addition and the old one is not used again.
            atlas->regions_.emplace_back();
            region = &atlas->regions_.back();
            region->name = line;
            continue;
        }
        const std::string key = trim(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        int v[4] = {0, 0, 0, 0};
        // Page fields end at the first region name. From then on the state is Regions, so an
        // unindented "size" is a region's size and not the page's.
        if (state == State::PageFields && !indented) {
            if (pages == 1 && key == "size") {
                if (!parseInts(value, v, 2))
                    return fail("bad page size \"" + value + "\"");
                atlas->pageWidth_ = v[0];
                atlas->pageHeight_ = v[1];
            }
            // format, filter and repeat: every page is RGBA, linear and clamped here.
            continue;
        }
        if (!region)
            continue;  // a field of a region of a page left out
        if (key == "rotate") {
            // Both spellings mean a quarter turn; makeRegionAttachment allows for it when it works
            // out texture coordinates.
            region->rotate = value == "true" || value == "90";
        } else if (key == "xy") {
            if (!parseInts(value, v, 2))
                return fail("bad xy \"" + value + "\"");
            region->x = v[0];
            region->y = v[1];
        } else if (key == "size") {
            if (!parseInts(value, v, 2))
                return fail("bad size \"" + value + "\"");
            region->width = v[0];
            region->height = v[1];
        } else if (key == "bounds") {
            // Carries in one line what "xy" and "size" give in two, just as "offsets" joins
            // "offset" and "orig".
            if (!parseInts(value, v, 4))
                return fail("bad bounds \"" + value + "\"");
            region->x = v[0];
            region->y = v[1];
            region->width = v[2];
            region->height = v[3];
        } else if (key == "orig") {
            if (!parseInts(value, v, 2))
                return fail("bad orig \"" + value + "\"");
            region->originalWidth = v[0];
            region->originalHeight = v[1];
        } else if (key == "offset") {
            if (!parseInts(value, v, 2))
                return fail("bad offset \"" + value + "\"");
            region->offsetX = v[0];
            region->offsetY = v[1];
        } else if (key == "offsets") {
            if (!parseInts(value, v, 4))
                return fail("bad offsets \"" + value + "\"");
            region->offsetX = v[0];
            region->offsetY = v[1];
            region->originalWidth = v[2];
            region->originalHeight = v[3];
        }
        // index and anything newer: not needed for region attachments.
    }
    if (pages == 0) {
        error = std::string(kAtlasReadError) + " " + atlasFile + ": it names no page picture";
        return nullptr;
    }
    if (skippedPage)
        log("Atlas \"%s\" has several pages; only its first page \"%s\" is used", atlasFile.c_str(),
            atlas->pagePicture_.c_str());
    // A region without an original size was not stripped, so its original is its stored size. This
    // waits until all lines are read because the fields may come in different orders.
    for (Region& r : atlas->regions_) {
        if (r.originalWidth == 0 && r.originalHeight == 0) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
    }
    // The page name is taken relative to the folder of the atlas file.
    atlas->page_ = Director::getInstance().getTextureCache().addImage(folderOf(atlasFile) +
                                                                      atlas->pagePicture_);
    // A page that cannot be loaded does not fail the atlas: regions are still found and skeletons
    // still pose, while draw has no texture and returns.
    if (atlas->page_) {
        atlas->page_->retain();
        // The size written in the file comes first, because the region rectangles are measured in
        // its units; the texture's own size is used only when the file gives none that is
        // positive.
        if (atlas->pageWidth_ <= 0 || atlas->pageHeight_ <= 0) {
            atlas->pageWidth_ = atlas->page_->getWidth();
            atlas->pageHeight_ = atlas->page_->getHeight();
        }
    }
    return atlas;
}

// ---- skeleton data

namespace {

struct BoneData {
    std::string name;
    // Index into the bone list, -1 for a root. The reader looks a parent up among the bones
    // already read, so it is smaller than the bone's own index.
    int parent = -1;
    // The setup pose, relative to the parent. Lengths and positions have the load scale applied;
    // the rotation is in degrees.
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// Worked out once at load, so that drawing only has to transform four points.
struct RegionAttachment {
    std::string name;
    // Corners in the bone's space and texture coordinates, in Quad order: bl, br, tl, tr.
    Vec2 corners[4];
    float u[4] = {}, v[4] = {};
};

// The order of the slots is the drawing order: later ones cover earlier ones.
struct SlotData {
    std::string name;
    int bone = 0;
    // The attachment shown, by name; setSkin resolves it. Empty shows nothing.
    std::string attachment;
    unsigned char color[4] = {255, 255, 255, 255};
};

struct Skin {
    std::string name;
    // Per slot: attachment name to attachment.
    std::vector<std::unordered_map<std::string, RegionAttachment>> attachments;
};

struct Key {
    float time = 0;
    // An angle uses only a, while a translation or a scale keeps x in a and y in b.
    float a = 0, b = 0;
};

struct BoneTimeline {
    int bone = 0;
    // Each list is sorted by time, and an empty one leaves the setup value alone.
    std::vector<Key> rotate, translate, scale;
};

struct Animation {
    std::string name;
    // The time of the latest key in the bone timelines, in the time units of the file.
    float duration = 0;
    std::vector<BoneTimeline> bones;
};

}  // namespace

// Filled by the reader and left alone afterwards. Changing these lists while a node uses them
// would break the pointers in its pose and the sizes of its arrays.
struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<Animation> animations;
    // The atlas has to outlive this data, since draw fetches the page texture through it.
    const Atlas* atlas = nullptr;  // not owned
    std::string file;              // the skeleton file it was read from

    // A linear search where the first match wins; -1 means not found.
    int findBone(const std::string& name) const {
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    int findSlot(const std::string& name) const {
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    const Skin* findSkin(const std::string& name) const {
        for (const Skin& s : skins)
            if (s.name == name)
                return &s;
        return nullptr;
    }
    const Animation* findAnimation(const std::string& name) const {
        for (const Animation& a : animations)
            if (a.name == name)
                return &a;
        return nullptr;
    }
};

// Data with no bones, slots or atlas: such a skeleton poses and draws without special cases, as
// the loops have nothing to run over.
SkeletonData* createEmptySkeletonData() {
    return new SkeletonData();
}

void disposeSkeletonData(SkeletonData* data) {
    delete data;
}

namespace {

using Json = nlohmann::json;

// The largest magnitude a number of a skeleton file may have (positions, lengths, angles,
// scales, times); beyond it, or not finite, the number reads as its neutral value.
constexpr double kMaxSkeletonNumber = 1e6;
// A file full of bad numbers says so a few times.
constexpr int kMaxBadNumberLines = 8;

// The file being read, for the lines about its numbers (the reader runs on the main thread,
// one file at a time).
struct ReadingFile {
    // Puts itself in front of the reader that was current, and the destructor restores that one,
    // so scopes have to end in reverse order.
    explicit ReadingFile(const std::string& file) : previous(current) {
        current = this;
        name = file;
    }
    ~ReadingFile() { current = previous; }
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;

    static ReadingFile* current;
    ReadingFile* previous;
    std::string name;
    int badNumbers = 0;
};
ReadingFile* ReadingFile::current = nullptr;

// A missing key or a value of another type gives the fallback silently. A number out of range,
// such as 2000000, gives the fallback and a log line.
float number(const Json& object, const char* key, float fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return fallback;
    const double value = it->get<double>();
    if (std::isfinite(value) && std::fabs(value) <= kMaxSkeletonNumber)
        return static_cast<float>(value);
    ReadingFile* file = ReadingFile::current;
    // The count goes up for each bad number, even once the lines have stopped. Outside a
    // ReadingFile there is no count, so each one is logged.
    if (!file || ++file->badNumbers <= kMaxBadNumberLines) {
        log("Skeleton file \"%s\": %s %g is beyond %g; %g is used", file ? file->name.c_str() : "",
            key, value, kMaxSkeletonNumber, static_cast<double>(fallback));
    }
    return fallback;
}

std::string text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "rrggbbaa" into bytes; false when malformed.
bool parseColor(const std::string& hex, unsigned char out[4]) {
    // Six digits set only red, green and blue and leave the fourth byte at the caller's value:
    // "ff8000" over the slot default gives 255, 128, 0, 255.
    if (hex.size() != 8 && hex.size() != 6)
        return false;
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        char* end = nullptr;
        const std::string pair = hex.substr(i * 2, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        // A pair such as "1g" stops strtol early and fails. Bytes parsed before it are already
        // written, so the output is of no use after false.
        if (*end != '\0')
            return false;
        out[i] = static_cast<unsigned char>(v);
    }
    return true;
}

// The quad of a region, width x height, centred at (x, y), turned and scaled in the bone's
// space; a region stripped of whitespace keeps its place inside the original picture.
bool makeRegionAttachment(const Json& a, const std::string& name, const Atlas& atlas, float scale,
                          RegionAttachment& out, std::string& error) {
    // The attachment's "path" comes first, then its "name", then the key it is stored under in the
    // skin.
    const std::string regionName = !text(a, "path").empty()   ? text(a, "path")
                                   : !text(a, "name").empty() ? text(a, "name")
                                                              : name;
    const Atlas::Region* region = atlas.findRegion(regionName);
    if (!region) {
        error = "Region not found in atlas: " + regionName + " (region attachment: " + name + ")";
        return false;
    }
    out.name = name;
    const float x = number(a, "x", 0) * scale, y = number(a, "y", 0) * scale;
    const float rotation = number(a, "rotation", 0);
    const float scaleX = number(a, "scaleX", 1), scaleY = number(a, "scaleY", 1);
    // Without a size of its own the attachment takes the region's original size, before whitespace
    // was stripped.
    const float width = number(a, "width", static_cast<float>(region->originalWidth)) * scale;
    const float height = number(a, "height", static_cast<float>(region->originalHeight)) * scale;

    // At least 1, so that the divisions below cannot be by zero.
    const float origW =
        region->originalWidth > 0 ? static_cast<float>(region->originalWidth) : 1.0f;
    const float origH =
        region->originalHeight > 0 ? static_cast<float>(region->originalHeight) : 1.0f;
    const float regionScaleX = width / origW * scaleX;
    const float regionScaleY = height / origH * scaleY;
    // The corner starts from the full picture's edge and moves in by the stripped margin. For an
    // original 100 wide, stored 60 wide at offset 10 and shown at width 100, x0 is -50 + 10 = -40
    // and x1 is -40 + 60 = 20.
    const float x0 = -width * 0.5f * scaleX + region->offsetX * regionScaleX;
    const float y0 = -height * 0.5f * scaleY + region->offsetY * regionScaleY;
    const float x1 = x0 + region->width * regionScaleX;
    const float y1 = y0 + region->height * regionScaleY;
    // The quad is turned about its own centre first and moved to (x, y) after that; the other
    // order would swing it round the bone's origin.
    const AffineTransform place = AffineTransform::translation(x, y) *
                                  AffineTransform::rotation(rotation * kDegreesToRadians);
    out.corners[0] = place.apply(Vec2(x0, y0));
    out.corners[1] = place.apply(Vec2(x1, y0));
    out.corners[2] = place.apply(Vec2(x0, y1));
    out.corners[3] = place.apply(Vec2(x1, y1));

    const float pw = atlas.getPageWidth() > 0 ? static_cast<float>(atlas.getPageWidth()) : 1.0f;
    const float ph = atlas.getPageHeight() > 0 ? static_cast<float>(atlas.getPageHeight()) : 1.0f;
    // Picture corners (s from the left, t from the top) to page texture coordinates.
    auto uv = [&](float s, float t, float& u, float& v) {
        if (region->rotate) {
            // Turned counter-clockwise: the picture's top edge lies along the left of the stored
            // rectangle, which is height wide and width tall.
            u = (region->x + t * region->height) / pw;
            v = (region->y + (1 - s) * region->width) / ph;
        } else {
            u = (region->x + s * region->width) / pw;
            v = (region->y + t * region->height) / ph;
        }
    };
    // The order matches the corners above. The two bottom corners take t = 1, because t runs down
    // the picture while y runs up.
    uv(0, 1, out.u[0], out.v[0]);
    uv(1, 1, out.u[1], out.v[1]);
    uv(0, 0, out.u[2], out.v[2]);
    uv(1, 0, out.u[3], out.v[3]);
    return true;
}

// Needs the slots to be read already, as it turns slot names into indices. An unknown slot or a
// missing region fails the whole file, and the skin joins the data only when it has been read to
// its end.
bool readSkin(const std::string& skinName, const Json& slotsObject, SkeletonData& data,
              const Atlas& atlas, float scale, std::string& error) {
    if (!slotsObject.is_object())
        return true;
    Skin skin;
    skin.name = skinName;
    // One map for each slot, empty ones included, so setSkin can index by slot without a check.
    skin.attachments.resize(data.slots.size());
    for (auto slot = slotsObject.begin(); slot != slotsObject.end(); ++slot) {
        const int slotIndex = data.findSlot(slot.key());
        if (slotIndex < 0) {
            error = "Skin slot not found: " + slot.key();
            return false;
        }
        if (!slot.value().is_object())
            continue;
        for (auto att = slot.value().begin(); att != slot.value().end(); ++att) {
            if (!att.value().is_object())
                continue;
            const std::string type = text(att.value(), "type");
            // Meshes, bounding boxes and the like are outside what this player draws.
            if (!type.empty() && type != "region")
                continue;
            RegionAttachment region;
            if (!makeRegionAttachment(att.value(), att.key(), atlas, scale, region, error))
                return false;
            skin.attachments[static_cast<size_t>(slotIndex)].emplace(att.key(), std::move(region));
        }
    }
    data.skins.push_back(std::move(skin));
    return true;
}

// Appends one timeline's keys and raises the duration to the latest key time. A null b marks a
// timeline with a single value.
void readKeys(const Json& frames, std::vector<Key>& keys, const char* a, const char* b,
              float fallback, float scale, float& duration) {
    if (!frames.is_array())
        return;
    for (const Json& frame : frames) {
        if (!frame.is_object())
            continue;
        Key k;
        k.time = number(frame, "time", 0);
        // The fallback is scaled too. It stays neutral because the callers pass either 0, which
        // scaling leaves alone, or 1 together with a scale of 1.
        k.a = number(frame, a, fallback) * scale;
        if (b)
            k.b = number(frame, b, fallback) * scale;
        keys.push_back(k);
        duration = std::max(duration, k.time);
    }
    // The walk in sample relies on rising times. A stable sort keeps keys of equal time in file
    // order, so the later one takes over at that moment.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& l, const Key& r) { return l.time < r.time; });
}

}  // namespace

// Bones, slots, skins and animations are read in that order, because each step looks up names from
// earlier ones. Returns data that the caller owns, or null with the reason in error.
SkeletonData* readSkeletonData(const Atlas& atlas, const std::string& jsonText, float scale,
                               std::string& error) {
    error.clear();
    Json root;
    try {
        root = Json::parse(jsonText);
    } catch (const Json::exception& e) {
        error = e.what();
        return nullptr;
    }
    if (!root.is_object()) {
        error = "The skeleton file holds no JSON object";
        return nullptr;
    }
    // Held by a unique_ptr until the end, so the early returns below free what has been read so
    // far.
    auto data = std::make_unique<SkeletonData>();
    data->atlas = &atlas;
    // An empty list for absent sections. Being static and const, it can be bound by reference like
    // a real section, with no copy and no dangling reference.
    static const Json kNothing = Json::array();

    const Json& bones = root.contains("bones") ? root["bones"] : kNothing;
    for (const Json& b : bones) {
        if (!b.is_object())
            continue;
        BoneData bone;
        bone.name = text(b, "name");
        const std::string parent = text(b, "parent");
        if (!parent.empty()) {
            // Only bones already read are searched, so a parent listed after its child is an
            // error. applyPose depends on this order.
            bone.parent = data->findBone(parent);
            if (bone.parent < 0) {
                error = "Parent bone not found: " + parent;
                return nullptr;
            }
        }
        bone.length = number(b, "length", 0) * scale;
        bone.x = number(b, "x", 0) * scale;
        bone.y = number(b, "y", 0) * scale;
        bone.rotation = number(b, "rotation", 0);
        bone.scaleX = number(b, "scaleX", 1);
        bone.scaleY = number(b, "scaleY", 1);
        data->bones.push_back(std::move(bone));
    }
    // Every slot, attachment and animation hangs from a bone: without one there is nothing to
    // pose or draw, and no animation to start.
    if (data->bones.empty()) {
        error = "The skeleton file has no bones";
        return nullptr;
    }

    const Json& slots = root.contains("slots") ? root["slots"] : kNothing;
    for (const Json& s : slots) {
        if (!s.is_object())
            continue;
        SlotData slot;
        slot.name = text(s, "name");
        const std::string bone = text(s, "bone");
        slot.bone = data->findBone(bone);
        if (slot.bone < 0) {
            error = "Slot bone not found: " + bone;
            return nullptr;
        }
        slot.attachment = text(s, "attachment");
        const std::string color = text(s, "color");
        // A slot without a colour keeps opaque white, while a malformed one fails the file.
        if (!color.empty() && !parseColor(color, slot.color)) {
            error = "Bad slot colour \"" + color + "\" in slot " + slot.name;
            return nullptr;
        }
        data->slots.push_back(std::move(slot));
    }

    if (root.contains("skins")) {
        const Json& skins = root["skins"];
        // Two layouts are accepted: an object that maps skin names to their slots, or an array of
        // skins that each hold a "name" and "attachments".
        if (skins.is_object()) {
            for (auto it = skins.begin(); it != skins.end(); ++it)
                if (!readSkin(it.key(), it.value(), *data, atlas, scale, error))
                    return nullptr;
        } else if (skins.is_array()) {
            for (const Json& s : skins) {
                if (!s.is_object())
                    continue;
                const Json& attachments = s.contains("attachments") ? s["attachments"] : kNothing;
                if (!readSkin(text(s, "name"), attachments, *data, atlas, scale, error))
                    return nullptr;
            }
        }
    }

    if (root.contains("animations") && root["animations"].is_object()) {
        const Json& animations = root["animations"];
        for (auto it = animations.begin(); it != animations.end(); ++it) {
            Animation animation;
            animation.name = it.key();
            const Json& a = it.value();
            if (a.is_object() && a.contains("bones") && a["bones"].is_object()) {
                const Json& timelines = a["bones"];
                for (auto t = timelines.begin(); t != timelines.end(); ++t) {
                    BoneTimeline timeline;
                    // A timeline for an unknown bone fails the file, so applyPose can use the
                    // index unchecked.
                    timeline.bone = data->findBone(t.key());
                    if (timeline.bone < 0) {
                        error = "Bone not found: " + t.key();
                        return nullptr;
                    }
                    const Json& kinds = t.value();
                    if (!kinds.is_object())
                        continue;
                    if (kinds.contains("rotate")) {
                        // Newer files call the angle "value".
                        const Json& frames = kinds["rotate"];
                        const bool newer = frames.is_array() && !frames.empty() &&
                                           frames[0].is_object() && frames[0].contains("value");
                        // Angles take no load scale. Below, translations are lengths and do, while
                        // scale factors are ratios and rest at 1 instead of 0.
                        readKeys(frames, timeline.rotate, newer ? "value" : "angle", nullptr, 0, 1,
                                 animation.duration);
                    }
                    if (kinds.contains("translate"))
                        readKeys(kinds["translate"], timeline.translate, "x", "y", 0, scale,
                                 animation.duration);
                    if (kinds.contains("scale"))
                        readKeys(kinds["scale"], timeline.scale, "x", "y", 1, 1,
                                 animation.duration);
                    animation.bones.push_back(std::move(timeline));
                }
            }
            // An animation without bone timelines is kept as well, with duration 0: it can be
            // started and shows the setup pose.
            data->animations.push_back(std::move(animation));
        }
    }
    // Ownership goes to the caller here; disposeSkeletonData is the matching way to free it.
    return data.release();
}

SkeletonData* readSkeletonDataFile(const Atlas& atlas, const std::string& jsonFile, float scale,
                                   std::string& error) {
    FileUtils& files = FileUtils::getInstance();
    std::string json;
    if (!files.readText(files.fullPathForFilename(jsonFile), json)) {
        error = "Error reading skeleton data file. " + jsonFile + ": the file cannot be read";
        return nullptr;
    }
    SkeletonData* data;
    {
        // The scope covers just the read, so that number can name this file in its lines.
        ReadingFile reading(jsonFile);
        data = readSkeletonData(atlas, json, scale, error);
    }
    if (data)
        data->file = jsonFile;
    else
        error += " (skeleton file \"" + jsonFile + "\"); the skeleton draws nothing";
    return data;
}

// ---- the node

struct SkeletonAnimation::Pose {
    // A bone's values relative to its parent, rebuilt from the setup pose by each applyPose.
    struct Local {
        float x, y, rotation, scaleX, scaleY;
    };
    std::vector<Local> local;
    std::vector<AffineTransform> world;               // bone to node space
    std::vector<const RegionAttachment*> attachment;  // per slot, null: nothing shown
    // Points into the skeleton data; null shows the setup pose.
    const Animation* animation = nullptr;
};

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation() {
    if (ownsData_)
        disposeSkeletonData(data_);
}

// With ownsSkeletonData true the node deletes the data in its destructor; otherwise the caller has
// to keep it alive for as long as the node.
SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsSkeletonData) {
    auto* node = new SkeletonAnimation();
    node->initWithData(data, ownsSkeletonData);
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithFiles(const std::string& jsonFile,
                                                      const std::string& atlasFile, float scale) {
    std::string error;
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile(atlasFile, error);
    SkeletonData* data = nullptr;
    if (!atlas) {
        log("%s", error.c_str());
    } else {
        data = readSkeletonDataFile(*atlas, jsonFile, scale, error);
        if (!data)
            log("%s", error.empty()
                          ? ("Error reading skeleton data file \"" + jsonFile + "\".").c_str()
                          : error.c_str());
    }
    // A node that draws nothing stands in for files that cannot be read.
    SkeletonAnimation* node = createWithData(data ? data : createEmptySkeletonData(), true);
    // Moving the unique_ptr does not move the Atlas itself, so the pointer stored in the data
    // stays right. Without data the atlas is simply dropped on return, as the empty skeleton has
    // no pointer to it.
    if (data)
        node->ownedAtlas_ = std::move(atlas);
    // Empty data carries no file name, so the node takes the name of the file that was asked for.
    if (node->getName().empty())
        node->setName(jsonFile);
    return node;
}

void SkeletonAnimation::initWithData(SkeletonData* data, bool ownsSkeletonData) {
    Node::init();
    data_ = data ? data : createEmptySkeletonData();
    // Data made here for a null argument belongs to the node whatever the flag says.
    ownsData_ = data ? ownsSkeletonData : true;
    pose_ = std::make_unique<Pose>();
    // The arrays get their final sizes here, one entry for each bone or slot, and the methods
    // below index them without checks.
    pose_->local.resize(data_->bones.size());
    pose_->world.resize(data_->bones.size());
    pose_->attachment.assign(data_->slots.size(), nullptr);
    // Set before the skin, so that a log line from setSkin can name the skeleton.
    setName(data_->file);
    setSkin(kDefaultSkin);
    // Gives the bones valid transforms before any update, so the node can be drawn or asked for a
    // bone at once.
    applyPose();
}

bool SkeletonAnimation::setSkin(const std::string& skin) {
    const Skin* found = data_->findSkin(skin);
    // An unknown skin leaves the current attachments as they were. A skeleton with no skins at all
    // goes on, ends up with nothing attached, and counts as success.
    if (!found && !data_->skins.empty()) {
        log("Skeleton \"%s\" has no skin \"%s\"", getName().c_str(), skin.c_str());
        return false;
    }
    // Attachments come from the chosen skin, then from the default skin.
    const Skin* fallback = data_->findSkin(kDefaultSkin);
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        const std::string& name = data_->slots[i].attachment;
        const RegionAttachment* attachment = nullptr;
        // The chosen skin is searched first, and the first hit ends the search. A slot whose
        // attachment is "sword", missing from the chosen skin, thus shows the default skin's
        // "sword".
        for (const Skin* s : {found, fallback}) {
            if (attachment || !s || name.empty())
                continue;
            auto it = s->attachments[i].find(name);
            if (it != s->attachments[i].end())
                attachment = &it->second;
        }
        pose_->attachment[i] = attachment;
    }
    return found != nullptr || data_->skins.empty();
}

// Starts from time 0 even when the same animation is already playing. An unknown name returns
// false and leaves the current animation running.
bool SkeletonAnimation::setAnimation(int track, const std::string& animation, bool loop) {
    const Animation* found = data_->findAnimation(animation);
    if (!found) {
        // A node standing in for files that could not be read (no bones at all) said why once.
        if (!data_->bones.empty())
            log("Skeleton \"%s\" has no animation \"%s\"", getName().c_str(), animation.c_str());
        return false;
    }
    // One animation plays at a time, whatever the track.
    track_ = track;
    loop_ = loop;
    animationName_ = animation;
    pose_->animation = found;
    time_ = 0;
    // Poses at once, so a draw before the next update shows the new start and not the last pose of
    // the old animation.
    applyPose();
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    if (!pose_->animation)
        return;
    // The clock itself is not wrapped; applyPose folds it into the loop when it needs to.
    time_ += dt;
    applyPose();
}

namespace {

// The keyed value at time t; false before the first key (the setup pose holds there).
bool sample(const std::vector<Key>& keys, float t, bool wrapAngle, float& a, float& b) {
    // The outputs are left untouched here, so callers use them only when the result is true.
    if (keys.empty() || t < keys.front().time)
        return false;
    // From the last key on, its value holds. This also guarantees that the walk below finds a
    // later key and stops inside the list.
    if (t >= keys.back().time) {
        a = keys.back().a;
        b = keys.back().b;
        return true;
    }
    // Few keys per timeline: a linear walk beats a search.
    size_t i = 1;
    while (keys[i].time <= t) ++i;
    // Here k0.time <= t < k1.time, so f runs from 0 up to 1 between the two keys.
    const Key& k0 = keys[i - 1];
    const Key& k1 = keys[i];
    const float span = k1.time - k0.time;
    const float f = span > 0 ? (t - k0.time) / span : 1.0f;
    float da = k1.a - k0.a;
    // Brings the difference into the range from -180 up to 180. From 170 to -170 it is -340, the
    // floor gives -1, and da becomes 20, so half way the angle is 180 and not 0.
    if (wrapAngle)
        da -= 360.0f * std::floor((da + 180.0f) / 360.0f);  // the short way round
    a = k0.a + da * f;
    b = k0.b + (k1.b - k0.b) * f;
    return true;
}

}  // namespace

// Rebuilds the whole pose from the setup values and the clock, with nothing carried over from the
// last frame. It runs in two passes: first the local values, then the world transforms.
void SkeletonAnimation::applyPose() {
    Pose& pose = *pose_;
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const BoneData& b = data_->bones[i];
        // Starting from the setup pose returns bones to rest when the animation has no keys for
        // them or has not reached their first key.
        pose.local[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    if (const Animation* animation = pose.animation) {
        float t = time_;
        // For a duration of 2, time 5 becomes 1. A duration of 0 is left out because fmod by zero
        // gives no number; without looping, the time runs past the end and the last keys hold.
        if (loop_ && animation->duration > 0)
            t = std::fmod(time_, animation->duration);
        for (const BoneTimeline& timeline : animation->bones) {
            Pose::Local& local = pose.local[static_cast<size_t>(timeline.bone)];
            const BoneData& setup = data_->bones[static_cast<size_t>(timeline.bone)];
            float a = 0, b = 0;
            // Keys are relative to the setup pose: a setup rotation of 30 with a key of 15 gives
            // 45. Translations add in the same way, while scales multiply, so a key of 1 changes
            // nothing.
            if (sample(timeline.rotate, t, true, a, b))
                local.rotation = setup.rotation + a;
            if (sample(timeline.translate, t, false, a, b)) {
                local.x = setup.x + a;
                local.y = setup.y + b;
            }
            if (sample(timeline.scale, t, false, a, b)) {
                local.scaleX = setup.scaleX * a;
                local.scaleY = setup.scaleY * b;
            }
        }
    }
    // Parents come before their children in the file, so one pass sets every world transform.
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const Pose::Local& l = pose.local[i];
        // Scale acts first, then rotation, then translation, so a bone's own scale and rotation do
        // not move its origin.
        const AffineTransform local = AffineTransform::translation(l.x, l.y) *
                                      AffineTransform::rotation(l.rotation * kDegreesToRadians) *
                                      AffineTransform::scaling(l.scaleX, l.scaleY);
        const int parent = data_->bones[i].parent;
        pose.world[i] = parent >= 0 ? pose.world[static_cast<size_t>(parent)] * local : local;
    }
}

// Gives the transform of the last applyPose, so it follows the animation as it is updated. For an
// unknown bone it returns false and leaves the output alone.
bool SkeletonAnimation::getBoneToNodeTransform(const std::string& bone,
                                               AffineTransform& boneToNode) const {
    const int index = data_->findBone(bone);
    if (index < 0)
        return false;
    boneToNode = pose_->world[static_cast<size_t>(index)];
    return true;
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Atlas* atlas = data_->atlas;
    Texture2D* page = atlas ? atlas->getPageTexture() : nullptr;
    if (!page)
        return;
    const Color3B tint = getColor();
    const unsigned opacity = getOpacity();
    // Slots are drawn in file order. They share one page and one blend function.
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        const RegionAttachment* attachment = pose_->attachment[i];
        if (!attachment)
            continue;
        const SlotData& slot = data_->slots[i];
        // From the bone's space through the node's space to the world, the space the attachment
        // corners are carried to below.
        const AffineTransform toWorld = nodeToWorld * pose_->world[static_cast<size_t>(slot.bone)];
        // Slot alpha 128 at node opacity 128 gives 16384 / 255 = 64, rounded down.
        const unsigned alpha = slot.color[3] * opacity / 255;
        // Premultiplied colour: tint times slot colour, times alpha.
        const unsigned char r =
            static_cast<unsigned char>(slot.color[0] * tint.r / 255 * alpha / 255);
        // Each step divides by 255 to stay in byte range: slot 200 with tint 255 stays 200, and
        // alpha 64 brings it to 50.
        const unsigned char g =
            static_cast<unsigned char>(slot.color[1] * tint.g / 255 * alpha / 255);
        const unsigned char b =
            static_cast<unsigned char>(slot.color[2] * tint.b / 255 * alpha / 255);
        const unsigned char a = static_cast<unsigned char>(alpha);
        QuadVertex* corners[4];
        Quad quad;
        // Maps the corner index to the quad's fields in the order makeRegionAttachment filled
        // them, so one loop can write all four.
        corners[0] = &quad.bl;
        corners[1] = &quad.br;
        corners[2] = &quad.tl;
        corners[3] = &quad.tr;
        for (int c = 0; c < 4; ++c) {
            const Vec2 p = toWorld.apply(attachment->corners[c]);
            *corners[c] = QuadVertex{p.x, p.y, attachment->u[c], attachment->v[c], r, g, b, a};
        }
        renderer.drawQuad(page, quad, BlendFunc::premultiplied());
    }
}

void SkeletonAnimation::appendDumpFields(std::string& out) const {
    appendJsonKey(out, "animation");
    appendJsonString(out, animationName_);
}

}  // namespace engine
