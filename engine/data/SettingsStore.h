// The persistent key-value settings store: one file in the writable folder, written whole on
// each flush through a temporary file renamed over the old one.
#pragma once

#include <map>
#include <string>

namespace engine {

class SettingsStore {
public:
    static SettingsStore& getInstance();
    // The file name inside the writable folder.
    static constexpr const char* kFileName = "SettingsStore.xml";

    // Missing keys read false, 0, 0.0 or empty text.
    bool getBoolForKey(const std::string& key) const;
    int getIntegerForKey(const std::string& key) const;
    float getFloatForKey(const std::string& key) const;
    double getDoubleForKey(const std::string& key) const;
    std::string getStringForKey(const std::string& key) const;

    // Each set traces "store set KEY TYPE VALUE".
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the whole store (traces "store flush"). Returns false when the file could not be
    // written; the old file is then left as it was.
    bool flush();

    // Forgets what is in memory and reads the file of the current writable folder again
    // (hosts call it once the writable folder is known; tests call it as a second launch).
    // An unreadable file is set aside as "<name>.damaged" and the store starts empty.
    void reload();

    // Key to printable value, for the runner's `settings` command: a JSON object on one line,
    // keys sorted.
    std::string toJson() const;
    size_t count() const { return entries_.size(); }

private:
    struct Entry {
        std::string type;  // bool, int, float, double or string
        std::string text;  // the value as stored in the file
    };
    const Entry* find(const std::string& key) const;
    void put(const std::string& key, const std::string& type, const std::string& text,
             const std::string& traceValue);
    std::string serialise() const;
    static bool parse(const std::string& xml, std::map<std::string, Entry>& out,
                      std::string& reason);

    std::map<std::string, Entry> entries_;
    bool flushFailing_ = false;  // the last flush failed and said so
};

}  // namespace engine
