// Damaged content files of every kind the engine reads: each one is used the way the game uses
// it, the game runs on, and exactly one log line names the file. No number that is NaN,
// infinite or wild reaches a position, a scale or an allocation.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"
#include "test_sound_files.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::TraceRecorder;

// A fixed step, so a loop of 60 updates is one second of game time however fast the test runs.
constexpr float kFrame = 1.0f / 60.0f;

// The body goes in as it is, without escaping or checking, so a row can place a malformed value in
// an otherwise sound file.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "\n</dict>\n</plist>\n";
}

// A working particle file with one key's element replaced.
std::string particles(const std::string& key, const std::string& element) {
    // Values that work together, naming the spark.png that SetUp writes. With just one of them
    // replaced, a log line about the file can be traced to that element.
    const char* const keys[][2] = {
        {"maxParticles", "<integer>20</integer>"},
        {"duration", "<real>-1</real>"},
        {"angle", "<real>90</real>"},
        {"angleVariance", "<real>30</real>"},
        {"speed", "<real>50</real>"},
        {"particleLifespan", "<real>1</real>"},
        {"gravityy", "<real>-10</real>"},
        {"startParticleSize", "<real>8</real>"},
        {"finishParticleSize", "<real>4</real>"},
        {"startColorRed", "<real>1</real>"},
        {"startColorAlpha", "<real>1</real>"},
        {"blendFuncSource", "<integer>1</integer>"},
        {"blendFuncDestination", "<integer>771</integer>"},
        {"textureFileName", "<string>spark.png</string>"},
    };
    std::string body;
    bool replaced = false;
    for (const auto& k : keys) {
        // For "speed" with 1e30, this entry gets the damaged element and the others keep their
        // good ones, in the same order as before.
        const bool hit = key == k[0];
        replaced = replaced || hit;
        body += std::string("<key>") + k[0] + "</key>" + (hit ? element : k[1]) + "\n";
    }
    // A key that is not in the table is added at the end, so the damaged element is not silently
    // lost.
    if (!replaced)
        body += "<key>" + key + "</key>" + element + "\n";
    return plist(body);
}

// Describes the 4 x 2 page.png that SetUp saves, with the region "red" in its left half. The
// default skin of skeleton refers to that region by name.
constexpr const char* kAtlas =
    "page.png\nsize: 4,2\nformat: RGBA8888\nred\n  xy: 0, 0\n  size: 2, 2\n";

// A working skeleton file with `bones`, `slots`, `skins` and `animations` as given.
std::string skeleton(const std::string& bones, const std::string& slots = "",
                     const std::string& skins = "", const std::string& animations = "") {
    // An empty argument picks a working part. The defaults depend on each other's names: the slot
    // "body" hangs on the bone "root", the skin gives it the attachment "red", and "Idle" turns
    // "root". A row that replaces one part breaks one link. Bones, slots and animations are given
    // without their outer brackets, skins as a complete object.
    return "{\"bones\": [" + (bones.empty() ? std::string("{\"name\": \"root\"}") : bones) +
           "], \"slots\": [" +
           (slots.empty() ? std::string(R"({"name": "body", "bone": "root", "attachment": "red"})")
                          : slots) +
           "], \"skins\": {\"default\": " +
           (skins.empty() ? std::string(R"({"body": {"red": {"width": 2, "height": 2}}})")
                          : skins) +
           "}, \"animations\": {" +
           (animations.empty()
                ? std::string(
                      R"("Idle": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}})")
                : animations) +
           "}}";
}

