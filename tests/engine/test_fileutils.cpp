/*
 * Checks how FileUtils turns resource names into paths, reads files and keeps its assets and
 * writable folders. The fixture fills a fresh scratch folder on disk, points the shared FileUtils
 * instance at the assets folder in it, and the tests compare what comes back with paths built from
 * the same scratch folder. Names are resolved inside the assets folder, while absolute paths
 * bypass it, so secret.txt can be reached by its full path but not by a climbing name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/FileUtils.h"
#include "support/CleanEngineTest.h"
#include "support/ScratchFolder.h"

using engine::FileUtils;
using testsupport::ScratchFolder;

namespace {

// An assets folder inside a scratch folder, with one file beside it that no resource name
// may reach.
class FileUtilsTest : public testsupport::CleanEngineTest {
protected:
    // The root is passed without a trailing slash, which is what gives the slash test something to
    // prove. Because FileUtils is one shared instance, setting the root here also replaces one
    // left by an earlier test.
    void SetUp() override {
        CleanEngineTest::SetUp();
        scratch_.write("assets/a.txt", "alpha");
        scratch_.write("assets/sub/b.txt", "beta");
        scratch_.write("assets/MAIN SCREEN.mp3", "sound");
        std::filesystem::create_directories(scratch_.file("assets/folder"));
        scratch_.write("secret.txt", "outside");
        files().setAssetsRoot(scratch_.file("assets"));
    }
    static FileUtils& files() { return FileUtils::getInstance(); }
    std::string assets(const std::string& name) const { return scratch_.file("assets/" + name); }

    // GoogleTest builds a new fixture for each test, so files written by one test are gone before
    // the next.
    ScratchFolder scratch_;
};

TEST_F(FileUtilsTest, AssetsRootGetsATrailingSlash) {
    EXPECT_EQ(files().getAssetsRoot(), scratch_.file("assets/"));
}

TEST_F(FileUtilsTest, FullPathFindsAssetsAndGivesAbsentNamesBack) {
    struct Case {
        std::string name;
        std::string expected;  // empty: the name as given
        bool exists;
    };
    // Dots are judged by where the path ends up: "sub/../a.txt" goes down and back up to assets
    // and is found, while "sub/../../secret.txt" goes one level higher and is not.
    const std::vector<Case> cases = {
        {"a.txt", assets("a.txt"), true},
        {"sub/b.txt", assets("sub/b.txt"), true},
        {"./sub//b.txt", assets("sub/b.txt"), true},
        {"sub/../a.txt", assets("a.txt"), true},
        {"MAIN SCREEN.mp3", assets("MAIN SCREEN.mp3"), true},
        {"missing.png", "", false},
        {"sub/missing.png", "", false},
        {"folder", "", false},  // a folder is not a resource
        {"", "", false},
        // Climbing out of the assets folder finds nothing, even where a file exists.
        {"../secret.txt", "", false},
        {"sub/../../secret.txt", "", false},
        {"./../secret.txt", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name: \"" + c.name + "\"");
        EXPECT_EQ(files().fullPathForFilename(c.name), c.expected.empty() ? c.name : c.expected);
        EXPECT_EQ(files().isFileExist(c.name), c.exists);
    }
}

TEST_F(FileUtilsTest, AbsolutePathsAreUnchanged) {
    const std::string outside = scratch_.file("secret.txt");
    EXPECT_EQ(files().fullPathForFilename(outside), outside);
    EXPECT_TRUE(files().isFileExist(outside));
    const std::string absent = scratch_.file("nothing.txt");
    EXPECT_EQ(files().fullPathForFilename(absent), absent);
    EXPECT_FALSE(files().isFileExist(absent));
}

TEST_F(FileUtilsTest, RelativeFoldersBecomeAbsolute) {
    // A full path handed out must still name the file when it is passed back in.
    const std::string relative =
        std::filesystem::relative(scratch_.file("assets"), std::filesystem::current_path())
            .string();
    ASSERT_FALSE(relative.empty());
    // An absolute path here would pass the checks below without testing any conversion.
    ASSERT_NE(relative[0], '/');
    files().setAssetsRoot(relative);
    EXPECT_EQ(files().getAssetsRoot(), scratch_.file("assets/"));
    const std::string full = files().fullPathForFilename("a.txt");
    EXPECT_EQ(full, assets("a.txt"));
    EXPECT_TRUE(files().isFileExist(full));

    // The ".." must be folded away: assets/../data becomes the data folder beside assets.
    files().setWritablePath(relative + "/../data");
    EXPECT_EQ(files().getWritablePath(), scratch_.file("data/"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesByResourceNameOrPath) {
    // The explicit length keeps the bytes after the NUL; without it the string would stop after
    // four.
    const std::string binary("\x89PNG\0\r\n\xff", 8);
    scratch_.write("assets/pic.bin", binary);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(files().readFile("pic.bin", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);

    std::string text;
    ASSERT_TRUE(files().readText(files().fullPathForFilename("sub/b.txt"), text));
    EXPECT_EQ(text, "beta");
    // Reusing text shows that a read replaces the old content: "outside", not "betaoutside".
    ASSERT_TRUE(files().readText(scratch_.file("secret.txt"), text));
    EXPECT_EQ(text, "outside");
}

TEST_F(FileUtilsTest, ReadingWhatIsNotThereFailsAndGivesNothing) {
    for (const std::string name : {"missing.txt", "../secret.txt", "folder", ""}) {
        SCOPED_TRACE("name: \"" + name + "\"");
        // Filled beforehand so that a failed read which left its output untouched would be
        // noticed.
        std::string text = "stale";
        EXPECT_FALSE(files().readText(name, text));
        EXPECT_EQ(text, "");
        std::vector<unsigned char> bytes = {1, 2};
        EXPECT_FALSE(files().readFile(name, bytes));
        EXPECT_TRUE(bytes.empty());
    }
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash) {
    // None of the three levels exists yet, so the parents must be created too.
    const std::string nested = scratch_.file("data/deeper/still");
    files().setWritablePath(nested);
    EXPECT_EQ(files().getWritablePath(), nested + "/");
    EXPECT_TRUE(std::filesystem::is_directory(nested));

    files().setWritablePath(scratch_.path());
    EXPECT_EQ(files().getWritablePath(), scratch_.path());  // no doubled slash
}

}  // namespace
