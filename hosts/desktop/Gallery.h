// The window's gallery: every picture the game saves is copied into the user's pictures
// folder, under Velmora/ with a name of the date and time it was taken. The game goes on
// writing its one file in its writable folder; the gallery only reads it.
#pragma once

#include <ctime>
#include <string>

namespace hosts {

// The user's pictures folder: what `xdg-user-dir PICTURES` says (an absolute path other than
// the home folder itself, which is its answer when none is set), else $HOME/Pictures. Empty
// without a home.
std::string userPicturesFolder();

class Gallery {
public:
    // `folder`: where the pictures go (made when the first one comes).
    explicit Gallery(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }

    // Copies `file`, a plain name in `writableDir`, into the gallery as "Velmora DATE TIME.png"
    // (.jpg for JPEG data; " 2", " 3" ... for another of the same second), never over a file
    // that is there. The path written, or empty with the reason in `error`.
    std::string keep(const std::string& writableDir, const std::string& file, std::time_t when,
                     std::string& error) const;

private:
    std::string folder_;
};

}  // namespace hosts
