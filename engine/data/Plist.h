// Property lists (XML). Every leaf is kept as text: integer and real as written, true as
// "true", false as "false". Dictionaries keep the order of their keys in the file.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class PlistDict;
class PlistArray;

// One value of a property list: a string leaf, a dictionary or an array.
class PlistValue {
public:
    enum class Kind { String, Dict, Array };

    static PlistValue makeString(std::string text);
    static PlistValue makeDict(std::shared_ptr<PlistDict> dict);
    static PlistValue makeArray(std::shared_ptr<PlistArray> array);

    Kind kind() const { return kind_; }
    // Text of a leaf; empty text for a dictionary or an array.
    const std::string& text() const { return text_; }
    std::shared_ptr<PlistDict> dict() const { return dict_; }
    std::shared_ptr<PlistArray> array() const { return array_; }

    float toFloat() const;  // like C atof
    int toInt() const;      // like C atoi
    bool toBool() const;    // false for "", "0" and "false"; true otherwise

private:
    Kind kind_ = Kind::String;
    std::string text_;
    std::shared_ptr<PlistDict> dict_;
    std::shared_ptr<PlistArray> array_;
};

class PlistDict {
public:
    // Missing keys read as empty text, a null dictionary or a null array. A key that holds
    // another kind of value (a dictionary where text is asked for, text where a dictionary is)
    // reads the same, with one log line naming the file and the key.
    const std::string& valueForKey(const std::string& key) const;
    std::shared_ptr<PlistDict> dictForKey(const std::string& key) const;
    std::shared_ptr<PlistArray> arrayForKey(const std::string& key) const;
    const PlistValue* find(const std::string& key) const;
    bool hasKey(const std::string& key) const { return find(key) != nullptr; }

    size_t count() const { return entries_.size(); }
    const std::vector<std::pair<std::string, PlistValue>>& entries() const { return entries_; }
    // A key already present keeps its place and takes the new value.
    void set(const std::string& key, PlistValue value);
    // Where the dictionary was read: the file, and its keys from the root ("A/B/3").
    void setOrigin(std::shared_ptr<const std::string> file, std::string path);

private:
    // The key holds a value of another kind than the caller asked for: said once per key.
    void wrongKind(const std::string& key, const char* asked, const PlistValue& found) const;

    std::vector<std::pair<std::string, PlistValue>> entries_;
    // Key to position in entries_: readers look keys up one by one in large layout files.
    std::unordered_map<std::string, size_t> index_;
    std::shared_ptr<const std::string> file_;
    std::string path_;
    mutable std::vector<std::string> complainedKeys_;
};

class PlistArray {
public:
    size_t count() const { return items_.size(); }
    const PlistValue& at(size_t i) const { return items_.at(i); }
    const std::vector<PlistValue>& items() const { return items_; }
    void add(PlistValue value) { items_.push_back(std::move(value)); }

private:
    std::vector<PlistValue> items_;
};

// Conversions on text, shared by leaves and callers holding plain strings.
float plistToFloat(const std::string& text);
int plistToInt(const std::string& text);
bool plistToBool(const std::string& text);

// Reads a property list whose root is a dictionary. The name goes through
// FileUtils::fullPathForFilename. A missing or malformed file gives null and one log line
// naming the file and the reason.
std::shared_ptr<PlistDict> loadPlistDictionary(const std::string& name);
// The same from text already in memory (`name` only for the log line).
std::shared_ptr<PlistDict> parsePlistDictionary(const std::string& xml, const std::string& name);

}  // namespace engine
