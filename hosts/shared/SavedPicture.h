// The pictures the game saves, as the shells see them: the engine traces every file it writes
// (`file NAME PNG|JPEG WxH`), and each shell keeps the picture in its gallery and shows its
// "saved" card.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace hosts {

struct SavedPicture {
    std::string file;  // the name in the writable folder, e.g. "Image_Save.png"
    int width = 0;
    int height = 0;
};

// A trace line of the channel "file" as the picture it names. False for any other line, and
// for a name that is not a plain file of the writable folder (a folder in it, "..").
bool readSavedPicture(const char* channel, const std::string& text, SavedPicture& picture);

// True for a name with no folder in it: not empty, no '/', not "." or "..".
bool isPlainFileName(const std::string& name);

// ".png" or ".jpg" from the bytes themselves (the wardrobe writes JPEG data under a .png
// name); null when they are neither.
const char* pictureExtension(const unsigned char* bytes, std::size_t size);

// "Velmora 2027-01-01 16.45.12.png" for a picture saved at `when` (local time); a second
// picture of the same second adds " 2", and so on.
std::string galleryName(const std::tm& when, int sequence, const char* extension);

}  // namespace hosts
