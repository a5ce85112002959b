// Fuzzes the XML document engine: XML_SetBuffer on arbitrary bytes with a capacity taken from the
// input, a walk that reads every tag, text and attribute, then writes chosen by the input. After
// each write that succeeds the text must parse again, at the same capacity, into the same table.
//
// Input: byte 0 the capacity (0 to 255), byte 1 the free room behind the text, byte 2 the seed of
// the writes; the rest is the document.
#include "PraxLogXml.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

struct Document {
    tXmlDocument* doc = nullptr;
    std::vector<char> buffer;

    Document(int32_t capacity)
    {
        tXmlInitial init = {XML_INIT_TAG, capacity};
        if (XML_Initial(&doc, &init) != XML_OK)
            abort();
    }
    ~Document() { XML_Release(&doc); }

    int32_t Parse(const std::string& text, size_t room)
    {
        buffer.assign(text.size() + room + 3, '\0');
        memcpy(buffer.data(), text.data(), text.size());
        return XML_SetBuffer(doc, buffer.data(), static_cast<int32_t>(buffer.size()), static_cast<int32_t>(text.size()));
    }
    std::string Text() const { return std::string(buffer.data(), static_cast<size_t>(doc->nTextLength)); }

    // Offsets of every element in document order.
    void Layout(int32_t e, std::vector<uint32_t>& out) const
    {
        for (; e; e = doc->pElemPos[e].iNext) {
            const tXmlElemPos& p = doc->pElemPos[e];
            out.insert(out.end(), {p.nStartL, p.nStartR, p.nEndL, p.nEndR});
            Layout(p.iChild, out);
        }
    }
};

void ReadPosition(tXmlDocument* d, bool child)
{
    char out[64];
    (child ? XML_GetChildTagName : XML_GetTagName)(d, out, sizeof out);
    (child ? XML_GetChildData : XML_GetData)(d, out, sizeof out);
    (child ? XML_GetChildData : XML_GetData)(d, out, 2);
    for (int32_t i = 0; i < 64; ++i) {
        if ((child ? XML_GetChildAttribName : XML_GetAttribName)(d, i, out, sizeof out) != XML_OK)
            break;
        std::string name(out);
        (child ? XML_GetChildAttrib : XML_GetAttrib)(d, name.c_str(), out, sizeof out);
    }
    if (!child)
        XML_GetWholeElement(d, out, sizeof out);
    XML_GetError(d, out, sizeof out);
}

// Every element once as the main position, its first child once as the child position.
void Walk(tXmlDocument* d)
{
    XML_ResetPos(d);
    for (int32_t steps = 0; steps < 4 * d->iPosFree + 8; ++steps) {
        if (XML_FindElem(d, nullptr)) {
            ReadPosition(d, false);
            if (XML_FindChildElem(d, nullptr)) {
                ReadPosition(d, true);
                XML_ResetChildPos(d);
                XML_IntoElem(d);
            }
        } else if (!XML_OutOfElem(d)) {
            return;
        }
    }
    abort();   // more steps than the tree can need
}

uint32_t Next(uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return state >> 16;
}

const char* const kNames[] = {"a", "Log", "x_y", "Modules", "bad name", "a<b", "a=b", "", "q\"", "\xC3\xA9"};
const char* const kTexts[] = {"", "t", "a<b&c>", "say \"hi\"", "it's", "both'\"", "]]>", "&amp;", "x\r\ny",
                              "a long text that may not fit into the room that is left behind the document"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int32_t capacity = data[0];
    const size_t room = data[1];
    uint32_t seed = data[2];
    std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

    Document doc(capacity);
    doc.Parse(text, room);
    Walk(doc.doc);

    tXmlDocument* d = doc.doc;
    for (int i = 0; i < 12; ++i) {
        switch (Next(seed) % 6) {
        case 0: XML_FindElem(d, nullptr); break;
        case 1: XML_FindChildElem(d, nullptr); break;
        case 2: XML_IntoElem(d); break;
        case 3: XML_OutOfElem(d); break;
        case 4: XML_ResetPos(d); XML_FindElem(d, nullptr); break;
        default: break;
        }
        const char* name = kNames[Next(seed) % (sizeof kNames / sizeof *kNames)];
        const char* value = kTexts[Next(seed) % (sizeof kTexts / sizeof *kTexts)];
        const std::string before = doc.Text();
        int32_t rc;
        switch (Next(seed) % 6) {
        case 0: rc = XML_AddElem(d, name, value); break;
        case 1: rc = XML_InsertElem(d, name, value); break;
        case 2: rc = XML_AddChildElem(d, name, value); break;
        case 3: rc = XML_InsertChildElem(d, name, value); break;
        case 4: rc = XML_AddAttrib(d, name, value); break;
        default: rc = XML_AddChildAttrib(d, name, value); break;
        }
        if (rc != XML_OK) {
            if (doc.Text() != before)
                abort();   // a refused write changed the text
            continue;
        }
        Document again(capacity);
        if (again.Parse(doc.Text(), 0) != XML_OK)
            abort();
        std::vector<uint32_t> written, parsed;
        doc.Layout(d->pElemPos[0].iChild, written);
        again.Layout(again.doc->pElemPos[0].iChild, parsed);
        if (written != parsed)
            abort();
    }
    Walk(d);
    return 0;
}
