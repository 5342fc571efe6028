// The engine log (printf formats, one line a call), the Android log and the assertion report.
#pragma once

namespace engine {

// One log line, channel "log". Also echoed to stderr when VELMORA_LOG_STDERR is set.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

enum class AndroidLogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };
// One Android log line, channel "alog": "TAG TEXT".
void androidLog(AndroidLogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Logs the failed condition with message, file, function and line, and carries on.
void assertReport(const char* condition, const char* message, const char* file,
                  const char* function, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg)                                                \
    do {                                                                        \
        if (!(cond))                                                            \
            ::engine::assertReport(#cond, (msg), __FILE__, __func__, __LINE__); \
    } while (0)
