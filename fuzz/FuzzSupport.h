// Shared by the fuzz targets: a private scratch folder in memory, inputs written to files for
// the readers that take a path, and a check that stops the run when an invariant breaks.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/data/FileUtils.h"

namespace fuzzsupport {

// A folder of this process, on tmpfs where there is one (writes and fsyncs cost nothing).
inline const std::string& scratch() {
    static const std::string folder = [] {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/velmora-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        engine::FileUtils::getInstance().setAssetsRoot(pattern);
        engine::FileUtils::getInstance().setWritablePath(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(engine::FileUtils::getInstance().getWritablePath(),
                                        ignored);
        });
        return pattern + "/";
    }();
    return folder;
}

// Writes the input to `name` in the scratch folder; returns its full path.
inline std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratch() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

// An invariant of the reader broke: libFuzzer reports the crash with the input that did it.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

}  // namespace fuzzsupport
