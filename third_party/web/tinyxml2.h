// The web build's XML reader: the part of tinyxml2's reading interface that the engine's
// property-list reader and settings store use, over rapidxml (header-only, from the system's
// packages), because tinyxml2 has no source to compile for the page. Native builds use the
// real library; this file is only on the web build's include path (third_party/web/Dependencies.cmake).
//
// What it keeps of the real one: elements, text and CDATA as children in document order;
// comments, declarations and document types skipped; entity and character references
// translated; whitespace kept inside text, dropped between elements; mismatched closing tags
// and empty documents refused; element line numbers. Error texts are its own.
#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace tinyxml2 {

enum XMLError { XML_SUCCESS = 0, XML_ERROR_EMPTY_DOCUMENT, XML_ERROR_PARSING };

class XMLElement;
class XMLText;
class XMLDocument;

class XMLNode {
public:
    // An element's name, or a text's characters.
    const char* Value() const { return value_; }
    const XMLNode* FirstChild() const { return firstChild_; }
    const XMLNode* NextSibling() const { return next_; }
    const XMLElement* FirstChildElement() const;
    const XMLElement* NextSiblingElement() const;
    const XMLElement* ToElement() const;
    const XMLText* ToText() const;

protected:
    enum class Kind { Element, Text };
    Kind kind_ = Kind::Text;
    const char* value_ = "";
    XMLNode* firstChild_ = nullptr;
    XMLNode* next_ = nullptr;
    int line_ = 0;
    std::vector<std::pair<const char*, const char*>> attributes_;
    friend class XMLDocument;
};

class XMLText : public XMLNode {};

class XMLElement : public XMLNode {
public:
    const char* Name() const { return value_; }
    // The attribute's value, or null when the element has none of that name.
    const char* Attribute(const char* name) const {
        for (const auto& attribute : attributes_) {
            if (std::strcmp(attribute.first, name) == 0)
                return attribute.second;
        }
        return nullptr;
    }
    int GetLineNum() const { return line_; }
};

inline const XMLElement* XMLNode::ToElement() const {
    return kind_ == Kind::Element ? static_cast<const XMLElement*>(this) : nullptr;
}

inline const XMLText* XMLNode::ToText() const {
    return kind_ == Kind::Text ? static_cast<const XMLText*>(this) : nullptr;
}

inline const XMLElement* XMLNode::FirstChildElement() const {
    for (const XMLNode* node = firstChild_; node; node = node->next_) {
        if (const XMLElement* element = node->ToElement())
            return element;
    }
    return nullptr;
}

inline const XMLElement* XMLNode::NextSiblingElement() const {
    for (const XMLNode* node = next_; node; node = node->next_) {
        if (const XMLElement* element = node->ToElement())
            return element;
    }
    return nullptr;
}

class XMLDocument {
public:
    XMLDocument() = default;
    XMLDocument(const XMLDocument&) = delete;
    XMLDocument& operator=(const XMLDocument&) = delete;

    XMLError Parse(const char* text, size_t size) {
        nodes_.clear();
        root_ = nullptr;
        error_.clear();
        original_.assign(text ? text : "", text ? size : 0);
        // The reader parses in place and needs the text to end with a NUL.
        buffer_.assign(original_.begin(), original_.end());
        buffer_.push_back('\0');
        if (original_.find_first_not_of(" \t\r\n") == std::string::npos) {
            error_ = "the document is empty";
            return XML_ERROR_EMPTY_DOCUMENT;
        }
        rapidxml::xml_document<char> document;
        try {
            document.parse<rapidxml::parse_validate_closing_tags>(buffer_.data());
        } catch (const rapidxml::parse_error& error) {
            error_ = std::string(error.what()) + " on line " +
                     std::to_string(lineOf(error.where<char>()));
            return XML_ERROR_PARSING;
        }
        XMLNode* top = copyChildren(&document);
        for (XMLNode* node = top; node && !root_; node = node->next_) root_ = node->ToElement();
        return XML_SUCCESS;
    }

    const XMLElement* RootElement() const { return root_; }
    const char* ErrorStr() const { return error_.c_str(); }

private:
    // The line (from 1) of a position inside the buffer, counted in the untouched copy: the
    // in-place parse moves translated text but never an element's name.
    int lineOf(const char* position) const {
        if (!position || position < buffer_.data() || position > buffer_.data() + original_.size())
            return 0;
        const size_t offset = static_cast<size_t>(position - buffer_.data());
        int line = 1;
        for (size_t i = 0; i < offset; ++i) line += original_[i] == '\n';
        return line;
    }

    XMLNode* copyChildren(const rapidxml::xml_node<char>* parent) {
        XMLNode* first = nullptr;
        XMLNode* last = nullptr;
        for (auto* child = parent->first_node(); child; child = child->next_sibling()) {
            XMLNode* node = copy(child);
            if (!node)
                continue;
            (last ? last->next_ : first) = node;
            last = node;
        }
        return first;
    }

    XMLNode* copy(const rapidxml::xml_node<char>* source) {
        const rapidxml::node_type type = source->type();
        if (type != rapidxml::node_element && type != rapidxml::node_data &&
            type != rapidxml::node_cdata)
            return nullptr;
        nodes_.emplace_back();
        XMLElement* node = &nodes_.back();
        if (type == rapidxml::node_element) {
            node->kind_ = XMLNode::Kind::Element;
            node->value_ = source->name();
            node->line_ = lineOf(source->name());
            for (auto* attribute = source->first_attribute(); attribute;
                 attribute = attribute->next_attribute()) {
                node->attributes_.emplace_back(attribute->name(), attribute->value());
            }
            node->firstChild_ = copyChildren(source);
        } else {
            node->value_ = source->value();
        }
        return node;
    }

    std::string original_;
    std::vector<char> buffer_;
    std::deque<XMLElement> nodes_;  // every node; a deque keeps their addresses
    const XMLElement* root_ = nullptr;
    std::string error_;
};

}  // namespace tinyxml2
