/*
 * Calls static Java methods with string arguments, through JNI when a Java VM is set and through
 * the simulated shell otherwise. A caller looks the method up, which fills a JniMethodInfo, then
 * makes the call, and finally releases the info to free its class reference. The info holds a
 * JNIEnv and a local reference, which JNI ties to one thread, so all three steps belong on the
 * thread that did the lookup. Exceptions from lookups and calls are cleared here, since most JNI
 * functions must not run while one is pending.
 */
#include "engine/bridge/JniHelper.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/data/Utf8.h"

namespace engine {

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_4;
constexpr const char* kJavaString = "Ljava/lang/String;";

JavaVM* g_javaVM = nullptr;

// Detaches, when its thread ends, a thread that getEnv attached: an attached thread that
// exits without detaching keeps the JVM from shutting down.
struct AttachedThread {
    // Stays null on a thread that was attached by other means, such as one Java created, so its
    // exit does not detach it here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm)
            vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

std::string classDotMethod(const JniMethodInfo& info) {
    return info.className + "." + info.methodName;
}

// The return type of a method signature such as "(Ljava/lang/String;)V": its first character
// after ')', or 0 when the signature is not of that form.
char returnKind(const std::string& signature) {
    const size_t close = signature.find(')');
    // The last test rejects a signature that ends at ')', such as "()", which names no return
    // type.
    if (signature.empty() || signature[0] != '(' || close == std::string::npos ||
        close + 1 >= signature.size()) {
        return 0;
    }
    return signature[close + 1];
}

// Whether the parameters are exactly `count` strings: JNI cannot check what a native caller
// passes, and a mismatch would crash the JVM.
bool takesStrings(const std::string& signature, size_t count) {
    const size_t close = signature.find(')');
    // This must come first: it also proves that close was found and is at least 1, which the close
    // - 1 below relies on.
    if (returnKind(signature) == 0)
        return false;
    std::string expected;
    for (size_t i = 0; i < count; ++i) expected += kJavaString;
    // Compares the text between the parentheses. With count 0 the expected text is empty, so only
    // "()" matches.
    return signature.compare(1, close - 1, expected) == 0;
}

// Java strings are UTF-16; NewStringUTF would want "modified UTF-8", which arbitrary text is
// not (a NUL byte or a four-byte sequence breaks it). Invalid bytes become U+FFFD.
std::u16string toUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t codePoint;
        if (!decodeUtf8(text, pos, codePoint)) {
            codePoint = 0xFFFD;
            ++pos;
        }
        // Code points past U+FFFF take two units. U+1F600 less 0x10000 is 0xF600; its high bits
        // 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
            out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            out += static_cast<char16_t>(codePoint);
        }
    }
    return out;
}

bool clearException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    log("Java call %s threw an exception", what.c_str());
    return true;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_javaVM = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return g_javaVM;
}

