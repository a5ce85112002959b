// The XML document engine: one pass over the caller's text fills a table of element offsets; reads
// and writes work on those offsets. The parse keeps its open elements on an explicit stack, so the
// nesting depth costs heap memory only and every document the capacity allows parses.
#include "XmlEngine.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

using praxlog::XmlIsBlank;

namespace {

const char kNoError[] = "No error occurs";
const size_t kNameInError = 31;

// Characters that end a plain token and are tokens of their own.
inline bool IsDelimiter(char c)
{
    return XmlIsBlank(c) || c == '<' || c == '>' || c == '=' || c == '\\' || c == '/' || c == '?' || c == '!';
}

inline bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

struct Token {
    uint32_t start = 0;
    uint32_t end = 0;   // one past the token (past the closing quote of a quoted token)
    bool quoted = false;

    uint32_t length() const { return end - start; }
};

// The next token of text[pos, limit): blanks separate tokens, a quoted token runs to its matching
// quote, a delimiter is a token of one character. False when only blanks are left.
bool NextToken(const char* text, uint32_t& pos, uint32_t limit, Token& tok)
{
    while (pos < limit && XmlIsBlank(text[pos]))
        ++pos;
    if (pos >= limit)
        return false;
    tok.start = pos;
    char c = text[pos];
    tok.quoted = IsQuote(c);
    if (tok.quoted) {
        ++pos;
        while (pos < limit && text[pos] != c)
            ++pos;
        if (pos < limit)
            ++pos;
    } else if (IsDelimiter(c)) {
        ++pos;
    } else {
        while (pos < limit && !IsDelimiter(text[pos]))
            ++pos;
    }
    tok.end = pos;
    return true;
}

bool IsPlain(const char* text, const Token& tok)
{
    return !tok.quoted && !IsDelimiter(text[tok.start]);
}

// The name token of an element's start tag.
Token NameToken(const tXmlDocument* d, int32_t element)
{
    const tXmlElemPos& e = d->pElemPos[element];
    Token tok;
    uint32_t pos = e.nStartL + 1;
    NextToken(d->pText, pos, e.nStartR, tok);
    return tok;
}

bool IsEmptyElement(const tXmlElemPos& e)
{
    return e.nEndR == e.nStartR;
}

// The part of a searched name that is compared: up to a blank, "=", "/", "[" or "]".
size_t SearchedLength(const char* name)
{
    size_t n = 0;
    while (name[n] && !XmlIsBlank(name[n]) && name[n] != '=' && name[n] != '/' && name[n] != '[' && name[n] != ']')
        ++n;
    return n;
}

const char* Find(const char* text, uint32_t from, uint32_t limit, const char* what)
{
    if (from >= limit)
        return nullptr;
    return static_cast<const char*>(memmem(text + from, limit - from, what, strlen(what)));
}

void SetError(tXmlDocument* d, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SetError(tXmlDocument* d, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(d->szError, sizeof(d->szError), format, args);
    va_end(args);
}

// A text with "%s" standing for an element name (cut to 31 characters).
void SetNamedError(tXmlDocument* d, const char* format, uint32_t nameStart, uint32_t nameLength)
{
    char name[kNameInError + 1];
    size_t n = nameLength < kNameInError ? nameLength : kNameInError;
    memcpy(name, d->pText + nameStart, n);
    name[n] = '\0';
    char text[XML_ERROR_SIZE];
    // The formats are this file's own constants, each with one "%s".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf(text, sizeof(text), format, name);
#pragma GCC diagnostic pop
    memcpy(d->szError, text, sizeof(text));
}

// Forgets every element; the text stays the caller's.
void ClearElements(tXmlDocument* d)
{
    memset(&d->pElemPos[0], 0, sizeof(tXmlElemPos));
    d->iPosFree = 1;
    d->iPosParent = d->iPos = d->iPosChild = 0;
    d->nNodeType = 0;
}

int32_t Capacity(const tXmlDocument* d)
{
    return d->nElemPosSize - 2;
}

// ---- parsing -------------------------------------------------------------------------------------

class Parser {
public:
    // `keepDepth`: elements nested deeper than this (the root is at depth 1) are checked but get no
    // entry; 0 keeps every element.
    Parser(tXmlDocument* doc, uint32_t keepDepth)
        : d(doc), t(doc->pText), len(static_cast<uint32_t>(doc->nTextLength)), keepDepth(keepDepth)
    {
    }

    // XML_OK, XML_ERR_PARSE or XML_ERR_CAPACITY; the error text says why.
    int32_t Run()
    {
        uint32_t pos = 0;
        for (;;) {
            Frame* parent = stack.empty() ? nullptr : &stack.back();
            uint32_t stood = pos;
            uint32_t lt;
            Token tok;
            if (!NextTag(pos, parent, lt, tok))
                return XML_ERR_PARSE;
            if (t[tok.start] == '/') {
                if (!parent) {
                    SetError(d, "Empty tag");
                    return XML_ERR_PARSE;
                }
                if (!EndTag(*parent, lt, tok.end, pos))
                    return XML_ERR_PARSE;
                stack.pop_back();
                if (stack.empty())
                    return overflow ? XML_ERR_CAPACITY : XML_OK;
                continue;
            }
            if (!IsPlain(t, tok)) {
                SetError(d, "Abrupt end within tag");
                return XML_ERR_PARSE;
            }
            // The start tag ends at the first ">"; a "<" before it means the tag never ended.
            const char* gt = static_cast<const char*>(memchr(t + tok.end, '>', len - tok.end));
            uint32_t gtPos = gt ? static_cast<uint32_t>(gt - t) : len;
            if (!gt || memchr(t + tok.end, '<', gtPos - tok.end)) {
                SetError(d, "End of tag not found");
                return XML_ERR_PARSE;
            }
            bool empty = gtPos > tok.end && t[gtPos - 1] == '/';
            int32_t index = keepDepth && stack.size() >= keepDepth ? -1 : TakeEntry(stood);
            if (index > 0) {
                tXmlElemPos& e = d->pElemPos[index];
                e.nStartL = lt;
                e.nStartR = gtPos;
                e.nEndL = empty ? gtPos - 1 : 0;
                e.nEndR = empty ? gtPos : 0;
                e.iChild = e.iNext = 0;
                Link(parent, index);
            }
            if (parent)
                parent->hadChild = true;
            pos = gtPos + 1;
            if (empty) {
                if (!parent)
                    return overflow ? XML_ERR_CAPACITY : XML_OK;
            } else {
                stack.push_back(Frame{index, tok.start, tok.length(), 0, false});
            }
        }
    }

private:
    struct Frame {
        int32_t index;        // -1 past the capacity or the kept depth: checked, not kept
        uint32_t nameStart;
        uint32_t nameLength;
        int32_t lastChild;
        bool hadChild;
    };

    tXmlDocument* d;
    const char* t;
    uint32_t len;
    std::vector<Frame> stack;
    uint32_t keepDepth;
    bool overflow = false;

    int32_t TakeEntry(uint32_t stood)
    {
        if (d->iPosFree <= Capacity(d))
            return d->iPosFree++;
        if (!overflow) {
            overflow = true;
            SetError(d, "Element limited at around %u", stood);
        }
        return -1;
    }

    void Link(Frame* parent, int32_t index)
    {
        int32_t parentIndex = parent ? parent->index : 0;
        d->pElemPos[index].iParent = parentIndex;
        int32_t last = parent ? parent->lastChild : 0;
        if (last > 0)
            d->pElemPos[last].iNext = index;
        else
            d->pElemPos[parentIndex].iChild = index;
        if (parent)
            parent->lastChild = index;
    }

    // Steps to the next tag that is not a comment, declaration, DOCTYPE, CDATA section or
    // processing instruction: `lt` its "<", `tok` the token after it.
    bool NextTag(uint32_t& pos, const Frame* parent, uint32_t& lt, Token& tok)
    {
        for (;;) {
            const char* found = static_cast<const char*>(memchr(t + pos, '<', len - pos));
            uint32_t ltPos = found ? static_cast<uint32_t>(found - t) : len;
            if (!found || memchr(t + pos, '>', ltPos - pos)) {
                // After a child element the missing piece is the parent's end tag.
                if (parent && parent->hadChild)
                    SetNamedError(d, "End tag of %s element not found", parent->nameStart, parent->nameLength);
                else
                    SetError(d, "Element tag not found");
                return false;
            }
            lt = ltPos;
            pos = ltPos + 1;
            if (!NextToken(t, pos, len, tok)) {
                SetError(d, "Abrupt end within tag");
                return false;
            }
            if (tok.quoted) {
                SetError(d, "Tag starts with quote");
                return false;
            }
            char c = t[tok.start];
            if (c != '!' && c != '?')
                return true;
            if (!SkipNode(tok.start, pos)) {
                SetError(d, "Invalid node");
                return false;
            }
        }
    }

    // At the "!" or "?" of a markup node: moves `pos` past its end.
    bool SkipNode(uint32_t at, uint32_t& pos)
    {
        const char* end = nullptr;
        size_t endLength = 0;
        if (t[at] == '?') {
            end = Find(t, at + 1, len, "?>");
            endLength = 2;
        } else if (len - at >= 3 && t[at + 1] == '-' && t[at + 2] == '-') {
            end = Find(t, at + 3, len, "-->");
            endLength = 3;
        } else if (len - at >= 2 && t[at + 1] == '[') {
            end = Find(t, at + 2, len, "]]>");
            endLength = 3;
        } else {
            // A declaration such as DOCTYPE: the ">" outside nested square brackets.
            long depth = 0;
            for (uint32_t i = at + 1; i < len; ++i) {
                if (t[i] == '[') {
                    ++depth;
                } else if (t[i] == ']') {
                    if (depth > 0)
                        --depth;
                } else if (t[i] == '>' && depth == 0) {
                    end = t + i;
                    endLength = 1;
                    break;
                }
            }
        }
        if (!end)
            return false;
        pos = static_cast<uint32_t>(end - t) + static_cast<uint32_t>(endLength);
        return true;
    }

    // After "</": the element's name and ">".
    bool EndTag(const Frame& open, uint32_t lt, uint32_t afterSlash, uint32_t& pos)
    {
        uint32_t p = afterSlash;
        Token name;
        if (!NextToken(t, p, len, name) || name.quoted || name.length() != open.nameLength ||
            memcmp(t + name.start, t + open.nameStart, open.nameLength) != 0) {
            SetNamedError(d, "End tag does not correspond to %s", open.nameStart, open.nameLength);
            return false;
        }
        Token gt;
        if (!NextToken(t, p, len, gt) || t[gt.start] != '>' || gt.quoted) {
            SetNamedError(d, "End tag not completed for element %s", open.nameStart, open.nameLength);
            return false;
        }
        if (open.index > 0) {
            d->pElemPos[open.index].nEndL = lt;
            d->pElemPos[open.index].nEndR = gt.start;
        }
        pos = gt.end;
        return true;
    }
};

// ---- reading -------------------------------------------------------------------------------------

// Appends text[from, to) with the five predefined references decoded, up to `max` characters.
template <typename Sink>
void Decode(const char* text, uint32_t from, uint32_t to, Sink& sink)
{
    static const struct {
        const char* ref;
        uint32_t length;
        char c;
    } refs[] = {{"&lt;", 4, '<'}, {"&amp;", 5, '&'}, {"&gt;", 4, '>'}, {"&apos;", 6, '\''}, {"&quot;", 6, '"'}};
    uint32_t i = from;
    while (i < to && !sink.full()) {
        const char* amp = static_cast<const char*>(memchr(text + i, '&', to - i));
        uint32_t plainEnd = amp ? static_cast<uint32_t>(amp - text) : to;
        sink.append(text + i, plainEnd - i);
        i = plainEnd;
        if (i >= to)
            break;
        char c = '&';
        uint32_t used = 1;
        for (const auto& r : refs) {
            if (to - i >= r.length && memcmp(text + i, r.ref, r.length) == 0) {
                c = r.c;
                used = r.length;
                break;
            }
        }
        sink.append(&c, 1);
        i += used;
    }
}

// The range of an element's text: a leading CDATA section's content, else all between the tags.
void TextRange(const tXmlDocument* d, int32_t element, uint32_t& from, uint32_t& to)
{
    const tXmlElemPos& e = d->pElemPos[element];
    if (IsEmptyElement(e)) {
        from = to = e.nStartR + 1;
        return;
    }
    from = e.nStartR + 1;
    to = e.nEndL;
    uint32_t p = from;
    while (p < to && XmlIsBlank(d->pText[p]))
        ++p;
    static const char kCdata[] = "<![CDATA[";
    const uint32_t n = sizeof(kCdata) - 1;
    if (to - p >= n && memcmp(d->pText + p, kCdata, n) == 0) {
        if (const char* close = Find(d->pText, p + n, to, "]]>")) {
            from = p + n;
            to = static_cast<uint32_t>(close - d->pText);
        }
    }
}

struct Attribute {
    Token name;
    uint32_t valueStart = 0;
    uint32_t valueEnd = 0;
    uint32_t end = 0;   // one past the attribute (its value token, or its "=", or its name)
};

// Calls `visit(attribute)` for each attribute of the start tag until it returns true.
template <typename Visit>
bool ForEachAttribute(const tXmlDocument* d, int32_t element, Visit visit)
{
    const tXmlElemPos& e = d->pElemPos[element];
    const char* t = d->pText;
    Token name = NameToken(d, element);
    uint32_t pos = name.end;
    // The "/" of an empty element belongs to no attribute, even after an unclosed quote.
    const uint32_t limit = IsEmptyElement(e) ? e.nEndL : e.nStartR;
    Token tok;
    while (NextToken(t, pos, limit, tok)) {
        if (!IsPlain(t, tok))
            continue;
        Attribute a;
        a.name = tok;
        a.valueStart = a.valueEnd = a.end = tok.end;
        uint32_t p = pos;
        Token eq, value;
        if (NextToken(t, p, limit, eq) && !eq.quoted && t[eq.start] == '=') {
            pos = a.end = p;
            a.valueStart = a.valueEnd = p;
            if (NextToken(t, p, limit, value)) {
                if (value.quoted) {
                    a.valueStart = value.start + 1;
                    bool closed = value.length() >= 2 && t[value.end - 1] == t[value.start];
                    a.valueEnd = closed ? value.end - 1 : value.end;
                    pos = a.end = value.end;
                } else if (IsPlain(t, value)) {
                    a.valueStart = value.start;
                    a.valueEnd = value.end;
                    pos = a.end = value.end;
                }
            }
        }
        if (visit(a))
            return true;
    }
    return false;
}

bool FindAttribute(const tXmlDocument* d, int32_t element, const char* name, Attribute& out)
{
    size_t n = strlen(name);
    return ForEachAttribute(d, element, [&](const Attribute& a) {
        if (a.name.length() != n || memcmp(d->pText + a.name.start, name, n) != 0)
            return false;
        out = a;
        return true;
    });
}

// Writes into a caller's buffer of `size` bytes, keeping room for the NUL.
struct BufferSink {
    char* out;
    size_t room;
    size_t used = 0;
    bool full() const { return used >= room; }
    void append(const char* s, size_t n)
    {
        if (n > room - used)
            n = room - used;
        memcpy(out + used, s, n);
        used += n;
    }
    void finish() { out[used] = '\0'; }
};

struct StringSink {
    std::string& out;
    size_t room;
    bool full() const { return out.size() >= room; }
    void append(const char* s, size_t n) { out.append(s, n < room - out.size() ? n : room - out.size()); }
};

bool ReadArgsOk(const tXmlDocument* d, const char* buffer, int32_t size)
{
    return d && buffer && size >= 2;
}

int32_t CopyOut(const char* s, size_t n, char* buffer, int32_t size)
{
    BufferSink sink{buffer, static_cast<size_t>(size) - 1};
    sink.append(s, n);
    sink.finish();
    return XML_OK;
}

int32_t ReadTagName(tXmlDocument* d, int32_t element, char* buffer, int32_t size)
{
    if (!ReadArgsOk(d, buffer, size))
        return XML_ERR_FAILED;
    buffer[0] = '\0';
    if (element <= 0)
        return XML_ERR_FAILED;
    Token name = NameToken(d, element);
    return CopyOut(d->pText + name.start, name.length(), buffer, size);
}

int32_t ReadData(tXmlDocument* d, int32_t element, char* buffer, int32_t size)
{
    if (!ReadArgsOk(d, buffer, size))
        return XML_ERR_FAILED;
    buffer[0] = '\0';
    if (element <= 0)
        return XML_ERR_FAILED;
    if (d->pElemPos[element].iChild)
        return XML_ERR_NOT_FOUND;
    uint32_t from, to;
    TextRange(d, element, from, to);
    BufferSink sink{buffer, static_cast<size_t>(size) - 1};
    Decode(d->pText, from, to, sink);
    sink.finish();
    return XML_OK;
}

int32_t ReadAttrib(tXmlDocument* d, int32_t element, const char* name, char* buffer, int32_t size)
{
    if (!ReadArgsOk(d, buffer, size) || !name)
        return XML_ERR_FAILED;
    buffer[0] = '\0';
    if (element <= 0)
        return XML_ERR_FAILED;
    Attribute a;
    if (!FindAttribute(d, element, name, a))
        return XML_ERR_NOT_FOUND;
    return CopyOut(d->pText + a.valueStart, a.valueEnd - a.valueStart, buffer, size);
}

int32_t ReadAttribName(tXmlDocument* d, int32_t element, int32_t index, char* buffer, int32_t size)
{
    if (!ReadArgsOk(d, buffer, size))
        return XML_ERR_FAILED;
    buffer[0] = '\0';
    if (element <= 0 || index < 0)
        return XML_ERR_FAILED;
    int32_t at = 0;
    Attribute found;
    if (!ForEachAttribute(d, element, [&](const Attribute& a) {
            if (at++ != index)
                return false;
            found = a;
            return true;
        }))
        return XML_ERR_NOT_FOUND;
    return CopyOut(d->pText + found.name.start, found.name.length(), buffer, size);
}

// ---- writing -------------------------------------------------------------------------------------

// Element and attribute names that keep the document parseable.
bool NameIsWritable(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* p = name; *p; ++p)
        if (IsDelimiter(*p) || IsQuote(*p))
            return false;
    return true;
}

// Replaces text[pos, pos + removed) by `piece` and shifts every element offset at or behind the
// end of the replaced range. The caller has checked that the result fits.
void Splice(tXmlDocument* d, uint32_t pos, uint32_t removed, const std::string& piece)
{
    char* t = d->pText;
    uint32_t len = static_cast<uint32_t>(d->nTextLength);
    uint32_t inserted = static_cast<uint32_t>(piece.size());
    memmove(t + pos + inserted, t + pos + removed, len - pos - removed);
    memcpy(t + pos, piece.data(), inserted);
    d->nTextLength = static_cast<int32_t>(len - removed + inserted);
    t[d->nTextLength] = '\0';
    const uint32_t limit = pos + removed;
    auto shift = [&](uint32_t& offset) {
        if (offset >= limit)
            offset = offset - removed + inserted;
    };
    for (int32_t i = 1; i < d->iPosFree; ++i) {
        tXmlElemPos& e = d->pElemPos[i];
        shift(e.nStartL);
        shift(e.nStartR);
        shift(e.nEndL);
        shift(e.nEndR);
    }
    d->pElemPos[0].nEndL = d->pElemPos[0].nEndR = static_cast<uint32_t>(d->nTextLength);
}

bool Fits(tXmlDocument* d, size_t removed, size_t inserted)
{
    size_t newLength = static_cast<size_t>(d->nTextLength) - removed + inserted;
    if (newLength > static_cast<size_t>(d->nBufferSize) - 1) {
        SetError(d, "Buffer almost overrun!");
        return false;
    }
    return true;
}

bool StartsWithLineBreak(const tXmlDocument* d, uint32_t pos, uint32_t limit)
{
    return limit - pos >= 2 && d->pText[pos] == '\r' && d->pText[pos + 1] == '\n';
}

// Adds an element under `parent` (0: the document), after or before `sibling` (0: at the end or
// the start). The new element's index, or a negative code.
int32_t x_AddElem(tXmlDocument* d, int32_t parent, int32_t sibling, bool before, const char* name, const char* text)
{
    if (parent == 0 && d->pElemPos[0].iChild != 0)
        return XML_ERR_NO_POSITION;

    std::string piece;
    size_t nameLength = strlen(name);
    size_t textLength = 0;
    try {
        piece.reserve(nameLength * 2 + 8 + (text ? strlen(text) : 0));
        piece += '<';
        piece += name;
        if (text && *text) {
            piece += '>';
            for (const char* p = text; *p; ++p) {
                switch (*p) {
                case '&': piece += "&amp;"; break;
                case '<': piece += "&lt;"; break;
                case '>': piece += "&gt;"; break;
                default: piece += *p; break;
                }
            }
            textLength = piece.size() - 1 - nameLength - 1;
            piece += "</";
            piece += name;
            piece += ">\r\n";
        } else {
            piece += "/>\r\n";
        }
    } catch (const std::bad_alloc&) {
        SetError(d, "Buffer almost overrun!");
        return XML_ERR_FAILED;
    }

    // Where it goes: `pos`, replacing `removed` characters, `opening` before the element.
    uint32_t pos, removed = 0;
    const char* opening = "";
    std::string edit;
    std::string closing;
    const tXmlElemPos* p = parent ? &d->pElemPos[parent] : nullptr;
    if (!p) {
        pos = static_cast<uint32_t>(d->nTextLength);
    } else if (IsEmptyElement(*p)) {
        // "<p/>" becomes "<p>", a line break, the child and "</p>".
        Token pname = NameToken(d, parent);
        pos = p->nEndL;
        removed = 2;
        // A "/" before the removed one would still end the start tag as "/>".
        opening = p->nEndL > p->nStartL && d->pText[p->nEndL - 1] == '/' ? " >\r\n" : ">\r\n";
        closing.assign("</").append(d->pText + pname.start, pname.length()).append(">");
    } else if (p->iChild == 0 && p->nEndL == p->nStartR + 1) {
        pos = p->nEndL;
        opening = "\r\n";
    } else if (sibling) {
        const tXmlElemPos& s = d->pElemPos[sibling];
        if (before) {
            pos = s.nStartL;
        } else {
            pos = s.nEndR + 1;
            if (StartsWithLineBreak(d, pos, p->nEndL))
                pos += 2;
        }
    } else if (before) {
        pos = p->nStartR + 1;
        if (StartsWithLineBreak(d, pos, p->nEndL))
            pos += 2;
    } else {
        pos = p->nEndL;
    }

    const uint32_t prefix = static_cast<uint32_t>(strlen(opening));
    size_t total = prefix + piece.size() + closing.size();
    if (!Fits(d, removed, total))
        return XML_ERR_BUFFER;
    if (d->iPosFree > Capacity(d)) {
        SetError(d, "Element number limitation!");
        return XML_ERR_CAPACITY;
    }
    try {
        edit.reserve(total);
        edit.append(opening);
        edit += piece;
        edit += closing;
    } catch (const std::bad_alloc&) {
        SetError(d, "Buffer almost overrun!");
        return XML_ERR_FAILED;
    }

    Splice(d, pos, removed, edit);
    if (parent && removed) {
        tXmlElemPos& pe = d->pElemPos[parent];
        pe.nStartR = pos + prefix - 3;
        pe.nEndL = pos + static_cast<uint32_t>(total - closing.size());
        pe.nEndR = pos + static_cast<uint32_t>(total) - 1;
    }

    int32_t index = d->iPosFree++;
    tXmlElemPos& e = d->pElemPos[index];
    uint32_t n = static_cast<uint32_t>(nameLength);
    e.nStartL = pos + prefix;
    if (text && *text) {
        e.nStartR = e.nStartL + 1 + n;
        e.nEndL = e.nStartR + 1 + static_cast<uint32_t>(textLength);
        e.nEndR = e.nEndL + 2 + n;
    } else {
        e.nStartR = e.nStartL + n + 2;
        e.nEndL = e.nStartR - 1;
        e.nEndR = e.nStartR;
    }
    e.iParent = parent;
    e.iChild = 0;

    // Link it after its predecessor among the siblings (or first).
    int32_t previous = 0;
    if (sibling && !before) {
        previous = sibling;
    } else if (!(before && !sibling)) {
        int32_t stop = sibling;   // insert before `sibling`, or at the end when it is 0
        for (int32_t c = d->pElemPos[parent].iChild; c && c != stop; c = d->pElemPos[c].iNext)
            previous = c;
    }
    if (previous) {
        e.iNext = d->pElemPos[previous].iNext;
        d->pElemPos[previous].iNext = index;
    } else {
        e.iNext = d->pElemPos[parent].iChild;
        d->pElemPos[parent].iChild = index;
    }
    return index;
}

int32_t AddElement(tXmlDocument* d, const char* name, const char* text, bool child, bool before)
{
    if (!d || !d->pText)
        return XML_ERR_FAILED;
    if (!NameIsWritable(name))
        return XML_ERR_FAILED;
    int32_t parent = child ? d->iPos : d->iPosParent;
    int32_t sibling = child ? d->iPosChild : d->iPos;
    if (child && !parent)
        return XML_ERR_NO_POSITION;
    int32_t index = x_AddElem(d, parent, sibling, before, name, text);
    if (index < 0)
        return index;
    if (child) {
        d->iPosChild = index;
    } else {
        d->iPos = index;
        d->iPosChild = 0;
    }
    d->nNodeType = 1;
    return XML_OK;
}

int32_t x_SetAttrib(tXmlDocument* d, int32_t element, const char* name, const char* value)
{
    if (!d || !d->pText || !value || !NameIsWritable(name))
        return XML_ERR_FAILED;
    if (element <= 0)
        return XML_ERR_NO_POSITION;
    // A "<" or ">" would end the start tag; a value holding both quote kinds cannot be quoted.
    bool hasDouble = strchr(value, '"') != nullptr;
    bool hasSingle = strchr(value, '\'') != nullptr;
    if ((hasDouble && hasSingle) || strpbrk(value, "<>"))
        return XML_ERR_FAILED;
    const char quote = hasDouble ? '\'' : '"';

    Attribute existing;
    bool found = FindAttribute(d, element, name, existing);
    const tXmlElemPos& e = d->pElemPos[element];
    uint32_t pos, removed;
    std::string edit;
    try {
        if (found) {
            pos = existing.name.start;
            removed = existing.end - pos;
        } else {
            pos = IsEmptyElement(e) ? e.nEndL : e.nStartR;
            removed = 0;
            edit += ' ';
        }
        edit.append(name).append(1, '=').append(1, quote).append(value).append(1, quote);
    } catch (const std::bad_alloc&) {
        SetError(d, "Buffer almost overrun!");
        return XML_ERR_FAILED;
    }
    if (!Fits(d, removed, edit.size()))
        return XML_ERR_BUFFER;
    Splice(d, pos, removed, edit);
    return XML_OK;
}

} // namespace

