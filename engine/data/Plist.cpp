/*
 * Turns an XML property list into a tree of values and answers typed look-ups on it.
 * loadPlistDictionary fetches the text, parsePlistDictionary checks the outer elements, and a
 * PlistReader then recurses through readDict and readValue. The first structural error abandons
 * the whole tree and gives null, while a bad number costs just its own value. The dictionaries of
 * one tree share a single copy of the file name and keep their own key paths, so a look-up long
 * after loading can still log where a value of the wrong kind came from.
 */
#include "engine/data/Plist.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace engine {

namespace {

// Content files nest a few levels; anything deeper is broken or hostile, and refusing it keeps
// the recursive reader's stack small.
constexpr int kMaxNesting = 64;
// A file full of bad numbers says so a few times, then once more with the count.
constexpr int kMaxBadNumberLines = 8;

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

// Reads one property-list document into values; the first error stops it and keeps its reason.
class PlistReader {
public:
    // name_ only refers to the caller's string, which must outlive the reader and its destructor.
    // The shared copy in file_ is what the dictionaries hold on to afterwards.
    explicit PlistReader(const std::string& name)
        : name_(name), file_(std::make_shared<const std::string>(name)) {}
    const std::shared_ptr<const std::string>& file() const { return file_; }
    // With 11 bad numbers, checkNumber has logged the first 8 and this adds one line saying 3
    // more, whether or not the reading succeeded.
    ~PlistReader() {
        if (badNumbers_ > kMaxBadNumberLines)
            log("Property list \"%s\": %d more values are not usable numbers and read as empty",
                name_.c_str(), badNumbers_ - kMaxBadNumberLines);
    }

    // `out` is assigned only on success. The root dictionary is depth 1 and leaves count as a
    // level too, so a dictionary at depth 64 passes only if it is empty: its values would be at
    // 65.
    bool readValue(const tinyxml2::XMLElement* element, int depth, PlistValue& out) {
        if (depth > kMaxNesting)
            return fail("nested deeper than " + std::to_string(kMaxNesting));
        const char* tag = element->Name();
        if (std::strcmp(tag, "dict") == 0) {
            auto dict = std::make_shared<PlistDict>();
            dict->setOrigin(file_, keyPath());
            if (!readDict(element, depth, *dict))
                return false;
            out = PlistValue::makeDict(std::move(dict));
            return true;
        }
        if (std::strcmp(tag, "array") == 0) {
            auto array = std::make_shared<PlistArray>();
            for (auto* child = element->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                PlistValue item;
                // The count before adding is the item's zero-based index. The part is popped
                // before the result is tested, so path_ stays balanced on failure as well.
                path_.push_back(std::to_string(array->count()));
                const bool read = readValue(child, depth + 1, item);
                path_.pop_back();
                if (!read)
                    return false;
                array->add(std::move(item));
            }
            out = PlistValue::makeArray(std::move(array));
            return true;
        }
        if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
            out = PlistValue::makeString(tag);
            return true;
        }
        if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "integer") == 0 ||
            std::strcmp(tag, "real") == 0 || std::strcmp(tag, "data") == 0 ||
            std::strcmp(tag, "date") == 0) {
            std::string text;
            if (!leafText(element, text))
                return false;
            // path_ already ends with this leaf's key or index, which the log line needs. The call
            // may empty the text, so it must come before the move.
            checkNumber(tag, text);
            out = PlistValue::makeString(std::move(text));
            return true;
        }
        return fail(std::string("unknown element <") + tag + ">");
    }

    // Keys and values are siblings, so each round takes two elements and ends by stepping onto the
    // value. Pairs read before an error stay in `dict`; both callers then drop it.
    bool readDict(const tinyxml2::XMLElement* element, int depth, PlistDict& dict) {
        for (auto* keyElement = element->FirstChildElement(); keyElement;
             keyElement = keyElement->NextSiblingElement()) {
            if (std::strcmp(keyElement->Name(), "key") != 0) {
                return fail(std::string("<") + keyElement->Name() +
                            "> where a <key> was expected in a <dict>");
            }
            std::string key;
            if (!leafText(keyElement, key))
                return false;
            auto* valueElement = keyElement->NextSiblingElement();
            // Covers a key at the end of the dictionary and two keys in a row. Without the second
            // test the latter would be reported as an unknown element instead of a missing value.
            if (!valueElement || std::strcmp(valueElement->Name(), "key") == 0) {
                return fail("key \"" + key + "\" has no value");
            }
            PlistValue value;
            path_.push_back(key);
            const bool read = readValue(valueElement, depth + 1, value);
            path_.pop_back();
            if (!read)
                return false;
            dict.set(key, std::move(value));
            keyElement = valueElement;
        }
        return true;
    }

    const std::string& reason() const { return reason_; }

