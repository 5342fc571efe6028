// Calling static Java methods of the shell. Under a real JVM (the library loaded by Java) this
// is real JNI; without one, a simulated shell answers the same calls and records them.
// Every call made is traced as `java CLASS.METHOD "arg"...`, every failed lookup as
// `java-missing CLASS.METHOD`.
#pragma once

#include <jni.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;  // null under the simulated shell
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
    std::string className;  // "com/example/Shell"
    std::string methodName;
    std::string signature;
    bool found = false;  // the lookup succeeded: the method may be called
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The current thread's environment (attaching it when needed); null without a JVM.
    static JNIEnv* getEnv();

    // Looks up a static method for the current thread. False (and a `java-missing` trace) when
    // the class or the method is absent; a pending Java exception is cleared.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature);
    // Calls a static method whose arguments are all strings (none or more). The result, if
    // the method returns an object, is released at once. Java strings made for the
    // arguments are released before returning; a Java exception is cleared and logged.
    // Nothing happens after a failed lookup; a signature that does not take exactly these
    // strings is logged and not called.
    static void callStaticMethodWithStrings(JniMethodInfo& info,
                                            const std::vector<std::string>& args = {});
    // Releases the local reference to the class.
    static void releaseMethodInfo(JniMethodInfo& info);

    // UTF-8 text of a Java string; empty for null.
    static std::string jstringToString(JNIEnv* env, jstring text);
};

// The shell when there is no JVM: answers every lookup except the ones it is told are missing.
class SimulatedShell {
public:
    static SimulatedShell& getInstance();
    // No Java shell at all: every lookup fails.
    void setAllMissing(bool missing) { allMissing_ = missing; }
    // "CLASS.METHOD", e.g. "com/tarnwick/velmora/Velmora.showMore".
    void setMissing(const std::string& classDotMethod) { missing_.insert(classDotMethod); }
    void reset() {
        allMissing_ = false;
        missing_.clear();
        handler_ = nullptr;
    }
    bool answers(const std::string& className, const std::string& methodName) const;

    // A host that plays the shell itself (the web page's JavaScript shell) gets every call the
    // bridge makes to a method that was answered; without one the calls are only traced.
    using CallHandler =
        std::function<void(const std::string& className, const std::string& methodName,
                           const std::vector<std::string>& args)>;
    void setCallHandler(CallHandler handler) { handler_ = std::move(handler); }
    void deliver(const std::string& className, const std::string& methodName,
                 const std::vector<std::string>& args) const {
        if (handler_)
            handler_(className, methodName, args);
    }

private:
    bool allMissing_ = false;
    std::set<std::string> missing_;
    CallHandler handler_;
};

}  // namespace engine
