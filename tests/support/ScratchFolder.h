// A scratch folder for a case's own files, removed with everything in it when the case ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Makes a uniquely named folder under the system's temporary directory and deletes the whole tree
// on destruction. The helpers take names relative to that folder and join them by plain string
// concatenation, which works because the stored path ends with a slash.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing for it, as an exception leaving
        // a destructor would end the process.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

    void write(const std::string& name, const std::string& content) const {
        const std::filesystem::path target = path_ + name;
        // Lets a name carry subfolders: "a/b.txt" creates a first.
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << content;
    }
    std::string read(const std::string& name) const {
        // A file that cannot be opened reads as an empty string, so use exists to tell it from an
        // empty one.
        std::ifstream in(path_ + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ + name); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Lists the top level only, in unspecified order; sort before comparing several names.
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            out.push_back(entry.path().filename().string());
        }
        return out;
    }

private:
    std::string path_;
};

}  // namespace testsupport