private:
    // The text of a leaf element, all of its text and CDATA pieces joined.
    bool leafText(const tinyxml2::XMLElement* element, std::string& out) {
        // XML comments are neither elements nor text and drop out: ab, a comment, then cd gives
        // "abcd". An element without children gives empty text, which is accepted.
        out.clear();
        for (auto* node = element->FirstChild(); node; node = node->NextSibling()) {
            if (node->ToElement()) {
                return fail(std::string("element <") + node->Value() + "> inside <" +
                            element->Name() + ">");
            }
            if (node->ToText())
                out += node->Value();
        }
        return true;
    }

    bool fail(std::string reason) {
        reason_ = std::move(reason);
        return false;
    }

    // An <integer> must hold a whole number that fits an int, a <real> a finite number that
    // fits a float. Anything else is logged with its key and kept as empty text, which every
    // conversion reads as 0: no reader ever sees NaN, infinity or an overflowed value.
    void checkNumber(const char* tag, std::string& text) {
        const bool integer = std::strcmp(tag, "integer") == 0;
        if (!integer && std::strcmp(tag, "real") != 0)
            return;
        if (integer ? isWholeInt(text) : isFiniteFloat(text))
            return;
        if (++badNumbers_ <= kMaxBadNumberLines) {
            std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
            log("Property list \"%s\": key \"%s\" holds <%s>%s</%s>, not a usable number; it "
                "reads as empty",
                name_.c_str(), keyPath().c_str(), tag, shown.c_str(), tag);
        }
        text.clear();
    }

    static std::string trimmed(const std::string& text) {
        const size_t begin = text.find_first_not_of(" \t\r\n");
        if (begin == std::string::npos)
            return std::string();
        return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
    }

    // Trimming serves the test alone; the value keeps its blanks, since the conversions skip
    // leading ones and stop at trailing ones. "12abc" fails because `end` stops at the a, and
    // 2147483648 fits a long long but fails the INT_MAX test.
    static bool isWholeInt(const std::string& raw) {
        const std::string text = trimmed(raw);
        if (text.empty())
            return false;
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        return errno == 0 && *end == '\0' && value >= INT_MIN && value <= INT_MAX;
    }

    // No errno test is needed: overflow gives infinity, which isfinite rejects, and underflow
    // gives a usable value near zero. 1e39 is a finite double but lies above FLT_MAX, about
    // 3.4e38, so it is refused.
    static bool isFiniteFloat(const std::string& raw) {
        const std::string text = trimmed(raw);
        if (text.empty())
            return false;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        return *end == '\0' && std::isfinite(value) && std::fabs(value) <= FLT_MAX;
    }

    std::string keyPath() const {
        std::string out;
        for (const std::string& part : path_) {
            if (!out.empty())
                out += '/';
            out += part;
        }
        return out;
    }

    const std::string& name_;
    std::shared_ptr<const std::string> file_;
    std::vector<std::string> path_;
    int badNumbers_ = 0;
    std::string reason_;
};

}  // namespace

// Each of the three factories sets the one field that belongs to its kind and leaves the others at
// their defaults. The look-ups in PlistDict rely on this: a value of another kind yields empty
// text or a null pointer without a special case.
PlistValue PlistValue::makeString(std::string text) {
    PlistValue value;
    value.kind_ = Kind::String;
    value.text_ = std::move(text);
    return value;
}

PlistValue PlistValue::makeDict(std::shared_ptr<PlistDict> dict) {
    PlistValue value;
    value.kind_ = Kind::Dict;
    value.dict_ = std::move(dict);
    return value;
}

PlistValue PlistValue::makeArray(std::shared_ptr<PlistArray> array) {
    PlistValue value;
    value.kind_ = Kind::Array;
    value.array_ = std::move(array);
    return value;
}

float PlistValue::toFloat() const {
    return plistToFloat(text_);
}
int PlistValue::toInt() const {
    return plistToInt(text_);
}
bool PlistValue::toBool() const {
    return plistToBool(text_);
}

