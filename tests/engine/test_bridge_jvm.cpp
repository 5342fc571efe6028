// The bridge against a real JVM, started inside the test process from the JDK's libjvm.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/JniHelper.h"
#include "support/CleanEngineTest.h"
#include "support/TraceRecorder.h"

using engine::JniHelper;
using engine::JniMethodInfo;
using testsupport::TraceRecorder;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC sets a macro for the address sanitizer, while Clang answers through __has_feature. The
// second test is nested because a compiler without __has_feature could not parse the call if it
// stood in the same condition.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Candidates are tried in order, with JAVA_HOME ahead of the two system folders. When none holds
// the library, the caller's empty() check turns the result into a null JavaVM, and the fixture
// then skips its tests instead of failing.
std::string findLibjvm() {
    std::vector<std::string> homes;
    if (const char* home = std::getenv("JAVA_HOME"))
        homes.push_back(home);
    homes.push_back("/usr/lib/jvm/default-java");
    homes.push_back("/usr/lib/jvm/java-17-openjdk-amd64");
    for (const std::string& home : homes) {
        // This is the folder layout of JDK 9 and later. A JAVA_HOME with another layout simply
        // falls through to the next candidate.
        const std::string path = home + "/lib/server/libjvm.so";
        if (std::filesystem::exists(path))
            return path;
    }
    return "";
}

// One JVM per process: the JNI invocation interface cannot start a second one, so it stays
// up until the process ends.
JavaVM* sharedJavaVM() {
    // The lambda runs once, on the first call, and its result is kept even when it is null. After
    // one failed start the later tests therefore skip at once without trying again.
    static JavaVM* vm = []() -> JavaVM* {
        const std::string library = findLibjvm();
        if (library.empty())
            return nullptr;
        // The handle is not closed, because the JVM's code has to stay mapped for as long as the
        // returned pointer is used.
        void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle)
            return nullptr;
        using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
        // Finding the entry point by name at run time means this file needs no libjvm when
        // linking, so a machine without a JDK gets skipped tests and not a program that cannot
        // start.
        auto create = reinterpret_cast<CreateJavaVM>(::dlsym(handle, "JNI_CreateJavaVM"));
        if (!create)
            return nullptr;
        // -Xcheck:jni makes the JVM stop at JNI misuse; -Xrs leaves the test's signals alone;
        // no performance-data file and a small heap, as this JVM only serves a few calls.
        JavaVMOption options[] = {{const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-XX:-UsePerfData"), nullptr},
                                  {const_cast<char*>("-Xmx64m"), nullptr}};
        // Value initialisation leaves ignoreUnrecognized false, so a JVM that does not know one of
        // the options refuses to start, and the tests skip.
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // Creating the JVM also attaches the calling thread. The env handed back belongs to that
        // thread alone and is dropped here; SetUp asks JniHelper for it again.
        if (create(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return nullptr;
        return created;
    }();
    return vm;
}

class RealJvmTest : public testsupport::CleanEngineTest {
protected:
    // Both skips leave SetUp before env_ is set. GoogleTest still calls TearDown after a skip,
    // which is why TearDown tests env_ before touching it.
    void SetUp() override {
        CleanEngineTest::SetUp();
        if (kSanitized)
            GTEST_SKIP() << "a JVM does not run under the address sanitizer";
        JavaVM* vm = sharedJavaVM();
        if (!vm)
            GTEST_SKIP() << "no JDK libjvm.so found";
        JniHelper::setJavaVM(vm);
        env_ = JniHelper::getEnv();
        ASSERT_NE(env_, nullptr);
        // Local references are normally freed when native code returns to Java, which this thread
        // does not do. The frame collects those a test creates so that TearDown can drop them
        // together.
        ASSERT_EQ(env_->PushLocalFrame(64), 0);
    }
    void TearDown() override {
        if (env_) {
            // The JVM and this thread's env outlive the test, so a leftover exception would reach
            // the next one. It is reported as a failure here and then cleared.
            EXPECT_FALSE(env_->ExceptionCheck()) << "an exception was left pending";
            env_->ExceptionClear();
            env_->PopLocalFrame(nullptr);
        }
        CleanEngineTest::TearDown();
    }

    // System.getProperty through plain JNI, to see what a bridge call did.
    std::string property(const std::string& name) {
        jclass system = env_->FindClass("java/lang/System");
        jmethodID get = env_->GetStaticMethodID(system, "getProperty",
                                                "(Ljava/lang/String;)Ljava/lang/String;");
        jstring key = env_->NewStringUTF(name.c_str());
        auto value = static_cast<jstring>(env_->CallStaticObjectMethod(system, get, key));
        EXPECT_FALSE(env_->ExceptionCheck());
        // A property that was not set comes back as a null jstring, so this relies on
        // jstringToString accepting null, which JavaStringsComeBackAsUtf8 checks.
        std::string text = JniHelper::jstringToString(env_, value);
        env_->DeleteLocalRef(value);
        env_->DeleteLocalRef(key);
        env_->DeleteLocalRef(system);
        return text;
    }

    JNIEnv* env_ = nullptr;
};

TEST_F(RealJvmTest, LooksUpAndCallsAStaticMethod) {
    TraceRecorder capture;
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, "java/lang/System", "setProperty",
                                               "(Ljava/lang/String;Ljava/lang/String;)"
                                               "Ljava/lang/String;"));
    // The call is made on the test's own thread, so the helper must hand back the same env that
    // SetUp received.
    EXPECT_EQ(info.env, env_);
    EXPECT_NE(info.classID, nullptr);
    EXPECT_NE(info.methodID, nullptr);
    JniHelper::callStaticMethodWithStrings(info, {"velmora.bridge", "called"});
    JniHelper::releaseMethodInfo(info);
    EXPECT_EQ(info.classID, nullptr);
    // Reading the value back through plain JNI proves that Java really ran the call. The trace
    // checked below shows just what the bridge recorded.
    EXPECT_EQ(property("velmora.bridge"), "called");
    EXPECT_EQ(
        capture.on("java"),
        std::vector<std::string>{"java/lang/System.setProperty \"velmora.bridge\" \"called\""});
}

