// Where files are: the assets folder (read-only content) and the writable folder.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setAssetsRoot(const std::string& folder);
    const std::string& getAssetsRoot() const { return assetsRoot_; }
    // The full path of a resource in the assets folder; a name that is absent comes back as
    // given. Absolute paths are returned unchanged. Names that climb out of the assets folder
    // ("..") are treated as absent.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;

    void setWritablePath(const std::string& folder);
    // Always ends with '/'.
    std::string getWritablePath() const;

    // Whole file as bytes; false when it cannot be read.
    bool readFile(const std::string& path, std::vector<unsigned char>& out) const;
    bool readText(const std::string& path, std::string& out) const;

private:
    std::string assetsRoot_;
    std::string writablePath_;
};

}  // namespace engine