// The pointer leads into entries_, so a later set() that adds a key may move the storage and leave
// it dangling. The same holds for a reference from valueForKey to a stored text.
const PlistValue* PlistDict::find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const std::string& PlistDict::valueForKey(const std::string& key) const {
    const PlistValue* value = find(key);
    if (value && value->kind() != PlistValue::Kind::String)
        wrongKind(key, "text", *value);
    return value ? value->text() : emptyText();
}

std::shared_ptr<PlistDict> PlistDict::dictForKey(const std::string& key) const {
    const PlistValue* value = find(key);
    if (value && value->kind() != PlistValue::Kind::Dict)
        wrongKind(key, "a dictionary", *value);
    return value ? value->dict() : nullptr;
}

std::shared_ptr<PlistArray> PlistDict::arrayForKey(const std::string& key) const {
    const PlistValue* value = find(key);
    if (value && value->kind() != PlistValue::Kind::Array)
        wrongKind(key, "an array", *value);
    return value ? value->array() : nullptr;
}

void PlistDict::setOrigin(std::shared_ptr<const std::string> file, std::string path) {
    file_ = std::move(file);
    path_ = std::move(path);
}

void PlistDict::wrongKind(const std::string& key, const char* asked,
                          const PlistValue& found) const {
    // complainedKeys_ is mutable, so the const getters can change the object here. A key is listed
    // whatever kind was asked for, so a second mismatch on it stays silent even for another kind.
    if (std::find(complainedKeys_.begin(), complainedKeys_.end(), key) != complainedKeys_.end())
        return;
    complainedKeys_.push_back(key);
    const char* kind = found.kind() == PlistValue::Kind::Dict    ? "a dictionary"
                       : found.kind() == PlistValue::Kind::Array ? "an array"
                                                                 : "text";
    log("Property list \"%s\": key \"%s%s%s\" holds %s where %s was expected; it reads as "
        "empty",
        file_ ? file_->c_str() : "", path_.c_str(), path_.empty() ? "" : "/", key.c_str(), kind,
        asked);
}

void PlistDict::set(const std::string& key, PlistValue value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        // A repeated key keeps its first place and takes the later value.
        entries_[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the position the new entry will get, so the index is filled
    // first: with three entries present the key maps to 3. Entries are never removed, so positions
    // stay valid.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
}

float plistToFloat(const std::string& text) {
    const double value = std::atof(text.c_str());
    // "nan", "inf" or a number beyond a float in a <string>: no reader can place anything there.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return 0.0f;
    return static_cast<float>(value);
}

int plistToInt(const std::string& text) {
    // atoi's reading, without its undefined result for numbers beyond an int: they saturate.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll itself stops at the limits of long long, so even a 30-digit number arrives here and
    // becomes INT_MAX. "12.7" gives 12, and text without a number gives 0.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool plistToBool(const std::string& text) {
    // The comparison is exact: "False", "no" and "0.0" all count as true.
    return !(text.empty() || text == "0" || text == "false");
}

std::shared_ptr<PlistDict> loadPlistDictionary(const std::string& name) {
    FileUtils& files = FileUtils::getInstance();
    std::string xml;
    if (!files.readText(files.fullPathForFilename(name), xml)) {
        log("Cannot load property list \"%s\": file not found or unreadable", name.c_str());
        return nullptr;
    }
    return parsePlistDictionary(xml, name);
}

std::shared_ptr<PlistDict> parsePlistDictionary(const std::string& xml, const std::string& name) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("Cannot load property list \"%s\": not well-formed XML (%s)", name.c_str(),
            document.ErrorStr());
        return nullptr;
    }
    const tinyxml2::XMLElement* plist = document.RootElement();
    if (!plist || std::strcmp(plist->Name(), "plist") != 0) {
        log("Cannot load property list \"%s\": no <plist> element", name.c_str());
        return nullptr;
    }
    const tinyxml2::XMLElement* root = plist->FirstChildElement();
    if (!root || std::strcmp(root->Name(), "dict") != 0) {
        log("Cannot load property list \"%s\": the root is not a <dict>", name.c_str());
        return nullptr;
    }
    auto dict = std::make_shared<PlistDict>();
    PlistReader reader(name);
    dict->setOrigin(reader.file(), std::string());
    // A half-filled dictionary is released on failure, so callers get the complete tree or null.
    if (!reader.readDict(root, 1, *dict)) {
        log("Cannot load property list \"%s\": %s", name.c_str(), reader.reason().c_str());
        return nullptr;
    }
    return dict;
}

}  // namespace engine