// A PNG with a valid signature, a header chunk claiming `width` x `height` and an empty first
// data chunk: the reader learns the size, then finds no pixels.
std::string pngHeaderOnly(unsigned width, unsigned height) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    // PNG stores its numbers with the highest byte first: 60000 is written as 00 00 EA 60.
    auto be32 = [](std::string& to, unsigned v) {
        for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<char>(v >> shift));
    };
    // A chunk is its length, type, data and checksum. The length counts the data alone, while the
    // checksum covers the type and the data, so body joins those two first.
    auto chunk = [&](const char* type, const std::string& data) {
        be32(out, static_cast<unsigned>(data.size()));
        const std::string body = type + data;
        // The checksum is the standard CRC-32 and is correct on purpose, since a reader could
        // otherwise reject the header before it looks at the size.
        unsigned crc = 0xFFFFFFFFu;
        for (unsigned char byte : body) {
            crc ^= byte;
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is applied just when the bit shifted out was 1.
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        out += body;
        be32(out, crc ^ 0xFFFFFFFFu);
    };
    std::string header;
    be32(header, width);
    be32(header, height);
    // The explicit length is needed because the zero bytes would end a C string early.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    chunk("IHDR", header);
    // The file stops after this chunk: 8 bytes of signature, 25 of header chunk and 12 here make
    // 45 bytes, whatever size the header claims. That is why a picture of 60000 x 60000 costs the
    // test nothing to write.
    chunk("IDAT", "");
    return out;
}

// Two atlas pages of one picture each: "red.png" on page A, "blue.png" on page B. A row damages
// the frame list or page A; page B must load whatever happens to A.
constexpr const char* kFrameList =
    R"({"pages": [{"file": "pageA.png", "pictures": {"red.png": [0, 0, 2, 2]}},
                  {"file": "pageB.png", "pictures": {"blue.png": [0, 0, 2, 2]}}]})";

// Page A's entry is inserted as raw JSON text, so a row can give it wrong types or bytes that are
// not UTF-8. Page B's entry is the same as in kFrameList.
std::string frameList(const std::string& pageA) {
    return R"({"pages": [)" + pageA +
           R"(, {"file": "pageB.png", "pictures": {"blue.png": [0, 0, 2, 2]}}]})";
}

// Gives the test a GL context and a scratch folder holding good companions for the damaged files:
// a particle picture, a skeleton atlas with its page, and two atlas pages with their frame list.
// The damaged file can then be the one thing in the folder that is wrong.
class DamagedContentTest : public gltest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        gltest::renderer();
        const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
        // The particle files name this picture without a folder, so it is saved beside them. A
        // missing picture would add a complaint of its own to rows about something else.
        ASSERT_TRUE(engine::savePng(folder_.file("spark.png"), white, 2, 2));
        // Four by two pixels of four bytes each, the page size that kAtlas states.
        const unsigned char page[32] = {};
        ASSERT_TRUE(engine::savePng(folder_.file("page.png"), page, 4, 2));
        folder_.write("good.atlas", kAtlas);
        writeAtlasPages();
        parent_ = engine::Node::create();
        // The node belongs to no scene, and the test drains the autorelease pool after each row.
        // This reference keeps it alive until TearDown.
        parent_->retain();
    }
    void TearDown() override {
        parent_->release();
        GLTest::TearDown();
    }

    // Puts both pages and the frame list back in order. The atlas rows overwrite or remove one of
    // these three files, so it runs again before each of those rows.
    void writeAtlasPages() {
        const unsigned char page[16] = {200, 0, 0, 255, 200, 0, 0, 255,
                                        200, 0, 0, 255, 200, 0, 0, 255};
        // An ASSERT in a helper leaves that helper alone. The test goes on but is already marked
        // as failed.
        ASSERT_TRUE(engine::savePng(folder_.file("pageA.png"), page, 2, 2));
        ASSERT_TRUE(engine::savePng(folder_.file("pageB.png"), page, 2, 2));
        folder_.write("atlases.json", kFrameList);
    }

    ScratchFolder folder_;
    engine::Node* parent_ = nullptr;
};

// Draws both pictures of the two atlas pages, the scratch folder as the assets folder, as a
// screen would: page B's picture is there whatever happened to page A or its entry.
void drawAtlasPictures(const std::string& assets) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The assets root is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    const std::string previous = files.getAssetsRoot();
    files.setAssetsRoot(assets);
    {
        // A cache of its own, made anew on each call, cannot answer from pages or a frame list
        // loaded for an earlier row. The inner block ends its life while the scratch folder is
        // still the assets root.
        engine::TextureCache cache;
        engine::Texture2D* red = cache.addImage("red.png");
        engine::Texture2D* blue = cache.addImage("blue.png");
        ASSERT_NE(blue, nullptr);
        // A picture without a page would have been found as a file of its own, which would hide a
        // broken frame list.
        EXPECT_NE(blue->getPage(), nullptr);
        engine::Renderer& r = gltest::renderer();
        // Red may be null when its page is damaged and is then passed over. Blue was checked
        // above.
        for (engine::Texture2D* picture : {red, blue}) {
            if (picture)
                r.drawQuad(picture, engine::Quad{}, engine::BlendFunc::premultiplied());
        }
        // Sends the queued quads to GL while the cache still holds the pictures they use.
        r.flush();
        engine::AutoreleasePool::drain();
    }
    files.setAssetsRoot(previous);
}

