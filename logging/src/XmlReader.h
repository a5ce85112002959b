#pragma once
// A small non-validating XML reader for the logger's settings document: elements, attributes,
// decoded character data, comments, processing instructions and CDATA sections. The whole
// document is read into a flat table of elements whose size is capped by the caller.

#include <stddef.h>

#include <string>
#include <vector>

namespace praxlog {

struct XmlAttribute {
    std::string name;
    std::string value;
};

struct XmlElement {
    std::string name;
    std::string text;             // decoded character data (only kept when no child element)
    std::vector<XmlAttribute> attributes;
    int parent = -1;
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
    bool hasChildElements = false;

    const std::string* Attribute(const char* attrName) const;
};

class XmlDocument {
public:
    // Parses `size` bytes. False for text that is not well-formed or holds more than `capacity`
    // elements; the document is then empty.
    bool Parse(const char* data, size_t size, size_t capacity);

    const XmlElement* Root() const { return m_elements.empty() ? nullptr : &m_elements[0]; }
    // The first child of `parent` (with that name when `name` is not null).
    const XmlElement* FirstChild(const XmlElement* parent, const char* name = nullptr) const;
    // The next sibling of `element` (with that name when `name` is not null).
    const XmlElement* NextSibling(const XmlElement* element, const char* name = nullptr) const;
    size_t ElementCount() const { return m_elements.size(); }

private:
    std::vector<XmlElement> m_elements;
};

} // namespace praxlog
