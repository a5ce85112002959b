#pragma once
// Read access to a parsed document for the library's own readers (settings, log tools): the same
// tokeniser, name matching, text decoding and attribute lookup that the XML_ calls use, without
// the current position and without copying into fixed buffers.

#include "PraxLogXml.h"

#include <stddef.h>

#include <string>

#define LT_XML_INTERNAL __attribute__((visibility("hidden")))

namespace praxlog {

// XML's white space: what the tokeniser, the settings reader and the filter lists all skip.
inline bool XmlIsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Element indices: 0 is none (and, as a parent, the document itself).
LT_XML_INTERNAL bool XmlNameMatches(const tXmlDocument* doc, int32_t element, const char* name);
// The first child of `parent` (0: the document) matching `name` (null: any); 0 when none.
LT_XML_INTERNAL int32_t XmlFirstChild(const tXmlDocument* doc, int32_t parent, const char* name);
// The next sibling of `element` matching `name` (null: any); 0 when none.
LT_XML_INTERNAL int32_t XmlNextSibling(const tXmlDocument* doc, int32_t element, const char* name);
// The decoded text, cut to `max` characters; false (and `out` empty) when the element holds child
// elements or is 0.
LT_XML_INTERNAL bool XmlText(const tXmlDocument* doc, int32_t element, size_t max, std::string& out);
// An attribute's value as written; false when the attribute is missing.
LT_XML_INTERNAL bool XmlAttribute(const tXmlDocument* doc, int32_t element, const char* name, std::string& out);

// A document over a text of its own, for the library's readers. Parse returns the engine's code.
class XmlOwnedDocument {
public:
    XmlOwnedDocument() = default;
    ~XmlOwnedDocument();
    XmlOwnedDocument(const XmlOwnedDocument&) = delete;
    XmlOwnedDocument& operator=(const XmlOwnedDocument&) = delete;

    // Takes the text and parses it with room for `capacity` elements. Elements nested deeper than
    // `keepDepth` (the root is at depth 1; 0: no limit) are checked as the rest but get no entry: a
    // reader that walks a long document element by element parses each one again on its own (see
    // XmlElementDocument) and need not hold the entries of all the document at once.
    int32_t Parse(std::string text, int32_t capacity, uint32_t keepDepth = 0);
    const tXmlDocument* doc() const { return m_doc; }
    int32_t Root() const { return m_doc ? XmlFirstChild(m_doc, 0, nullptr) : 0; }

private:
    std::string m_text;
    tXmlDocument* m_doc = nullptr;
};

// One element of a parsed document, parsed again as a document of its own, in place: its text stays
// the outer document's, which must outlive it. Its root is that element, with every descendant kept.
// The table is kept from one element to the next and grows when an element needs more.
class XmlElementDocument {
public:
    XmlElementDocument() = default;
    ~XmlElementDocument();
    XmlElementDocument(const XmlElementDocument&) = delete;
    XmlElementDocument& operator=(const XmlElementDocument&) = delete;

    // The engine's code. An element of a document that parsed parses the same way on its own.
    int32_t Parse(const tXmlDocument* outer, int32_t element);
    const tXmlDocument* doc() const { return m_doc; }
    int32_t Root() const { return m_doc ? XmlFirstChild(m_doc, 0, nullptr) : 0; }

private:
    tXmlDocument* m_doc = nullptr;
};

} // namespace praxlog
