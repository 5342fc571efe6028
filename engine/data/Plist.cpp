#include "engine/data/Plist.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace engine {

namespace {

// Content files nest a few levels; anything deeper is broken or hostile, and refusing it keeps
// the recursive reader's stack small.
constexpr int kMaxNesting = 64;

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

// Reads one property-list document into values; the first error stops it and keeps its reason.
class PlistReader {
public:
    bool readValue(const tinyxml2::XMLElement* element, int depth, PlistValue& out) {
        if (depth > kMaxNesting)
            return fail("nested deeper than " + std::to_string(kMaxNesting));
        const char* tag = element->Name();
        if (std::strcmp(tag, "dict") == 0) {
            auto dict = std::make_shared<PlistDict>();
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
                if (!readValue(child, depth + 1, item))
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
            out = PlistValue::makeString(std::move(text));
            return true;
        }
        return fail(std::string("unknown element <") + tag + ">");
    }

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
            if (!valueElement || std::strcmp(valueElement->Name(), "key") == 0) {
                return fail("key \"" + key + "\" has no value");
            }
            PlistValue value;
            if (!readValue(valueElement, depth + 1, value))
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

    std::string reason_;
};

}  // namespace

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

const PlistValue* PlistDict::find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const std::string& PlistDict::valueForKey(const std::string& key) const {
    const PlistValue* value = find(key);
    return value ? value->text() : emptyText();
}

std::shared_ptr<PlistDict> PlistDict::dictForKey(const std::string& key) const {
    const PlistValue* value = find(key);
    return value ? value->dict() : nullptr;
}

std::shared_ptr<PlistArray> PlistDict::arrayForKey(const std::string& key) const {
    const PlistValue* value = find(key);
    return value ? value->array() : nullptr;
}

void PlistDict::set(const std::string& key, PlistValue value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        // A repeated key keeps its first place and takes the later value.
        entries_[it->second].second = std::move(value);
        return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
}

float plistToFloat(const std::string& text) {
    return static_cast<float>(std::atof(text.c_str()));
}

int plistToInt(const std::string& text) {
    return std::atoi(text.c_str());
}

bool plistToBool(const std::string& text) {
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
    PlistReader reader;
    if (!reader.readDict(root, 1, *dict)) {
        log("Cannot load property list \"%s\": %s", name.c_str(), reader.reason().c_str());
        return nullptr;
    }
    return dict;
}

}  // namespace engine
