// Reader of the settings document. Iterative (an explicit stack of open elements), so nesting depth
// costs memory only; everything it cannot read is a parse failure, never a partial document.
#include "XmlReader.h"

#include <string.h>

namespace praxlog {

// A match gives a pointer into this element, so an attribute written as empty yields a pointer to
// an empty string while a missing one yields null. If a name occurs twice, the first value wins.
const std::string* XmlElement::Attribute(const char* attrName) const
{
    for (const XmlAttribute& a : attributes)
        if (a.name == attrName)
            return &a.value;
    return nullptr;
}

// Links are indices into m_elements and a negative one means none. A null parent gives null, so
// the result of one lookup can be passed straight into the next.
const XmlElement* XmlDocument::FirstChild(const XmlElement* parent, const char* name) const
{
    if (!parent || parent->firstChild < 0)
        return nullptr;
    const XmlElement* e = &m_elements[static_cast<size_t>(parent->firstChild)];
    // NextSibling begins after the element it is given, so the first child has to be tested here
    // before the search is handed on.
    if (name && e->name != name)
        return NextSibling(e, name);
    return e;
}

// Follows the nextSibling chain until a name fits; a null name accepts the very next sibling.
// Passing the previous result back in walks all children of one name.
const XmlElement* XmlDocument::NextSibling(const XmlElement* element, const char* name) const
{
    while (element && element->nextSibling >= 0) {
        element = &m_elements[static_cast<size_t>(element->nextSibling)];
        if (!name || element->name == name)
            return element;
    }
    return nullptr;
}

namespace {

// One pass over the text with a single cursor. The reading methods return false on failure and
// leave the cursor wherever it stopped, so a caller must give up and not try another reading.
class Parser {
public:
    Parser(const char* data, size_t size, size_t capacity, std::vector<XmlElement>& out)
        : p(data), end(data + size), cap(capacity), elements(out)
    {
    }

