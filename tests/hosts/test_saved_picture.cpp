// The shells learn of a saved picture from the engine's `file` trace line; what they accept
// there decides what they copy into a gallery.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "hosts/shared/SavedPicture.h"

namespace {

// Pins down how a trace line becomes a picture file name, how leading bytes decide the extension,
// and how a gallery name is built from a time. The line cases are a table run through one
// parameterised test, while the other two rules have plain tests of their own.
struct TraceCase {
    const char* channel;
    const char* text;
    bool read;
    // Compared only when the line is to be accepted; refused lines leave it empty.
    const char* file;
};

class SavedPictureLines : public ::testing::TestWithParam<TraceCase> {};

TEST_P(SavedPictureLines, AcceptOnlyPlainPictureFiles) {
    const TraceCase& c = GetParam();
    hosts::SavedPicture picture;
    // The channel counts as much as the text: the same picture line on "log" is refused.
    ASSERT_EQ(hosts::readSavedPicture(c.channel, c.text, picture), c.read) << c.text;
    if (c.read) {
        EXPECT_EQ(picture.file, c.file);
    }
}

// The kind and size are the last two words and the name is all before them, so "my picture.png PNG
// 10x20" yields "my picture.png". A zero width, a missing height, trailing words, an unlisted kind
// or a name with a folder in it refuses the line.
INSTANTIATE_TEST_SUITE_P(
    Shells, SavedPictureLines,
    ::testing::Values(TraceCase{"file", "Image_Save.png PNG 768x1024", true, "Image_Save.png"},
                      TraceCase{"file", "Image_Save.png JPEG 768x1112", true, "Image_Save.png"},
                      TraceCase{"file", "my picture.png PNG 10x20", true, "my picture.png"},
                      TraceCase{"log", "Image_Save.png PNG 768x1024", false, ""},
                      TraceCase{"file", "Image_Save.png GIF 768x1024", false, ""},
                      TraceCase{"file", "Image_Save.png PNG 768", false, ""},
                      TraceCase{"file", "Image_Save.png PNG 0x10", false, ""},
                      TraceCase{"file", "Image_Save.png PNG 10x10 more", false, ""},
                      TraceCase{"file", "../Pictures/x.png PNG 10x10", false, ""},
                      TraceCase{"file", "sub/x.png PNG 10x10", false, ""},
                      TraceCase{"file", ".. PNG 10x10", false, ""},
                      TraceCase{"file", "PNG 10x10", false, ""}, TraceCase{"file", "", false, ""}));

TEST(SavedPictureKind, ComesFromTheBytesNotTheName) {
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0};
    const unsigned char jpeg[] = {0xff, 0xd8, 0xff, 0xe0};
    // Eight bytes, as long as the PNG signature, so it is refused for its content and not its
    // length.
    const unsigned char text[] = {'h', 'e', 'l', 'l', 'o', '!', '!', '!'};
    EXPECT_STREQ(hosts::pictureExtension(png, sizeof png), ".png");
    EXPECT_STREQ(hosts::pictureExtension(jpeg, sizeof jpeg), ".jpg");
    EXPECT_EQ(hosts::pictureExtension(text, sizeof text), nullptr);
    // The right first four bytes are not enough: the whole signature must lie within the given
    // size.
    EXPECT_EQ(hosts::pictureExtension(png, 4), nullptr);
}

TEST(GalleryName, IsTheDateAndTimeWithACountForTheSameSecond) {
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so this is January 2027.
    when.tm_year = 2027 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    EXPECT_EQ(hosts::galleryName(when, 1, ".png"), "Velmora 2027-01-02 09.05.07.png");
    // A count of 1 adds nothing to the name, while 3 adds " 3" before the extension.
    EXPECT_EQ(hosts::galleryName(when, 3, ".jpg"), "Velmora 2027-01-02 09.05.07 3.jpg");
}

}  // namespace