TEST_F(RealJvmTest, TextCrossesTheBridgeUnchanged) {
    // JNI's own UTF functions use a modified UTF-8 that writes NUL as two bytes and characters
    // outside the BMP as two surrogates of three bytes each. Those rows fail if plain UTF-8 is
    // passed to them directly. The NUL row gives its length because a C string would end after the
    // "a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ascii", "Image_Save.png"},
        {"accents", "Prinzessin \xC3\xBC \xC3\xA9t\xC3\xA9"},
        {"outside the BMP", "crown \xF0\x9F\x91\x91"},
        {"NUL byte", std::string("a\0b", 3)},
        {"empty", ""},
    };
    // One property is reused for the whole table, so a call that silently did nothing would show
    // up as the text of the row before.
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        JniMethodInfo info;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(
            info, "java/lang/System", "setProperty",
            "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"));
        JniHelper::callStaticMethodWithStrings(info, {"velmora.text", text});
        JniHelper::releaseMethodInfo(info);
        EXPECT_EQ(property("velmora.text"), text);
    }
    // Bytes that are not UTF-8 arrive as replacement characters instead of breaking the call.
    JniMethodInfo info;
    ASSERT_TRUE(
        JniHelper::getStaticMethodInfo(info, "java/lang/System", "setProperty",
                                       "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"));
    // The byte FF cannot occur in UTF-8. It becomes U+FFFD, which is EF BF BD when read back,
    // while the x and y around it survive.
    JniHelper::callStaticMethodWithStrings(info, {"velmora.text", "x\xFFy"});
    JniHelper::releaseMethodInfo(info);
    EXPECT_EQ(property("velmora.text"), "x\xEF\xBF\xBDy");
}

TEST_F(RealJvmTest, MissingClassOrMethodFailsCleanly) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
    };
    // The first row fails at the class, the other two at the method after the class was found. In
    // both situations classID must end up null, so a caller has nothing to release.
    const std::vector<Case> cases = {
        {"com/tarnwick/velmora/Velmora", "showMore", "()Lcom/tarnwick/velmora/Velmora;"},
        {"java/lang/System", "noSuchMethod", "()V"},
        {"java/lang/System", "getProperty", "()V"},  // right name, wrong signature
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method);
        TraceRecorder capture;
        JniMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, c.className, c.method, c.signature));
        // A failed JNI lookup leaves a Java exception pending, and most JNI calls made in that
        // state are misuse. The helper has to clear it before returning false.
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_EQ(info.classID, nullptr);
        EXPECT_EQ(capture.on("java-missing"),
                  std::vector<std::string>{std::string(c.className) + "." + c.method});
    }
}

TEST_F(RealJvmTest, ExceptionsThrownByJavaAreCleared) {
    struct Case {
        const char* method;
        const char* signature;
        std::string arg;
    };
    const std::vector<Case> cases = {
        {"loadLibrary", "(Ljava/lang/String;)V", "velmora_no_such_library"},  // void
        {"getProperty", "(Ljava/lang/String;)Ljava/lang/String;", ""},        // object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        TraceRecorder capture;
        JniMethodInfo info;
        ASSERT_TRUE(
            JniHelper::getStaticMethodInfo(info, "java/lang/System", c.method, c.signature));
        JniHelper::callStaticMethodWithStrings(info, {c.arg});
        JniHelper::releaseMethodInfo(info);
        EXPECT_FALSE(env_->ExceptionCheck());
        // This has to be an ASSERT, as the next check reads logs()[0].
        ASSERT_EQ(capture.logs().size(), 1u);
        EXPECT_NE(capture.logs()[0].find("java/lang/System." + std::string(c.method)),
                  std::string::npos);
    }
}

TEST_F(RealJvmTest, AnotherThreadIsAttachedForItsCalls) {
    bool called = false;
    std::thread worker([&] {
        JniMethodInfo info;
        if (JniHelper::getStaticMethodInfo(info, "java/lang/System", "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)"
                                           "Ljava/lang/String;")) {
            // A JNIEnv is valid on one thread only, so the worker must get one of its own,
            // different from the fixture's.
            called = info.env != nullptr && info.env != env_;
            JniHelper::callStaticMethodWithStrings(info, {"velmora.thread", "worker"});
            JniHelper::releaseMethodInfo(info);
        }
    });
    // The join orders the worker's write to called before the read below, so a plain bool is
    // enough.
    worker.join();
    EXPECT_TRUE(called);
    EXPECT_EQ(property("velmora.thread"), "worker");
}

TEST_F(RealJvmTest, JavaStringsComeBackAsUtf8) {
    // D83D and DC51 are a surrogate pair for U+1F451, which is F0 9F 91 91 in UTF-8. The unpaired
    // D800 has no UTF-8 form and becomes U+FFFD. NewString takes raw UTF-16 units and a count, so
    // it lets the lone surrogate through.
    const jchar units[] = {'o', 'k', 0x00FC, 0xD83D, 0xDC51, 0xD800};  // ends in a lone surrogate
    jstring text = env_->NewString(units, 6);
    EXPECT_EQ(JniHelper::jstringToString(env_, text), "ok\xC3\xBC\xF0\x9F\x91\x91\xEF\xBF\xBD");
    env_->DeleteLocalRef(text);
    EXPECT_EQ(JniHelper::jstringToString(env_, nullptr), "");
}

}  // namespace