    bool Run()
    {
        if (end - p >= 3 && memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            p += 3;
        // The root may only follow the byte order mark and the prologue. StartTag steps over its
        // first character unchecked, which is why '<' is tested before Content runs.
        if (!SkipMisc(true))
            return false;
        if (p >= end || *p != '<')
            return false;
        if (!Content())
            return false;
        // Content stops as soon as the root closes. A second element or stray text after it makes
        // SkipMisc stop early, so the cursor is short of the end and the document is refused.
        return SkipMisc(false) && p == end;
    }

private:
    const char* p;
    const char* end;
    size_t cap;
    std::vector<XmlElement>& elements;
    // Indices of the elements not yet closed, innermost last. Indices stay valid when the element
    // vector grows, which pointers would not.
    std::vector<int> open;

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // Defined by exclusion: any byte that is not a delimiter counts, so the bytes of multi-byte
    // UTF-8 names pass.
    static bool IsNameChar(char c)
    {
        return !IsSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\'' && c != '&';
    }
    bool StartsWith(const char* s) const
    {
        size_t n = strlen(s);
        return static_cast<size_t>(end - p) >= n && memcmp(p, s, n) == 0;
    }
    void SkipSpace()
    {
        while (p < end && IsSpace(*p))
            ++p;
    }
    // Moves the cursor just behind the terminator. The length test comes first, so the comparison
    // never reads beyond the end.
    bool SkipPast(const char* terminator)
    {
        size_t n = strlen(terminator);
        for (; static_cast<size_t>(end - p) >= n; ++p) {
            if (memcmp(p, terminator, n) == 0) {
                p += n;
                return true;
            }
        }
        return false;
    }

    // Whitespace, comments and processing instructions around the root (and a DOCTYPE before it).
    bool SkipMisc(bool beforeRoot)
    {
        for (;;) {
            SkipSpace();
            if (StartsWith("<?")) {
                if (!SkipPast("?>"))
                    return false;
            } else if (StartsWith("<!--")) {
                // Stepping over the opener first keeps its dashes from serving as part of the
                // closing "-->", so "<!-->" does not count as a complete comment.
                p += 4;
                if (!SkipPast("-->"))
                    return false;
            } else if (beforeRoot && StartsWith("<!DOCTYPE")) {
                // No internal subset: entity declarations are not supported.
                for (; p < end && *p != '>'; ++p)
                    if (*p == '[')
                        return false;
                if (p >= end)
                    return false;
                ++p;
            } else {
                return true;
            }
        }
    }

    // The code point's range sets the byte count, one to four. 0xE9 gives C3 A9, 0x20AC gives E2
    // 82 AC and 0x1F600 gives F0 9F 98 80.
    static void AppendUtf8(std::string& out, unsigned long cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // At "&": decodes one reference into `out`.
    bool Reference(std::string& out)
    {
        const char* semi = static_cast<const char*>(memchr(p, ';', static_cast<size_t>(end - p)));
        // The ';' may be at most 12 characters after the '&'. The longest code point forms, such
        // as "&#x10FFFF;" with a distance of 9, fit, while a bare '&' in running text fails.
        if (!semi || semi - p > 12)
            return false;
        std::string name(p + 1, semi);
        p = semi + 1;
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() >= 2 && name[0] == '#') {
            bool hex = name[1] == 'x';
            size_t i = hex ? 2 : 1;
            if (i >= name.size())
                return false;
            unsigned long cp = 0;
            for (; i < name.size(); ++i) {
                char c = name[i];
                int d;
                if (c >= '0' && c <= '9') d = c - '0';
                else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
                else return false;
                cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(d);
                // Tested after each digit, so cp cannot overflow however many digits follow. For
                // "&#x41;" it goes 4, then 4 * 16 + 1 = 65, which is 'A'.
                if (cp > 0x10FFFF)
                    return false;
            }
            // Zero and the surrogate range are not characters and have no valid UTF-8 form here.
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            AppendUtf8(out, cp);
        } else {
            return false;
        }
        return true;
    }

    bool Name(std::string& out)
    {
        const char* start = p;
        while (p < end && IsNameChar(*p))
            ++p;
        if (p == start)
            return false;
        out.assign(start, p);
        return true;
    }

    // At "<" of a start tag: reads it, links the element, and opens it unless it is empty ("/>").
    bool StartTag()
    {
        ++p;
        // The limit is tested before the element is read, so a document with exactly cap elements
        // passes and a capacity of 0 refuses every document.
        if (elements.size() >= cap)
            return false;
        XmlElement e;
        if (!Name(e.name))
            return false;
        for (;;) {
            // Remembered before the space is skipped, because attributes must be separated:
            // a="1"b="2" fails, while '>' or '/' may follow directly.
            bool spaced = p < end && IsSpace(*p);
            SkipSpace();
            if (p >= end)
                return false;
            if (*p == '>' || *p == '/')
                break;
            if (!spaced)
                return false;
            XmlAttribute a;
            if (!Name(a.name))
                return false;
            SkipSpace();
            if (p >= end || *p != '=')
                return false;
            ++p;
            SkipSpace();
            if (p >= end || (*p != '"' && *p != '\''))
                return false;
            char quote = *p++;
            while (p < end && *p != quote) {
                if (*p == '<')
                    return false;
                if (*p == '&') {
                    if (!Reference(a.value))
                        return false;
                } else {
                    a.value += *p++;
                }
            }
            if (p >= end)
                return false;
            ++p;
            e.attributes.push_back(std::move(a));
        }
        bool empty = *p == '/';
        if (empty) {
            ++p;
            if (p >= end || *p != '>')
                return false;
        }
        ++p;

        int index = static_cast<int>(elements.size());
        // Appends to the parent's child list through lastChild, without walking it. With children
        // 1 and 2, firstChild stays 1, element 1 gets nextSibling 2 and lastChild becomes 2. The
        // parent reference is used only before push_back, which may move the vector's storage.
        if (!open.empty()) {
            int parentIndex = open.back();
            e.parent = parentIndex;
            XmlElement& parent = elements[static_cast<size_t>(parentIndex)];
            parent.hasChildElements = true;
            if (parent.lastChild >= 0)
                elements[static_cast<size_t>(parent.lastChild)].nextSibling = index;
            else
                parent.firstChild = index;
            parent.lastChild = index;
        } else if (!elements.empty()) {
            return false;   // a second root
        }
        elements.push_back(std::move(e));
        if (!empty)
            open.push_back(index);
        return true;
    }

    bool EndTag()
    {
        p += 2;
        std::string name;
        if (!Name(name))
            return false;
        SkipSpace();
        if (p >= end || *p != '>')
            return false;
        ++p;
        // Only the innermost open element may be closed, so "<a><b></a>" fails at "</a>".
        if (open.empty() || elements[static_cast<size_t>(open.back())].name != name)
            return false;
        open.pop_back();
        return true;
    }

    // From the root's start tag to its end tag.
    bool Content()
    {
        if (!StartTag())
            return false;
        // An empty root such as "<a/>" is never pushed, so the loop is skipped and the parse
        // succeeds.
        while (!open.empty()) {
            if (p >= end)
                return false;
            // Fetched anew on each round, since StartTag may have moved the elements or changed
            // which one is innermost.
            XmlElement& current = elements[static_cast<size_t>(open.back())];
            if (*p == '<') {
                if (StartsWith("</")) {
                    if (!EndTag())
                        return false;
                } else if (StartsWith("<!--")) {
                    p += 4;
                    if (!SkipPast("-->"))
                        return false;
                } else if (StartsWith("<![CDATA[")) {
                    p += 9;
                    const char* start = p;
                    if (!SkipPast("]]>"))
                        return false;
                    // SkipPast has gone beyond "]]>", hence the 3 taken off. The content is copied
                    // raw, so '&' and '<' in it stay as written.
                    current.text.append(start, p - 3);
                } else if (StartsWith("<?")) {
                    if (!SkipPast("?>"))
                        return false;
                } else if (!StartTag()) {
                    return false;
                }
            } else if (*p == '&') {
                if (!Reference(current.text))
                    return false;
            } else {
                const char* start = p;
                while (p < end && *p != '<' && *p != '&')
                    ++p;
                // Text is gathered in pieces, so "a<!--x-->b" becomes "ab".
                current.text.append(start, p);
            }
        }
        return true;
    }
};

} // namespace

bool XmlDocument::Parse(const char* data, size_t size, size_t capacity)
{
    // Discards the previous document even when the new parse fails, so element pointers obtained
    // earlier must not be used after this call.
    m_elements.clear();
    if (!data)
        return false;
    Parser parser(data, size, capacity, m_elements);
    if (!parser.Run()) {
        m_elements.clear();
        return false;
    }
    // Text directly inside an element with children, usually indentation, is dropped. This waits
    // until the end because such text can come before the first child as well as after it.
    for (XmlElement& e : m_elements)
        if (e.hasChildElements)
            e.text.clear();
    return true;
}

} // namespace praxlog
