// Where files are: the assets folder (read-only content) and the writable folder.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Both folders are kept as absolute paths ending with '/'; until a host sets them, both are
// the current folder.
class FileUtils {
public:
    FileUtils();
    static FileUtils& getInstance();

    void setAssetsRoot(const std::string& folder);
    const std::string& getAssetsRoot() const { return assetsRoot_; }
    // The full path of a resource in the assets folder; a name that is absent comes back as
    // given. Absolute paths are returned unchanged. Names that climb out of the assets folder
    // ("..") are treated as absent.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;

    // Creates the folder when it is missing.
    void setWritablePath(const std::string& folder);
    // Always ends with '/'.
    std::string getWritablePath() const;

    // Whole file as bytes; false when it cannot be read. Relative names are looked up in the
    // assets folder, like fullPathForFilename.
    bool readFile(const std::string& path, std::vector<unsigned char>& out) const;
    bool readText(const std::string& path, std::string& out) const;

private:
    // The path of an existing regular file for `name`, by the rules of fullPathForFilename.
    bool resolveExisting(const std::string& name, std::string& path) const;

    std::string assetsRoot_;
    std::string writablePath_;
};

}  // namespace engine
