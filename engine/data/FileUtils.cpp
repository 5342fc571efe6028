/*
 * Finds and reads asset files, and keeps the folder for written ones. Relative names are
 * normalised and joined to the assets root, while absolute paths are used as they are, so a full
 * path from one lookup can be passed to another. Lookups and reads all go through resolveExisting,
 * which accepts only regular files. Both folders are stored with a trailing slash, so a name can
 * be appended directly.
 */
#include "engine/data/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a link to a regular file passes, while a folder does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The name with "." and empty components dropped and ".." applied; false when a ".." would
// climb above the assets folder, so such a name can never reach a file outside it.
bool normaliseRelative(const std::string& name, std::string& out) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        std::string part = name.substr(start, end - start);
        // "a/./b/../c" becomes "a/c". In "a/../../b" the second ".." finds no part left to drop,
        // so the name is refused.
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    // Names such as "." or "a/.." reduce to the assets folder itself, which is no file.
    if (parts.empty())
        return false;
    out.clear();
    for (const std::string& part : parts) {
        if (!out.empty())
            out += '/';
        out += part;
    }
    return true;
}

// Folders are kept absolute: a full path handed out must name the same file whatever the
// current folder is, and must not be taken for a resource name when it comes back.
std::string absoluteFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error);
    // On an error the folder is kept as given. lexically_normal only edits the text, so links are
    // not resolved and the folder need not exist.
    std::string out = error ? folder : path.lexically_normal().string();
    if (!out.empty() && out.back() != '/')
        out += '/';
    return out;
}

}  // namespace

FileUtils::FileUtils() : assetsRoot_(absoluteFolder(".")), writablePath_(absoluteFolder(".")) {}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetsRoot(const std::string& folder) {
    assetsRoot_ = absoluteFolder(folder.empty() ? std::string(".") : folder);
}

// May fill path even when it returns false, so use path only after a true result.
bool FileUtils::resolveExisting(const std::string& name, std::string& path) const {
    if (name.empty())
        return false;
    if (isAbsolute(name)) {
        path = name;
        return isRegularFile(path);
    }
    std::string relative;
    if (!normaliseRelative(name, relative))
        return false;
    path = assetsRoot_ + relative;
    return isRegularFile(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string path;
    return resolveExisting(name, path) ? path : name;
}

bool FileUtils::isFileExist(const std::string& path) const {
    std::string resolved;
    return resolveExisting(path, resolved);
}

void FileUtils::setWritablePath(const std::string& folder) {
    writablePath_ = absoluteFolder(folder.empty() ? std::string(".") : folder);
    std::error_code error;
    // Missing parents are created too, and a folder that already exists is no error. A failure is
    // only logged: the new path stays set.
    std::filesystem::create_directories(writablePath_, error);
    if (error) {
        log("Cannot create the writable folder \"%s\": %s", writablePath_.c_str(),
            error.message().c_str());
    }
}

std::string FileUtils::getWritablePath() const {
    return writablePath_;
}

bool FileUtils::readFile(const std::string& path, std::vector<unsigned char>& out) const {
    out.clear();
    std::string resolved;
    if (!resolveExisting(path, resolved))
        return false;
    FILE* file = std::fopen(resolved.c_str(), "rb");
    if (!file)
        return false;
    unsigned char buffer[64 * 1024];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        out.insert(out.end(), buffer, buffer + count);
    }
    // fread returns 0 at the end of the file and on an error alike, so ferror must tell them apart
    // before the file is closed. A partial read is discarded, while an empty file succeeds with no
    // bytes.
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok)
        out.clear();
    return ok;
}

bool FileUtils::readText(const std::string& path, std::string& out) const {
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes)) {
        out.clear();
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace engine