// Runs a particle file for a second, as a screen would, and checks what it emitted.
void runParticles(const std::string& path, engine::Node* parent) {
    // A file that cannot be used may give no system at all. That is an accepted outcome here,
    // since the test still checks afterwards that the file was named in one line.
    engine::ParticleSystem* system = engine::ParticleSystem::create(path);
    if (!system)
        return;
    parent->addChild(system);
    std::vector<engine::Vec2> where;
    for (int frame = 0; frame < 60; ++frame) {
        system->update(kFrame);
        // Checked after each step and not just at the end, so a count that shoots up for a moment
        // is caught too. This is the guard against maxParticles values such as 2147483647.
        ASSERT_LE(system->getParticleCount(), engine::ParticleSystem::kMaxParticles);
    }
    system->getParticlePositions(where);
    for (const engine::Vec2& p : where) {
        // A NaN or an infinite value in the speed, gravity or lifespan would spread into the
        // positions with the first updates, so they are where it would show.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    engine::Renderer& r = gltest::renderer();
    // Drawn directly, without the director, so the result does not depend on a running scene.
    system->draw(r, engine::AffineTransform::identity());
    r.flush();
}

// Reads a layout file the way the activities' readers do: a face part's position, a count and
// a scale.
void readLayout(const std::string& path) {
    // A file that is missing, not well-formed or without a dictionary at its root may give null,
    // and there is nothing more to read then.
    std::shared_ptr<engine::PlistDict> layout = engine::loadPlistDictionary(path);
    if (!layout)
        return;
    // A layout without this key, or with text in its place, skips the block, but the lookup itself
    // is still made and can be logged.
    if (std::shared_ptr<engine::PlistDict> part = layout->dictForKey("Character_Body")) {
        ASSERT_TRUE(std::isfinite(engine::plistToFloat(part->valueForKey("PosX"))));
        ASSERT_TRUE(std::isfinite(engine::plistToFloat(part->valueForKey("PosY"))));
    }
    // Read from every file that loads, though most of the layout rows do not contain the key. An
    // absent key therefore has to give a finite number and must not add a second line naming the
    // file.
    ASSERT_TRUE(std::isfinite(engine::plistToFloat(layout->valueForKey("Scale"))));
    ASSERT_GE(engine::plistToInt(layout->valueForKey("TotalObject")), -1);
}

void drawSkeleton(const std::string& json, const std::string& atlas) {
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithFiles(json, atlas, 1);
    // Even a skeleton file that is missing or damaged has to yield a node, as the calling game
    // code goes on to use it.
    ASSERT_NE(node, nullptr);
    // Some of the damaged skeletons have no "Idle" animation, "{}" for one, so setting an unknown
    // name must be tolerated as well.
    node->setAnimation(0, "Idle", true);
    for (int frame = 0; frame < 10; ++frame) node->update(kFrame);
    engine::AffineTransform bone;
    // A skeleton that ended up without bones has no "root", and the check is then left out. Where
    // the bone exists, a wild position or scale from the file would appear in this transform.
    if (node->getBoneToNodeTransform("root", bone)) {
        ASSERT_TRUE(std::isfinite(bone.a) && std::isfinite(bone.tx) && std::isfinite(bone.ty));
    }
    engine::Renderer& r = gltest::renderer();
    node->draw(r, engine::AffineTransform::identity());
    r.flush();
}

// One row of the table. The name has two uses: it is the file to write or remove, and it is the
// text searched for in the log, so it must be distinctive enough not to occur in unrelated lines.
struct DamagedFile {
    const char* what;
    const char* name;     // written into the scratch folder
    std::string content;  // empty with `absent`: no file at all
    bool absent;
    // How the game uses it: 'L' a layout, 'P' particles, 'S' a skeleton (with good.atlas),
    // 'A' an atlas (with a good skeleton), 'I' a picture, 'T' the pictures of two atlas pages
    // (the file replaces the frame list or page A), 'U' a sound (an effect, then music), 'W' a
    // file of the writable folder at launch.
    char use;
    const char* says;  // a piece of the one line that names the file
};

TEST_F(DamagedContentTest, EachDamagedFileRunsOnWithOneLineNamingIt) {
    // The atlas rows need a skeleton without faults, so that the atlas is the one file left to
    // complain about.
    const std::string goodSkeleton = skeleton("");
    // Numbers are chosen to fail at different limits: 99999999999 is valid text but larger than an
    // int, 1e999 is beyond even a double, and 1e30 fits in a float yet is useless as a speed. The
    // wide.png row has no content here because its size depends on the GL driver, so the loop
    // makes it.
    const DamagedFile cases[] = {
        // Layout files.
        {"a real that is not a number", "nan.plist",
         plist("<key>Character_Body</key><dict><key>PosX</key><real>nan</real></dict>"), false, 'L',
         "Character_Body/PosX"},
        {"a real beyond a float", "huge.plist", plist("<key>Scale</key><real>1e999</real>"), false,
         'L', "not a usable number"},
        {"an integer beyond an int", "bigint.plist",
         plist("<key>TotalObject</key><integer>99999999999</integer>"), false, 'L', "TotalObject"},
        {"an integer that is a word", "word.plist",
         plist("<key>TotalObject</key><integer>twelve</integer>"), false, 'L', "twelve"},
        {"a dictionary where a number is read", "kind.plist",
         plist("<key>Character_Body</key><dict><key>PosX</key><dict/></dict>"), false, 'L',
         "holds a dictionary where text was expected"},
        {"text where a dictionary is read", "text.plist",
         plist("<key>Character_Body</key><string>12</string>"), false, 'L',
         "holds text where a dictionary was expected"},
        {"not well-formed", "broken.plist", "<plist><dict><key>a</key>", false, 'L',
         "not well-formed"},
        {"an array at the root", "array.plist", "<plist><array/></plist>", false, 'L',
         "the root is not a <dict>"},
        {"no layout file", "gone.plist", "", true, 'L', "file not found"},
        // Particle files.
        {"maxParticles at the int limit", "max.plist",
         particles("maxParticles", "<integer>2147483647</integer>"), false, 'P', "maxParticles"},
        {"ten million particles", "many.plist",
         particles("maxParticles", "<integer>10000000</integer>"), false, 'P', "5000 are used"},
        {"a speed beyond any use", "fast.plist", particles("speed", "<real>1e30</real>"), false,
         'P', "speed"},
        {"a lifespan that is not a number", "life.plist",
         particles("particleLifespan", "<real>nan</real>"), false, 'P', "particleLifespan"},
        {"a gravity that is infinite", "gravity.plist", particles("gravityy", "<real>-inf</real>"),
         false, 'P', "gravityy"},
        {"a blend factor GL does not have", "blend.plist",
         particles("blendFuncSource", "<integer>12345</integer>"), false, 'P', "blend factor"},
        {"a size beyond a float in text", "textsize.plist",
         particles("startParticleSize", "<string>1e60</string>"), false, 'P', "startParticleSize"},
        {"a negative maxParticles", "negative.plist",
         particles("maxParticles", "<integer>-5</integer>"), false, 'P', "negative; 0 are used"},
        {"no particle file", "none.plist", "", true, 'P', "file not found"},
        // Skeleton files.
        {"a bone far away", "far.json", skeleton(R"({"name": "root", "x": 1e300})"), false, 'S',
         "x 1e+300"},
        {"a bone scale beyond use", "scale.json", skeleton(R"({"name": "root", "scaleX": -1e30})"),
         false, 'S', "scaleX"},
        {"a key time beyond use", "time.json",
         skeleton("", "", "",
                  R"("Idle": {"bones": {"root": {"rotate": [{"time": 1e200, "angle": 5}]}}})"),
         false, 'S', "time"},
        {"a slot on a bone that is not there", "slot.json",
         skeleton("", R"({"name": "body", "bone": "ghost"})"), false, 'S', "Slot bone not found"},
        {"a parent that is not there", "parent.json",
         skeleton(R"({"name": "root", "parent": "ghost"})"), false, 'S', "Parent bone not found"},
        {"a skin for a slot that is not there", "skin.json",
         skeleton("", "", R"({"ghost": {"red": {"width": 2, "height": 2}}})"), false, 'S',
         "Skin slot not found"},
        {"an animation of a bone that is not there", "anim.json",
         skeleton("", "", "", R"("Idle": {"bones": {"ghost": {"rotate": []}}})"), false, 'S',
         "Bone not found"},
        {"a region that is not in the atlas", "region.json",
         skeleton("", "", R"({"body": {"blue": {"width": 2, "height": 2}}})"), false, 'S',
         "Region not found"},
        {"not JSON", "broken.json", "{\"bones\": [", false, 'S', "parse_error"},
        {"no skeleton file", "absent.json", "", true, 'S', "cannot be read"},
        {"a skeleton of an empty object", "character.json", "{}", false, 'S',
         "has no bones (skeleton file"},
        // Atlas files.
        {"an atlas number beyond any page", "xy.atlas",
         "page.png\nsize: 4,2\nred\n  xy: 99999999999, 0\n  size: 2, 2\n", false, 'A', "bad xy"},
        {"an atlas size that is words", "size.atlas", "page.png\nsize: four,two\n", false, 'A',
         "bad page size"},
        {"an atlas without a page", "empty.atlas", "\n\n", false, 'A', "names no page"},
        {"no atlas file", "absent.atlas", "", true, 'A', "cannot be read"},
        // Pictures.
        {"wider than the GL texture limit", "wide.png", "", false, 'I', "texture limit"},
        {"a header claiming 60000 x 60000", "vast.png", pngHeaderOnly(60000, 60000), false, 'I',
         "more than can be read"},
        {"a truncated picture", "cut.png", pngHeaderOnly(4, 4), false, 'I', "damaged PNG"},
        {"not a picture", "text.png", "hello", false, 'I', "not a PNG or JPEG"},
        // Atlas pages and their frame list.
        {"a cut atlas page", "pageA.png", pngHeaderOnly(2, 2), false, 'T', "damaged PNG"},
        {"an atlas page that is not a picture", "pageA.png", "hello", false, 'T',
         "not a PNG or JPEG"},
        {"an atlas page claiming 65535 x 65535", "pageA.png", pngHeaderOnly(65535, 65535), false,
         'T', "more than can be read"},
        {"no atlas page", "pageA.png", "", true, 'T',
         "Cannot read atlas page \"pageA.png\": file not found; its one picture is not shown"},
        {"a page entry of the wrong types", "atlases.json",
         frameList(R"({"file": 7, "pictures": ["red.png"]})"), false, 'T',
         "page 1 has no file name; its pictures are looked for as files"},
        {"a page entry without pictures", "atlases.json",
         frameList(R"({"file": "pageA.png", "pictures": 3})"), false, 'T',
         "page 1 has no \"pictures\""},
        {"a page name that is not UTF-8", "atlases.json",
         frameList("{\"file\": \"page\xff\xfe.png\", \"pictures\": {\"red.png\": [0, 0, 2, 2]}}"),
         false, 'T', "page 1's file name \"page\xff\xfe.png\" is not UTF-8"},
        {"a picture rectangle of text", "atlases.json",
         frameList(R"({"file": "pageA.png", "pictures": {"red.png": [0, 0, "2", 2]}})"), false, 'T',
         "1 of page \"pageA.png\"'s pictures (\"red.png\")"},
        // Sounds.
        {"an empty sound", "empty.mp3", "", false, 'U', "is empty; it stays silent"},
        {"a sound cut inside a frame", "cut.mp3", testsupport::mp3Frames(3).substr(0, 500), false,
         'U', "is cut"},
        {"a sound of garbage", "garbage.mp3", std::string(900, '\x5a'), false, 'U',
         "is not a sound the game plays"},
        {"a sound with garbage after its first frame", "tail.mp3",
         testsupport::mp3Frames(1) + std::string(900, '\x5a'), false, 'U', "is damaged"},
        {"a sound of only a tag", "tag.mp3", "TAG" + std::string(125, '\0'), false, 'U',
         "only a tag"},
        // The writable folder.
        {"a capture killed while it wrote", "Image_Save.png.part",
         pngHeaderOnly(768, 1024).substr(0, 20), false, 'W', "did not finish"},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder_.file(c.name);
        // Has to come before the damage is written below, or it would repair the file this row is
        // about.
        if (c.use == 'T')
            writeAtlasPages();
        // The name may be one of the good files written above, as with pageA.png, so leaving the
        // write out would not be enough. Removing a file that does not exist is not an error.
        if (c.absent)
            std::filesystem::remove(path);
        else
            folder_.write(c.name, c.content);
        // The texture limit is known only at run time. With a limit of 16384 the picture becomes
        // 16385 x 1, a single row of 65540 bytes, one pixel too wide but small enough to write
        // quickly.
        if (std::string(c.name) == "wide.png") {
            GLint limit = 0;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
            ASSERT_GT(limit, 0);
            const std::vector<unsigned char> row(static_cast<size_t>(limit + 1) * 4, 200);
            ASSERT_TRUE(engine::savePng(path, row.data(), limit + 1, 1));
        }
        // Starts after the files are prepared, so lines logged while writing them are not counted
        // against the row.
        TraceRecorder trace;
        switch (c.use) {
            case 'L':
                // The helpers' own ASSERTs end just the helper. The checks after the switch still
                // run for that row.
                readLayout(path);
                break;
            case 'P':
                runParticles(path, parent_);
                break;
            case 'S':
                drawSkeleton(path, folder_.file("good.atlas"));
                break;
            case 'A':
                folder_.write("good.json", goodSkeleton);
                drawSkeleton(folder_.file("good.json"), path);
                break;
            case 'T':
                drawAtlasPictures(folder_.path());
                break;
            case 'W': {
                engine::FileUtils& files = engine::FileUtils::getInstance();
                const std::string previous = files.getWritablePath();
                files.setWritablePath(folder_.path());
                // The clean-up is expected both to delete the unfinished capture and to say so.
                // The writable folder is switched to the scratch folder round this call alone and
                // then restored.
                engine::RenderTexture::removeUnfinishedSaves();
                files.setWritablePath(previous);
                EXPECT_FALSE(folder_.exists(c.name));
                break;
            }
            case 'U':
                // Clears what earlier rows left in the shared engine. The same file is then used
                // three times, twice as an effect and once as music, and must still be named in
                // one line and not three.
                engine::AudioEngine::getInstance().reset();
                engine::AudioEngine::getInstance().playEffect(path);
                engine::AudioEngine::getInstance().playBackgroundMusic(path, true);
                engine::AudioEngine::getInstance().playEffect(path, true);
                break;
            case 'I': {
                engine::Texture2D* picture =
                    engine::Director::getInstance().getTextureCache().addImage(path);
                // Null is allowed for a picture that cannot be loaded. One that is returned is
                // also drawn, so a complaint that comes up at that stage is counted too.
                if (picture) {
                    engine::Renderer& r = gltest::renderer();
                    engine::Quad quad{};
                    r.drawQuad(picture, quad, engine::BlendFunc::premultiplied());
                    r.flush();
                }
                break;
            }
        }
        // Lines that do not contain the file's name are ignored, so the engine may log other
        // things. A problem reported twice for the same file fails the row.
        std::vector<std::string> naming;
        for (const std::string& line : trace.logs()) {
            if (line.find(c.name) != std::string::npos)
                naming.push_back(line);
        }
        // Must be an ASSERT, since naming[0] is read next. It ends the whole test, so the rows
        // after a failing one are not run; the message prints the complete log to show what was
        // said instead.
        ASSERT_EQ(naming.size(), 1u) << "lines: " << ::testing::PrintToString(trace.logs());
        EXPECT_NE(naming[0].find(c.says), std::string::npos) << naming[0];
        // Frees what this row left in the pool, so textures and nodes of one damaged file do not
        // pile up over the table.
        engine::AutoreleasePool::drain();
    }
}

}  // namespace