// ---- the library's own readers ------------------------------------------------------------------

namespace praxlog {

bool XmlNameMatches(const tXmlDocument* d, int32_t element, const char* name)
{
    if (!name)
        return true;
    size_t n = SearchedLength(name);
    if (n == 0)
        return true;
    Token tok = NameToken(d, element);
    return tok.length() == n && memcmp(d->pText + tok.start, name, n) == 0;
}

int32_t XmlFirstChild(const tXmlDocument* d, int32_t parent, const char* name)
{
    if (!d || parent < 0 || parent >= d->iPosFree)
        return 0;
    int32_t c = d->pElemPos[parent].iChild;
    if (c && !XmlNameMatches(d, c, name))
        return XmlNextSibling(d, c, name);
    return c;
}

int32_t XmlNextSibling(const tXmlDocument* d, int32_t element, const char* name)
{
    if (!d || element <= 0)
        return 0;
    for (int32_t c = d->pElemPos[element].iNext; c; c = d->pElemPos[c].iNext)
        if (XmlNameMatches(d, c, name))
            return c;
    return 0;
}

bool XmlText(const tXmlDocument* d, int32_t element, size_t max, std::string& out)
{
    out.clear();
    if (!d || element <= 0 || d->pElemPos[element].iChild)
        return false;
    uint32_t from, to;
    TextRange(d, element, from, to);
    StringSink sink{out, max};
    Decode(d->pText, from, to, sink);
    return true;
}

bool XmlAttribute(const tXmlDocument* d, int32_t element, const char* name, std::string& out)
{
    out.clear();
    Attribute a;
    if (!d || element <= 0 || !name || !FindAttribute(d, element, name, a))
        return false;
    out.assign(d->pText + a.valueStart, a.valueEnd - a.valueStart);
    return true;
}

// XML_SetBuffer's work, with elements deeper than `keepDepth` checked but not kept (0 keeps all).
static int32_t SetText(tXmlDocument* d, char* buffer, int32_t size, int32_t length, uint32_t keepDepth)
{
    if (!d || !buffer || size < 3 || length < 0 || length > size)
        return XML_ERR_FAILED;
    ClearElements(d);
    d->pText = buffer;
    d->nBufferSize = size;
    d->szError[0] = '\0';
    if (length == 0) {
        buffer[0] = '\0';
        d->nTextLength = 0;
        SetError(d, "Empty document");
        return XML_OK;
    }
    d->nTextLength = length;
    int32_t rc;
    try {
        rc = Parser(d, keepDepth).Run();
    } catch (const std::bad_alloc&) {
        rc = XML_ERR_FAILED;   // the stack of open elements could not grow
    }
    if (rc != XML_OK) {
        ClearElements(d);
        d->nTextLength = 0;
        return rc;
    }
    d->pElemPos[0].nEndL = d->pElemPos[0].nEndR = static_cast<uint32_t>(length);
    return XML_OK;
}

XmlOwnedDocument::~XmlOwnedDocument()
{
    XML_Release(&m_doc);
}

int32_t XmlOwnedDocument::Parse(std::string text, int32_t capacity, uint32_t keepDepth)
{
    XML_Release(&m_doc);
    if (text.size() >= static_cast<size_t>(INT32_MAX))
        return XML_ERR_FAILED;
    int32_t length = static_cast<int32_t>(text.size());
    m_text = std::move(text);
    try {
        m_text.resize(m_text.size() < 2 ? 3 : m_text.size() + 1);   // the NUL behind the text
    } catch (const std::bad_alloc&) {
        return XML_ERR_FAILED;
    }
    tXmlInitial init = {XML_INIT_TAG, capacity};
    int32_t rc = XML_Initial(&m_doc, &init);
    if (rc != XML_OK)
        return rc;
    return SetText(m_doc, &m_text[0], static_cast<int32_t>(m_text.size()), length, keepDepth);
}

XmlElementDocument::~XmlElementDocument()
{
    XML_Release(&m_doc);
}

int32_t XmlElementDocument::Parse(const tXmlDocument* outer, int32_t element)
{
    if (!outer || element <= 0 || element >= outer->nElemPosSize)
        return XML_ERR_FAILED;
    const tXmlElemPos& e = outer->pElemPos[element];
    const char* text = outer->pText + e.nStartL;
    uint32_t length = e.nEndR + 1 - e.nStartL;
    // One entry per start tag of the element is all it can need.
    int32_t capacity = 1;
    for (const char* p = text, *end = text + length;
         (p = static_cast<const char*>(memchr(p, '<', static_cast<size_t>(end - p)))) != nullptr;) {
        ++p;
        if (p != end && *p != '/' && *p != '!' && *p != '?' && capacity < INT32_MAX - 2)
            ++capacity;
    }
    if (!m_doc || Capacity(m_doc) < capacity) {
        XML_Release(&m_doc);
        tXmlInitial init = {XML_INIT_TAG, capacity};
        int32_t rc = XML_Initial(&m_doc, &init);
        if (rc != XML_OK)
            return rc;
    }
    // The engine reads the text within its length only: the element is parsed where it stands.
    int32_t size = static_cast<int32_t>(length);
    return SetText(m_doc, const_cast<char*>(text), size, size, 0);
}

} // namespace praxlog