JNIEnv* JniHelper::getEnv() {
    if (!g_javaVM)
        return nullptr;
    void* env = nullptr;
    const jint status = g_javaVM->GetEnv(&env, kJniVersion);
    if (status == JNI_OK)
        return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching it; other errors, such as an unsupported
    // JNI version, end the lookup.
    if (status != JNI_EDETACHED) {
        log("Cannot get the Java environment (error %d)", static_cast<int>(status));
        return nullptr;
    }
    if (g_javaVM->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        log("Cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Set only after this code attached the thread, so that its exit detaches it. Later calls on
    // the thread take the JNI_OK path above.
    t_attached.vm = g_javaVM;
    return static_cast<JNIEnv*>(env);
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature) {
    // Clears handles from an earlier lookup without deleting the class reference, so release an
    // info before reusing it.
    info = JniMethodInfo();
    info.className = className ? className : "";
    info.methodName = methodName ? methodName : "";
    info.signature = signature ? signature : "";

    bool found = false;
    if (!className || !methodName || !signature) {
        // nothing to look up
    } else if (!g_javaVM) {
        // The JNI handles stay null on this path, which later tells callStaticMethodWithStrings to
        // use the simulated shell.
        found = SimulatedShell::getInstance().answers(info.className, info.methodName);
    } else if (JNIEnv* env = getEnv()) {
        jclass classID = env->FindClass(className);
        if (!classID) {
            env->ExceptionClear();
        } else {
            jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
            if (!methodID) {
                env->ExceptionClear();
                // Freed here because info.classID is still null after a failed lookup, so
                // releaseMethodInfo would have nothing to delete.
                env->DeleteLocalRef(classID);
            } else {
                info.env = env;
                info.classID = classID;
                info.methodID = methodID;
                found = true;
            }
        }
    }
    if (!found) {
        trace("java-missing", classDotMethod(info));
        return false;
    }
    info.found = true;
    return true;
}

void JniHelper::callStaticMethodWithStrings(JniMethodInfo& info,
                                            const std::vector<std::string>& args) {
    if (!info.found)
        return;
    if (!takesStrings(info.signature, args.size())) {
        log("Java call %s skipped: signature %s does not take %zu string argument(s)",
            classDotMethod(info).c_str(), info.signature.c_str(), args.size());
        return;
    }
    std::string line = classDotMethod(info);
    for (const std::string& arg : args) line += " " + traceQuote(arg);
    // Traced before the call, so the line precedes anything the method itself causes to be traced,
    // and appears even if the call throws.
    trace("java", line);

    JNIEnv* env = info.env;
    if (!env || !info.classID || !info.methodID) {
        SimulatedShell::getInstance().deliver(info.className, info.methodName, args);
        return;
    }

    // The values array is what JNI reads; the strings list remembers which references to delete.
    // If a string cannot be made, the method is not called, but those already made are still
    // released at the end.
    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    strings.reserve(args.size());
    bool ready = true;
    for (size_t i = 0; i < args.size() && ready; ++i) {
        const std::u16string text = toUtf16(args[i]);
        jstring string = env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                        static_cast<jsize>(text.size()));
        if (!string) {
            ready = false;
            clearException(env, classDotMethod(info));
            break;
        }
        strings.push_back(string);
        values[i].l = string;
    }
    if (ready) {
        jclass cls = info.classID;
        jmethodID method = info.methodID;
        const jvalue* a = values.data();
        // JNI requires the call function that matches the declared return type, even though the
        // results are dropped here. Both 'L' and '[' reach the default case.
        switch (returnKind(info.signature)) {
            case 'V':
                env->CallStaticVoidMethodA(cls, method, a);
                break;
            case 'Z':
                env->CallStaticBooleanMethodA(cls, method, a);
                break;
            case 'B':
                env->CallStaticByteMethodA(cls, method, a);
                break;
            case 'C':
                env->CallStaticCharMethodA(cls, method, a);
                break;
            case 'S':
                env->CallStaticShortMethodA(cls, method, a);
                break;
            case 'I':
                env->CallStaticIntMethodA(cls, method, a);
                break;
            case 'J':
                env->CallStaticLongMethodA(cls, method, a);
                break;
            case 'F':
                env->CallStaticFloatMethodA(cls, method, a);
                break;
            case 'D':
                env->CallStaticDoubleMethodA(cls, method, a);
                break;
            default: {  // an object or an array
                jobject result = env->CallStaticObjectMethodA(cls, method, a);
                if (result)
                    env->DeleteLocalRef(result);
            }
        }
        // Cleared at once so that it does not disturb the next JNI call or surface when control
        // returns to Java.
        clearException(env, classDotMethod(info));
    }
    for (jstring string : strings) env->DeleteLocalRef(string);
}

// A second release does nothing, and a later call with this info returns early because found is
// false.
void JniHelper::releaseMethodInfo(JniMethodInfo& info) {
    if (info.env && info.classID)
        info.env->DeleteLocalRef(info.classID);
    info.classID = nullptr;
    info.methodID = nullptr;
    info.found = false;
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text)
        return std::string();
    const jsize length = env->GetStringLength(text);
    // Reads raw UTF-16 units, since JNI's own UTF functions give modified UTF-8, which encodes NUL
    // and characters past U+FFFF differently.
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::string();
    }
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t codePoint = units[i];
        // Joins a high and a low surrogate: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // U+1F600. The bounds test keeps a high surrogate in last place from reading past the end;
        // it is replaced below.
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < units.size() &&
            units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            codePoint = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        appendUtf8(out, codePoint);
    }
    return out;
}

SimulatedShell& SimulatedShell::getInstance() {
    static SimulatedShell instance;
    return instance;
}

bool SimulatedShell::answers(const std::string& className, const std::string& methodName) const {
    return !allMissing_ && missing_.count(className + "." + methodName) == 0;
}

}  // namespace engine
