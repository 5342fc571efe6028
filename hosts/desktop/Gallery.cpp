#include "hosts/desktop/Gallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "hosts/shared/SavedPicture.h"

namespace hosts {
namespace {

// Pictures the game writes are a few hundred kilobytes; anything far larger is not one.
constexpr std::size_t kMostPictureBytes = 64u << 20;
// Names tried for pictures of the same second before giving up.
constexpr int kMostSameSecond = 1000;

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// "/home/a/" and "/home/a" are one folder.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool writeAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string userPicturesFolder() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return std::string();
    // A fixed command line: nothing from outside goes into it.
    std::string answer;
    if (FILE* pipe = ::popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        char line[4096];
        if (std::fgets(line, sizeof line, pipe))
            answer = trimmed(line);
        ::pclose(pipe);
    }
    const std::string homeFolder = withoutTrailingSlashes(home);
    if (!answer.empty() && answer[0] == '/' && withoutTrailingSlashes(answer) != homeFolder)
        return answer;
    return homeFolder + "/Pictures";
}

std::string Gallery::keep(const std::string& writableDir, const std::string& file, std::time_t when,
                          std::string& error) const {
    // The game names its own file; even so, only a plain name of its folder is read.
    if (!isPlainFileName(file)) {
        error = "\"" + file + "\" is not a file of the writable folder";
        return std::string();
    }
    std::ifstream in(std::filesystem::path(writableDir) / file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return std::string();
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const char* extension = pictureExtension(bytes.data(), bytes.size());
    if (!extension || bytes.size() > kMostPictureBytes) {
        error = file + " is not a PNG or JPEG picture";
        return std::string();
    }
    std::error_code failed;
    std::filesystem::create_directories(folder_, failed);
    if (failed) {
        error = "cannot make " + folder_ + ": " + failed.message();
        return std::string();
    }
    std::tm local{};
    localtime_r(&when, &local);
    for (int sequence = 1; sequence <= kMostSameSecond; ++sequence) {
        // The name is made here from the date alone: it cannot lead out of the folder.
        const std::string path =
            (std::filesystem::path(folder_) / galleryName(local, sequence, extension)).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return std::string();
        }
        const bool written = writeAll(fd, bytes);
        if (::close(fd) != 0 || !written) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            ::unlink(path.c_str());
            return std::string();
        }
        return path;
    }
    error = "too many pictures of the same second in " + folder_;
    return std::string();
}

}  // namespace hosts
