// The leak checker itself, as the sanitizer build runs it (with the options every program of
// ours starts with): its tracer must survive what a GL test process holds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) && defined(VELMORA_TLS_MODULE)
#include <sanitizer/lsan_interface.h>

namespace {

constexpr std::uintptr_t kPage = 4096;
// A block of this size is the one glibc takes for the module's two longs; the allocator hands
// such blocks out 32 bytes apart, each 16 bytes past the start of its chunk.
constexpr std::size_t kBlockSize = 16;
constexpr std::uintptr_t kChunkSize = 32;

// The tracer used to die on a thread whose dynamic TLS block (Mesa's, LLVM's) starts 16 bytes
// past a page: it took the allocator's header before the block for the one glibc wrote before
// 2.19 and scanned from a small number ("Tracer caught signal 11: addr=0x13c8").
TEST(LeakChecker, ScansAThreadWhoseTlsBlockStartsJustPastAPage) {
    void* module = ::dlopen(VELMORA_TLS_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto blockOf = reinterpret_cast<void* (*)()>(::dlsym(module, "velmoraTlsBlock"));
    ASSERT_NE(blockOf, nullptr);

    std::uintptr_t block = 0;
    int leaksFound = -1;
    std::thread([&] {
        // A new thread takes small blocks from its own cache in address order: take them up
        // to the one before a page starts, so that the module's block is the page's first.
        constexpr std::size_t kMost = kPage / kChunkSize;
        void* taken[kMost];
        std::size_t count = 0;
        while (count < kMost) {
            taken[count] = std::malloc(kBlockSize);
            if ((reinterpret_cast<std::uintptr_t>(taken[count++]) + kChunkSize) % kPage == 16)
                break;
        }
        block = reinterpret_cast<std::uintptr_t>(blockOf());
        if (block % kPage == 16)
            leaksFound = __lsan_do_recoverable_leak_check();
        for (std::size_t i = 0; i < count; ++i) std::free(taken[i]);
    }).join();
    ::dlclose(module);

    if (block % kPage != 16)
        GTEST_SKIP() << "the allocator put the TLS block at " << std::hex << block
                     << ", not 16 bytes past a page: this runtime lays out blocks differently";
    EXPECT_EQ(leaksFound, 0) << "the check ran but reported a leak";
}

}  // namespace
#endif
