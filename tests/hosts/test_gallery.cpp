// The window's gallery: what lands in the pictures folder, under which name, and what never
// leaves it.
#ifdef VELMORA_HAS_GALLERY
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "hosts/desktop/Gallery.h"

namespace {

namespace fs = std::filesystem;

// Exercises the desktop gallery against real files in a temporary tree made afresh for each case.
// A case writes source files under root_/data, asks the gallery to keep one by name, then judges
// the returned path, the error text and the bytes on disk. A refusal shows as an empty path
// together with a filled error. The last case checks instead how the pictures folder is chosen
// from the environment, with HOME pointed into the same tree.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/velmora-gallery-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "data");
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path root_;
};

// Only the leading bytes are those of a real picture; the rest is filler, so these cases rely on
// the kind being told from the start of the file.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a picture";
const std::string kJpeg = std::string("\xff\xd8\xff\xe0", 4) + "rest of a picture";

TEST_F(GalleryTest, KeepsEachPictureUnderItsTimeWithTheKindItReallyIs) {
    const hosts::Gallery gallery((root_ / "Pictures" / "Velmora").string());
    // All three calls pass the same second, which forces the gallery to tell their names apart.
    const std::time_t when = 1798790400;  // one second, three pictures
    std::string error;
    write(root_ / "data" / "Image_Save.png", kPng);
    const std::string first =
        gallery.keep((root_ / "data").string(), "Image_Save.png", when, error);
    const std::string second =
        gallery.keep((root_ / "data").string(), "Image_Save.png", when, error);
    // The wardrobe's JPEG data under the .png name.
    write(root_ / "data" / "Image_Save.png", kJpeg);
    // The source name still ends in .png, yet the kept copy must end in .jpg because its bytes are
    // JPEG.
    const std::string third =
        gallery.keep((root_ / "data").string(), "Image_Save.png", when, error);
    ASSERT_FALSE(first.empty()) << error;
    ASSERT_FALSE(second.empty()) << error;
    ASSERT_FALSE(third.empty()) << error;
    EXPECT_EQ(fs::path(first).parent_path(), root_ / "Pictures" / "Velmora");
    EXPECT_EQ(fs::path(first).extension(), ".png");
    // The first picture gets the bare time as its name; the next of that second gets the same stem
    // plus " 2", leaving the first file untouched.
    EXPECT_EQ(fs::path(second).stem().string(), fs::path(first).stem().string() + " 2");
    EXPECT_EQ(fs::path(third).extension(), ".jpg");
    EXPECT_EQ(read(first), kPng);
    EXPECT_EQ(read(second), kPng);
    EXPECT_EQ(read(third), kJpeg);
}

TEST_F(GalleryTest, NeverReadsOutsideTheWritableFolderNorKeepsWhatIsNoPicture) {
    const hosts::Gallery gallery((root_ / "Pictures" / "Velmora").string());
    // A valid picture, so its refusal below can only come from the path that leads out of data,
    // not from its content.
    write(root_ / "secret.png", kPng);
    write(root_ / "data" / "notes.png", "just some words, not a picture");
    for (const char* name :
         {"../secret.png", "/etc/passwd", "..", "", "notes.png", "missing.png"}) {
        std::string error;
        EXPECT_TRUE(gallery.keep((root_ / "data").string(), name, 0, error).empty()) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    // Passes whether the folder was never made or was made and left empty.
    EXPECT_FALSE(fs::exists(root_ / "Pictures" / "Velmora") &&
                 !fs::is_empty(root_ / "Pictures" / "Velmora"));
}

TEST_F(GalleryTest, APicturesFolderThatCannotBeMadeIsSaidNotHidden) {
    write(root_ / "data" / "Image_Save.png", kPng);
    // A plain file in the parent's place makes creating Pictures/Velmora fail whatever the user's
    // permissions.
    write(root_ / "Pictures", "a file where the folder should be");
    const hosts::Gallery gallery((root_ / "Pictures" / "Velmora").string());
    std::string error;
    EXPECT_TRUE(gallery.keep((root_ / "data").string(), "Image_Save.png", 0, error).empty());
    EXPECT_NE(error.find("Pictures"), std::string::npos) << error;
}

TEST_F(GalleryTest, ThePicturesFolderIsTheUsersOrElsePicturesInTheHome) {
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string savedHome = oldHome ? oldHome : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("HOME", root_.c_str(), 1);
    // With this unset, the lookup falls back to .config under the temporary HOME.
    unsetenv("XDG_CONFIG_HOME");
    // No folder set: xdg-user-dir answers the home itself, or is not there.
    EXPECT_EQ(hosts::userPicturesFolder(), (root_ / "Pictures").string());
    if (std::system("command -v xdg-user-dir >/dev/null 2>&1") == 0) {
        fs::create_directories(root_ / ".config");
        // $HOME is written literally; the expected root_/Bilder shows it gets expanded on reading.
        write(root_ / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        EXPECT_EQ(hosts::userPicturesFolder(), (root_ / "Bilder").string());
    }
    setenv("HOME", savedHome.c_str(), 1);
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

}  // namespace
#endif