// ---- the exported interface ---------------------------------------------------------------------

extern "C" {

int32_t XML_Initial(tXmlDocument** doc, tXmlInitial* init)
{
    if (!doc || !init)
        return XML_ERR_FAILED;
    if (init->nTag != XML_INIT_TAG)
        return XML_ERR_TAG;
    if (init->nCapacity < 1)
        init->nCapacity = 1;
    if (init->nCapacity > INT32_MAX - 2)
        return XML_ERR_FAILED;
    auto* d = static_cast<tXmlDocument*>(calloc(1, sizeof(tXmlDocument)));
    if (!d)
        return XML_ERR_FAILED;
    size_t entries = static_cast<size_t>(init->nCapacity) + 2;
    d->pElemPos = static_cast<tXmlElemPos*>(calloc(entries, sizeof(tXmlElemPos)));
    if (!d->pElemPos) {
        free(d);
        return XML_ERR_FAILED;
    }
    d->nElemPosSize = static_cast<int32_t>(entries);
    ClearElements(d);
    *doc = d;
    return XML_OK;
}

int32_t XML_SetBuffer(tXmlDocument* d, char* buffer, int32_t size, int32_t length)
{
    return praxlog::SetText(d, buffer, size, length, 0);
}

int32_t XML_ResetAll(tXmlDocument* d)
{
    if (!d)
        return XML_ERR_FAILED;
    ClearElements(d);
    d->pText = nullptr;
    d->nBufferSize = d->nTextLength = 0;
    d->szError[0] = '\0';
    return XML_OK;
}

int32_t XML_Release(tXmlDocument** doc)
{
    if (!doc)
        return XML_ERR_FAILED;
    if (*doc) {
        free((*doc)->pElemPos);
        free(*doc);
        *doc = nullptr;
    }
    return XML_OK;
}

int32_t XML_FindElem(tXmlDocument* d, const char* name)
{
    if (!d)
        return 0;
    int32_t found = d->iPos ? praxlog::XmlNextSibling(d, d->iPos, name)
                            : praxlog::XmlFirstChild(d, d->iPosParent, name);
    if (!found)
        return 0;
    d->iPos = found;
    d->iPosChild = 0;
    d->nNodeType = 1;
    return 1;
}

int32_t XML_FindChildElem(tXmlDocument* d, const char* name)
{
    if (!d)
        return 0;
    if (!d->iPos) {
        int32_t first = praxlog::XmlFirstChild(d, d->iPosParent, nullptr);
        if (!first)
            return 0;
        d->iPos = first;
        d->iPosChild = 0;
        d->nNodeType = 1;
    }
    int32_t found = d->iPosChild ? praxlog::XmlNextSibling(d, d->iPosChild, name)
                                 : praxlog::XmlFirstChild(d, d->iPos, name);
    if (!found)
        return 0;
    d->iPosChild = found;
    return 1;
}

int32_t XML_IntoElem(tXmlDocument* d)
{
    if (!d || !d->iPos)
        return 0;
    d->iPosParent = d->iPos;
    d->iPos = d->iPosChild;
    d->iPosChild = 0;
    d->nNodeType = d->iPos ? 1 : 0;
    return 1;
}

int32_t XML_OutOfElem(tXmlDocument* d)
{
    if (!d || !d->iPosParent)
        return 0;
    d->iPosChild = d->iPos;
    d->iPos = d->iPosParent;
    d->iPosParent = d->pElemPos[d->iPos].iParent;
    d->nNodeType = 1;
    return 1;
}

int32_t XML_ResetChildPos(tXmlDocument* d)
{
    if (!d)
        return XML_ERR_FAILED;
    d->iPosChild = 0;
    return XML_OK;
}

int32_t XML_ResetMainPos(tXmlDocument* d)
{
    if (!d)
        return XML_ERR_FAILED;
    d->iPos = d->iPosChild = 0;
    d->nNodeType = 0;
    return XML_OK;
}

int32_t XML_ResetPos(tXmlDocument* d)
{
    if (!d)
        return XML_ERR_FAILED;
    d->iPosParent = d->iPos = d->iPosChild = 0;
    d->nNodeType = 0;
    return XML_OK;
}

int32_t XML_GetTagName(tXmlDocument* d, char* buffer, int32_t size)
{
    return ReadTagName(d, d ? d->iPos : 0, buffer, size);
}

int32_t XML_GetChildTagName(tXmlDocument* d, char* buffer, int32_t size)
{
    return ReadTagName(d, d ? d->iPosChild : 0, buffer, size);
}

int32_t XML_GetData(tXmlDocument* d, char* buffer, int32_t size)
{
    return ReadData(d, d ? d->iPos : 0, buffer, size);
}

int32_t XML_GetChildData(tXmlDocument* d, char* buffer, int32_t size)
{
    return ReadData(d, d ? d->iPosChild : 0, buffer, size);
}

int32_t XML_GetAttrib(tXmlDocument* d, const char* name, char* buffer, int32_t size)
{
    return ReadAttrib(d, d ? d->iPos : 0, name, buffer, size);
}

int32_t XML_GetChildAttrib(tXmlDocument* d, const char* name, char* buffer, int32_t size)
{
    return ReadAttrib(d, d ? d->iPosChild : 0, name, buffer, size);
}

int32_t XML_GetAttribName(tXmlDocument* d, int32_t index, char* buffer, int32_t size)
{
    return ReadAttribName(d, d ? d->iPos : 0, index, buffer, size);
}

int32_t XML_GetChildAttribName(tXmlDocument* d, int32_t index, char* buffer, int32_t size)
{
    return ReadAttribName(d, d ? d->iPosChild : 0, index, buffer, size);
}

int32_t XML_GetWholeElement(tXmlDocument* d, char* buffer, int32_t size)
{
    if (!ReadArgsOk(d, buffer, size))
        return XML_ERR_FAILED;
    buffer[0] = '\0';
    if (!d->iPos)
        return XML_ERR_FAILED;
    const tXmlElemPos& e = d->pElemPos[d->iPos];
    return CopyOut(d->pText + e.nStartL, e.nEndR + 1 - e.nStartL, buffer, size);
}

int32_t XML_GetError(tXmlDocument* d, char* buffer, int32_t size)
{
    if (!ReadArgsOk(d, buffer, size))
        return XML_ERR_FAILED;
    const char* text = d->szError[0] ? d->szError : kNoError;
    return CopyOut(text, strlen(text), buffer, size);
}

int32_t XML_AddElem(tXmlDocument* d, const char* name, const char* text)
{
    return AddElement(d, name, text, false, false);
}

int32_t XML_InsertElem(tXmlDocument* d, const char* name, const char* text)
{
    return AddElement(d, name, text, false, true);
}

int32_t XML_AddChildElem(tXmlDocument* d, const char* name, const char* text)
{
    return AddElement(d, name, text, true, false);
}

int32_t XML_InsertChildElem(tXmlDocument* d, const char* name, const char* text)
{
    return AddElement(d, name, text, true, true);
}

int32_t XML_AddAttrib(tXmlDocument* d, const char* name, const char* value)
{
    return x_SetAttrib(d, d ? d->iPos : 0, name, value);
}

int32_t XML_AddChildAttrib(tXmlDocument* d, const char* name, const char* value)
{
    return x_SetAttrib(d, d ? d->iPosChild : 0, name, value);
}

} // extern "C"
