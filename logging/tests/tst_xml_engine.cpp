// The XML document engine: parse results and error texts, reading, navigation, writing in place,
// and deep documents.
#include "LogTestUtil.h"
#include "PraxLogXml.h"

#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A document over a buffer of its own.
class Doc {
public:
    // capacity is the number of elements the table can hold. EXPECT is used since a fatal ASSERT
    // returns from the function, which a constructor does not allow.
    explicit Doc(int32_t capacity = 100)
    {
        tXmlInitial init = {XML_INIT_TAG, capacity};
        EXPECT_EQ(XML_Initial(&m_doc, &init), XML_OK);
    }
    ~Doc() { XML_Release(&m_doc); }
    // A copy would release the same document twice, and its m_doc would still point into the other
    // object's buffer.
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;

    // Parses `text` in a buffer of `size` bytes (the text and its NUL when 0).
    int32_t Parse(const std::string& text, size_t size = 0)
    {
        // The minimum of 3 matches the smallest buffer XML_SetBuffer accepts: "" gets 3 bytes,
        // "<r/>" gets 5. Tests that write must pass a larger size, since the default leaves no
        // room for the text to grow.
        m_buffer.assign(size ? size : std::max<size_t>(text.size() + 1, 3), '\0');
        memcpy(m_buffer.data(), text.data(), std::min(text.size(), m_buffer.size()));
        return XML_SetBuffer(m_doc, m_buffer.data(), static_cast<int32_t>(m_buffer.size()),
                             static_cast<int32_t>(text.size()));
    }
    tXmlDocument* operator->() { return m_doc; }
    tXmlDocument* get() { return m_doc; }
    // The length comes from the document, not from a NUL search, so a wrong nTextLength after a
    // write shows up in the compared text.
    std::string Text() const { return std::string(m_buffer.data(), static_cast<size_t>(m_doc->nTextLength)); }
    const std::vector<char>& Buffer() const { return m_buffer; }

    using Reader = std::function<int32_t(tXmlDocument*, char*, int32_t)>;
    // A read's result and text.
    std::pair<int32_t, std::string> Read(const Reader& read, int32_t size = 256)
    {
        // The buffer is filled with 'X' so that an empty string in the result proves the reader
        // stored a NUL itself, even when it returned an error code.
        std::vector<char> out(static_cast<size_t>(size), 'X');
        int32_t rc = read(m_doc, out.data(), size);
        return {rc, std::string(out.data())};
    }
    std::string Error() { return Read(XML_GetError).second; }
    std::string Tag() { return Read(XML_GetTagName).second; }
    std::string ChildTag() { return Read(XML_GetChildTagName).second; }
    std::pair<int32_t, std::string> Data() { return Read(XML_GetData); }
    std::pair<int32_t, std::string> ChildData() { return Read(XML_GetChildData); }
    std::pair<int32_t, std::string> Attrib(const char* name)
    {
        // The lambda binds the name so that the four-argument call fits the three-argument Reader.
        return Read([name](tXmlDocument* d, char* b, int32_t s) { return XML_GetAttrib(d, name, b, s); });
    }

    // The table in document order: name and the four offsets of each element.
    std::vector<std::string> Layout()
    {
        std::vector<std::string> out;
        // Entry 0 is not an element: its iChild leads to the first top-level element, and index 0
        // in a link means there is no further one.
        Walk(m_doc->pElemPos[0].iChild, out);
        return out;
    }

private:
    void Walk(int32_t e, std::vector<std::string>& out)
    {
        // Siblings are followed in the loop and children by recursion, so a parent is listed
        // before its children. The recursion is as deep as the nesting, which suits the small
        // documents of these tests.
        for (; e; e = m_doc->pElemPos[e].iNext) {
            const tXmlElemPos& p = m_doc->pElemPos[e];
            // The name begins one byte after the '<' at nStartL. For "<r a='1'/>" at offset 0, n
            // goes from 1 to 2 and the name is one character long.
            uint32_t n = p.nStartL + 1;
            while (n < p.nStartR && !strchr(" \t\r\n/>", m_buffer[n]))
                ++n;
            out.push_back(std::string(m_buffer.data() + p.nStartL + 1, n - p.nStartL - 1) + " " +
                          std::to_string(p.nStartL) + "," + std::to_string(p.nStartR) + "," +
                          std::to_string(p.nEndL) + "," + std::to_string(p.nEndR));
            Walk(p.iChild, out);
        }
    }

    tXmlDocument* m_doc = nullptr;
    // The document works directly in this storage, so the vector may be reassigned only together
    // with a new XML_SetBuffer call, as Parse does.
    std::vector<char> m_buffer;
};

TEST(XmlEngine, ParseResultsAndErrorTexts)
{
    struct Case {
        std::string text;
        int32_t capacity;
        int32_t code;
        std::string error;
    };
    // The name is longer than the error text will quote: only its first 31 characters are expected
    // back.
    const std::string longName(40, 'n');
    // With capacity 2, the third element of "<r><a/><b/></r>" starts at offset 7, the number in
    // the capacity message. When the end tag of the same text is malformed, the parse error wins
    // over the capacity error. Declarations, comments, CDATA and processing instructions take no
    // table entry, so those rows pass with capacity 1. A bare '>' is refused inside an element but
    // accepted after the root.
    const Case cases[] = {
        {"<r><a/></r>", 2, XML_OK, "No error occurs"},
        {"<r><a/><b/></r>", 2, XML_ERR_CAPACITY, "Element limited at around 7"},
        {"<r><a/><b/></r x>", 2, XML_ERR_PARSE, "End tag not completed for element r"},
        {"<?xml version='1.0'?>\n<!-- c > -->\n<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY e 'x>'>]>\n<r/>", 1,
         XML_OK, "No error occurs"},
        {"\xEF\xBB\xBF<r><![CDATA[<x>]]><?pi > ?><!-- < --></r>", 1, XML_OK, "No error occurs"},
        {"<a><b>x</c></a>", 5, XML_ERR_PARSE, "End tag does not correspond to b"},
        {"<a>1 > 0</a>", 5, XML_ERR_PARSE, "Element tag not found"},
        {"<a><b/>1 > 0</a>", 5, XML_ERR_PARSE, "End tag of a element not found"},
        {"<a><b/>", 5, XML_ERR_PARSE, "End tag of a element not found"},
        {"<a>text", 5, XML_ERR_PARSE, "Element tag not found"},
        {"no markup", 5, XML_ERR_PARSE, "Element tag not found"},
        {"</a>", 5, XML_ERR_PARSE, "Empty tag"},
        {"<a>< ", 5, XML_ERR_PARSE, "Abrupt end within tag"},
        {"<>", 5, XML_ERR_PARSE, "Abrupt end within tag"},
        {"<'a'/>", 5, XML_ERR_PARSE, "Tag starts with quote"},
        {"<!-- never closed <a/>", 5, XML_ERR_PARSE, "Invalid node"},
        {"<a x='1'", 5, XML_ERR_PARSE, "End of tag not found"},
        {"<a <b/>", 5, XML_ERR_PARSE, "End of tag not found"},
        {"<a></a", 5, XML_ERR_PARSE, "End tag not completed for element a"},
        {"<" + longName + "></x>", 5, XML_ERR_PARSE, "End tag does not correspond to " + longName.substr(0, 31)},
        {"< a ></ a >", 5, XML_OK, "No error occurs"},
        {"<a/>text after the root > & <", 5, XML_OK, "No error occurs"},
        {"", 5, XML_OK, "Empty document"},
    };
    for (const Case& c : cases) {
        Doc doc(c.capacity);
        EXPECT_EQ(doc.Parse(c.text), c.code) << c.text;
        EXPECT_EQ(doc.Error(), c.error) << c.text;
        if (c.code != XML_OK) {
            // A null name accepts whichever element comes first, so 0 means that there is none at
            // all.
            EXPECT_EQ(XML_FindElem(doc.get(), nullptr), 0) << "a failed parse leaves an empty document: " << c.text;
        }
    }
}

TEST(XmlEngine, ArgumentsAndLifecycle)
{
    tXmlDocument* d = nullptr;
    tXmlInitial init = {XML_INIT_TAG, 0};
    ASSERT_EQ(XML_Initial(&d, &init), XML_OK);
    EXPECT_EQ(init.nCapacity, 1) << "capacity 0 is written back as 1";
    // A tag other than XML_INIT_TAG is rejected before a document is handed out, so other stays
    // null.
    tXmlInitial wrong = {0x2000002u, 5};
    tXmlDocument* other = nullptr;
    EXPECT_EQ(XML_Initial(&other, &wrong), XML_ERR_TAG);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(XML_Initial(nullptr, &init), XML_ERR_FAILED);
    EXPECT_EQ(XML_Initial(&other, nullptr), XML_ERR_FAILED);

    // The refused calls below must leave this text as it is; the comparison after them checks
    // that.
    char text[8] = "<a/>";
    EXPECT_EQ(XML_SetBuffer(nullptr, text, 8, 4), XML_ERR_FAILED);
    EXPECT_EQ(XML_SetBuffer(d, nullptr, 8, 4), XML_ERR_FAILED);
    EXPECT_EQ(XML_SetBuffer(d, text, 2, 2), XML_ERR_FAILED) << "a buffer below 3 bytes";
    EXPECT_EQ(XML_SetBuffer(d, text, 3, 4), XML_ERR_FAILED) << "a length beyond the size";
    EXPECT_EQ(XML_SetBuffer(d, text, 8, -1), XML_ERR_FAILED);
    EXPECT_STREQ(text, "<a/>");
    ASSERT_EQ(XML_SetBuffer(d, text, 8, 4), XML_OK);

    char out[8];
    EXPECT_EQ(XML_GetTagName(nullptr, out, 8), XML_ERR_FAILED);
    EXPECT_EQ(XML_GetTagName(d, nullptr, 8), XML_ERR_FAILED);
    EXPECT_EQ(XML_GetTagName(d, out, 1), XML_ERR_FAILED) << "a buffer below 2 bytes";
    // Parsing alone selects nothing. A main position exists only after a call such as
    // XML_FindElem.
    EXPECT_EQ(XML_GetTagName(d, out, 8), XML_ERR_FAILED) << "no main position yet";
    EXPECT_EQ(XML_AddElem(nullptr, "x", nullptr), XML_ERR_FAILED);
    EXPECT_EQ(XML_FindElem(nullptr, nullptr), 0);

    ASSERT_EQ(XML_FindElem(d, "a"), 1);
    EXPECT_EQ(d->nNodeType, 1);
    // This drops the parsed elements as well as the positions, so the search that follows finds
    // nothing although the text was never replaced.
    EXPECT_EQ(XML_ResetAll(d), XML_OK);
    EXPECT_EQ(XML_FindElem(d, nullptr), 0);
    EXPECT_EQ(XML_Release(&d), XML_OK);
    EXPECT_EQ(d, nullptr);
    // The first release set d to null, and releasing again through the same variable must be
    // harmless.
    EXPECT_EQ(XML_Release(&d), XML_OK);
}

TEST(XmlEngine, Texts)
{
    struct Case {
        std::string element;
        std::string text;
    };
    // The five named entities are decoded; a numeric reference, an unknown name or an entity
    // without its semicolon stays as written. A CDATA section with only white space around it
    // yields its content, with entities in it decoded too. With other text beside it, the section
    // is returned with its markup. Empty elements give an empty text and XML_OK.
    const Case cases[] = {
        {"<a>&lt;1&amp;2&gt;</a>", "<1&2>"},
        {"<a>&#65;</a>", "&#65;"},
        {"<a>&apos;&quot;&bogus;&amp</a>", "'\"&bogus;&amp"},
        {"<a> <![CDATA[x&lt;y]]> </a>", "x<y"},
        {"<a>x <![CDATA[y]]></a>", "x <![CDATA[y]]>"},
        {"<a> spaced\r\n</a>", " spaced\r\n"},
        {"<a/>", ""},
        {"<a x='1' />", ""},
        {"<a></a>", ""},
    };
    for (const Case& c : cases) {
        Doc doc;
        ASSERT_EQ(doc.Parse(c.element), XML_OK) << c.element;
        ASSERT_EQ(XML_FindElem(doc.get(), "a"), 1);
        EXPECT_EQ(doc.Data(), std::make_pair(XML_OK, c.text)) << c.element;
    }

    Doc doc;
    ASSERT_EQ(doc.Parse("<r><p><c>1</c></p><q>&lt;&lt;</q></r>"), XML_OK);
    ASSERT_EQ(XML_FindElem(doc.get(), "r"), 1);
    // p holds an element instead of text, so reading its data reports not found. The main element
    // r has child elements as well and answers the same.
    ASSERT_EQ(XML_FindChildElem(doc.get(), "p"), 1);
    EXPECT_EQ(doc.ChildData(), std::make_pair(XML_ERR_NOT_FOUND, std::string()));
    EXPECT_EQ(doc.Data().first, XML_ERR_NOT_FOUND);
    // The search goes on from p, the current child position, and reaches its next sibling.
    ASSERT_EQ(XML_FindChildElem(doc.get(), "q"), 1);
    EXPECT_EQ(doc.ChildData(), std::make_pair(XML_OK, std::string("<<")));
    // Results are cut to the buffer, the NUL included.
    EXPECT_EQ(doc.Read(XML_GetChildData, 2), std::make_pair(XML_OK, std::string("<")));
    EXPECT_EQ(doc.Read(XML_GetChildTagName, 2), std::make_pair(XML_OK, std::string("q")));
    // Nine bytes leave room for eight characters and the NUL, so the cut may fall in the middle of
    // a tag.
    EXPECT_EQ(doc.Read(XML_GetWholeElement, 9), std::make_pair(XML_OK, std::string("<r><p><c")));
    // The child q becomes the main element. XML_GetWholeElement then returns its raw markup,
    // entities undecoded, unlike XML_GetChildData above.
    ASSERT_EQ(XML_IntoElem(doc.get()), 1);
    EXPECT_EQ(doc.Read(XML_GetWholeElement), std::make_pair(XML_OK, std::string("<q>&lt;&lt;</q>")));
}

TEST(XmlEngine, Attributes)
{
    Doc doc;
    ASSERT_EQ(doc.Parse("<r a='a&amp;b' b = \"x > y\" c=plain d/>"), XML_ERR_PARSE)
        << "a '>' in a value ends the start tag";
    // The one tag covers single quotes, blanks around '=', an unquoted value, a name without '='
    // and a name with nothing after it.
    ASSERT_EQ(doc.Parse("<r a='a&amp;b' b = \"two words\" c=plain d e=/>"), XML_OK);
    ASSERT_EQ(XML_FindElem(doc.get(), nullptr), 1);
    // Attribute values come back as written, without the entity decoding that element text gets.
    EXPECT_EQ(doc.Attrib("a"), std::make_pair(XML_OK, std::string("a&amp;b")));
    EXPECT_EQ(doc.Attrib("b"), std::make_pair(XML_OK, std::string("two words")));
    EXPECT_EQ(doc.Attrib("c"), std::make_pair(XML_OK, std::string("plain")));
    // An attribute without a value and a missing one both give an empty string; only the return
    // code tells them apart.
    EXPECT_EQ(doc.Attrib("d"), std::make_pair(XML_OK, std::string()));
    EXPECT_EQ(doc.Attrib("e"), std::make_pair(XML_OK, std::string()));
    EXPECT_EQ(doc.Attrib("missing"), std::make_pair(XML_ERR_NOT_FOUND, std::string()));
    // Names are compared with regard to case.
    EXPECT_EQ(doc.Attrib("A"), std::make_pair(XML_ERR_NOT_FOUND, std::string()));
    const char* names[] = {"a", "b", "c", "d", "e"};
    // Indexes start at 0 and follow the order in the tag, so 5 is the first one past the end.
    for (int32_t i = 0; i < 5; ++i) {
        auto got = doc.Read([i](tXmlDocument* d, char* b, int32_t s) { return XML_GetAttribName(d, i, b, s); });
        EXPECT_EQ(got, std::make_pair(XML_OK, std::string(names[i])));
    }
    EXPECT_EQ(doc.Read([](tXmlDocument* d, char* b, int32_t s) { return XML_GetAttribName(d, 5, b, s); }).first,
              XML_ERR_NOT_FOUND);
    EXPECT_EQ(doc.Read([](tXmlDocument* d, char* b, int32_t s) { return XML_GetChildAttrib(d, "a", b, s); }).first,
              XML_ERR_FAILED)
        << "no child position";
}

TEST(XmlEngine, Navigation)
{
    Doc doc;
    ASSERT_EQ(doc.Parse("<Root><Modules><Module Name='m1'/><Module Name='m2'><Filter/></Module></Modules>"
                        "<Module Name='top'/></Root>"),
              XML_OK);
    tXmlDocument* d = doc.get();
    EXPECT_EQ(XML_FindElem(d, "Module"), 0) << "only the root is at the top";
    ASSERT_EQ(XML_FindElem(d, "Root"), 1);
    // Only direct children are searched: the Module elements inside Modules are passed over and
    // the one named top is found.
    EXPECT_EQ(XML_FindChildElem(d, "Module"), 1) << "'Module' does not match 'Modules'";
    EXPECT_EQ(doc.Attrib("Name").first, XML_ERR_NOT_FOUND) << "the main element is Root";
    EXPECT_EQ(doc.Read([](tXmlDocument* x, char* b, int32_t s) { return XML_GetChildAttrib(x, "Name", b, s); }).second,
              "top");
    // A search starts after the current child. Modules stands before top, so it could not be found
    // without this reset.
    XML_ResetChildPos(d);
    ASSERT_EQ(XML_FindChildElem(d, "Modules[1]"), 1);
    EXPECT_EQ(doc.ChildTag(), "Modules");
    ASSERT_EQ(XML_IntoElem(d), 1);
    EXPECT_EQ(doc.Tag(), "Modules");
    ASSERT_EQ(XML_FindChildElem(d, "Module[1]"), 1) << "'Module[1]' matches 'Module'";
    EXPECT_EQ(doc.Read([](tXmlDocument* x, char* b, int32_t s) { return XML_GetChildAttrib(x, "Name", b, s); }).second,
              "m1");
    // The search resumes after m1 and stops at m2, the last Module here, so the next search finds
    // none.
    ASSERT_EQ(XML_FindChildElem(d, "Module Name='m2'"), 1);
    EXPECT_EQ(XML_FindChildElem(d, "Module"), 0);
    ASSERT_EQ(XML_IntoElem(d), 1);
    EXPECT_EQ(doc.Attrib("Name").second, "m2");
    EXPECT_EQ(XML_FindElem(d, nullptr), 0) << "no sibling after m2";
    // Going out reverses going in: the parent Modules becomes the main element and m2, the main
    // element until now, becomes the child position.
    ASSERT_EQ(XML_OutOfElem(d), 1);
    EXPECT_EQ(doc.Tag(), "Modules");
    EXPECT_EQ(doc.Read([](tXmlDocument* x, char* b, int32_t s) { return XML_GetChildAttrib(x, "Name", b, s); }).second,
              "m2")
        << "the old main element became the child position";
    ASSERT_EQ(XML_OutOfElem(d), 1);
    EXPECT_EQ(doc.Tag(), "Root");
    EXPECT_EQ(XML_OutOfElem(d), 0) << "at the top";
    // Clearing the main position leaves nothing to enter, but a search can start again from the
    // parent's first child.
    XML_ResetMainPos(d);
    EXPECT_EQ(XML_IntoElem(d), 0) << "no main element";
    // With no main element, XML_FindChildElem takes the parent's first child first.
    ASSERT_EQ(XML_FindChildElem(d, ""), 1);
    EXPECT_EQ(doc.Tag(), "Root");
    EXPECT_EQ(doc.ChildTag(), "Modules");
    XML_ResetPos(d);
    // A single sum checks that the three positions and the node type are all back at zero.
    EXPECT_EQ(d->iPosParent + d->iPos + d->iPosChild + d->nNodeType, 0);
}

TEST(XmlEngine, AddingAChildToAnEmptyElement)
{
    Doc doc;
    // The buffer of 64 bytes leaves room for the write, which has to split "<r/>" into a start tag
    // and an end tag around the new child.
    ASSERT_EQ(doc.Parse("<r/>", 64), XML_OK);
    ASSERT_EQ(XML_FindElem(doc.get(), "r"), 1);
    ASSERT_EQ(XML_AddChildElem(doc.get(), "c", "a<b"), XML_OK);
    EXPECT_EQ(doc.Text(), "<r>\r\n<c>a&lt;b</c>\r\n</r>");
    EXPECT_EQ(doc.ChildData(), std::make_pair(XML_OK, std::string("a<b")));
    // After the text has grown in place, the byte behind its new end must still be a NUL.
    EXPECT_EQ(doc.Buffer()[static_cast<size_t>(doc->nTextLength)], '\0');

    ASSERT_EQ(doc.Parse("<r></r>", 64), XML_OK);
    ASSERT_EQ(XML_FindElem(doc.get(), "r"), 1);
    ASSERT_EQ(XML_AddChildElem(doc.get(), "c", nullptr), XML_OK);
    EXPECT_EQ(doc.Text(), "<r>\r\n<c/>\r\n</r>");

    // A start tag ending in "//>": removing one "/" would leave the element empty.
    ASSERT_EQ(doc.Parse("<r a=b//>", 64), XML_OK);
    ASSERT_EQ(XML_FindElem(doc.get(), "r"), 1);
    ASSERT_EQ(XML_AddChildElem(doc.get(), "c", nullptr), XML_OK);
    // The blank keeps the remaining '/' away from the '>', so the tag still reads as a start tag
    // and the value of a stays "b/".
    EXPECT_EQ(doc.Text(), "<r a=b/ >\r\n<c/>\r\n</r>");
    Doc again;
    ASSERT_EQ(again.Parse(doc.Text()), XML_OK);
    // Equal layouts show that the offsets moved by the write match those a fresh parse computes.
    EXPECT_EQ(again.Layout(), doc.Layout());

    // An unclosed quote in an empty element's start tag does not take its "/".
    ASSERT_EQ(doc.Parse("<r a=\"x/>", 64), XML_OK);
    ASSERT_EQ(XML_FindElem(doc.get(), "r"), 1);
    EXPECT_EQ(doc.Attrib("a"), std::make_pair(XML_OK, std::string("x")));
    ASSERT_EQ(XML_AddAttrib(doc.get(), "a", "long"), XML_OK);
    // Replacing the value also supplies the missing closing quote, and the "/>" stays outside it.
    EXPECT_EQ(doc.Text(), "<r a=\"long\"/>");
}

// Each write, then the table compared with a fresh parse of the text written.
TEST(XmlEngine, WritesKeepEveryOffset)
{
    Doc doc(40);
    ASSERT_EQ(doc.Parse("<?xml version='1.0'?>\r\n<r>\r\n<a x=\"1\"/>\r\n<b>text</b>\r\n</r>\r\n", 1024), XML_OK);
    tXmlDocument* d = doc.get();
    // A write shifts the offsets of the elements behind it and the end offsets of those around it.
    // Parsing the result from scratch gives the true values, so an entry that was not moved
    // correctly shows as a difference.
    auto same = [&](const char* step) {
        Doc again(40);
        ASSERT_EQ(again.Parse(doc.Text()), XML_OK) << step << ": " << doc.Text();
        EXPECT_EQ(doc.Layout(), again.Layout()) << step << ": " << doc.Text();
    };
    ASSERT_EQ(XML_FindElem(d, "r"), 1);
    // With no child position set, the insert goes before the first child.
    ASSERT_EQ(XML_InsertChildElem(d, "first", "1"), XML_OK);
    same("insert at the start");
    // A write leaves the new element as the child position. Without the reset, "last" would go
    // directly after "first" instead of after all children.
    XML_ResetChildPos(d);
    ASSERT_EQ(XML_AddChildElem(d, "last", nullptr), XML_OK);
    same("add at the end");
    XML_ResetChildPos(d);
    ASSERT_EQ(XML_FindChildElem(d, "b"), 1);
    // With b as the child position, the new element goes directly before it.
    ASSERT_EQ(XML_InsertChildElem(d, "beforeB", "&"), XML_OK);
    same("insert before b");
    // The child position is now beforeB, the element just written, so it receives the attribute.
    ASSERT_EQ(XML_AddChildAttrib(d, "k", "v"), XML_OK);
    same("attribute of the new child");
    ASSERT_EQ(XML_IntoElem(d), 1);
    // The new sibling goes after the main element and becomes the main element itself. The next
    // insert therefore lands between beforeB and afterBeforeB.
    ASSERT_EQ(XML_AddElem(d, "afterBeforeB", "x"), XML_OK);
    same("sibling after");
    ASSERT_EQ(XML_InsertElem(d, "sib", nullptr), XML_OK);
    same("sibling before");
    // The main element is now sib, written as an empty tag, so it has to be opened to take a
    // child.
    ASSERT_EQ(XML_AddChildElem(d, "deep", "y"), XML_OK);
    same("child of an empty sibling");
    // The element a stands before the current main element, and a search only runs forward, so it
    // must start over.
    XML_ResetMainPos(d);
    ASSERT_EQ(XML_FindElem(d, "a"), 1);
    // A value with double quotes is written between single quotes, and one with an apostrophe
    // between double quotes. A value with both is refused, as a later test shows.
    ASSERT_EQ(XML_AddAttrib(d, "x", "say \"hi\""), XML_OK);
    same("replaced value");
    ASSERT_EQ(XML_AddAttrib(d, "y", "it's"), XML_OK);
    same("new attribute of an empty element");
    EXPECT_EQ(doc.Attrib("x"), std::make_pair(XML_OK, std::string("say \"hi\"")));
    EXPECT_EQ(doc.Attrib("y"), std::make_pair(XML_OK, std::string("it's")));
    EXPECT_NE(doc.Text().find("<a x='say \"hi\"' y=\"it's\"/>"), std::string::npos) << doc.Text();
    ASSERT_EQ(XML_OutOfElem(d), 1);
    ASSERT_EQ(XML_AddAttrib(d, "root", "1"), XML_OK);
    same("attribute of the root");

    // The order of the children as written.
    Doc again(40);
    ASSERT_EQ(again.Parse(doc.Text()), XML_OK);
    std::vector<std::string> names;
    // A Layout line is the name, a blank and the offsets, so cutting at the first blank leaves the
    // name. Parents precede children, which puts deep right after sib.
    for (const std::string& line : again.Layout())
        names.push_back(line.substr(0, line.find(' ')));
    const std::vector<std::string> expected = {"r", "first", "a", "beforeB", "sib", "deep", "afterBeforeB", "b", "last"};
    EXPECT_EQ(names, expected) << doc.Text();

    // An independent checker agrees.
    lt::TempDir dir;
    lt::WriteAll(dir / "doc.xml", doc.Text());
    EXPECT_EQ(system(("xmllint --noout '" + (dir / "doc.xml") + "'").c_str()), 0) << doc.Text();
}

TEST(XmlEngine, WritesThatCannotBeMadeChangeNothing)
{
    // Two of the three table entries are taken by r and a, which leaves exactly one for the
    // successful write near the end.
    Doc doc(3);
    const std::string start = "<r><a/></r>";
    ASSERT_EQ(doc.Parse(start, 40), XML_OK);
    tXmlDocument* d = doc.get();
    ASSERT_EQ(XML_FindElem(d, "r"), 1);
    ASSERT_EQ(XML_FindChildElem(d, "a"), 1);
    // These copies include the unused bytes behind the text, so a write that fails halfway through
    // would show there too.
    const std::vector<char> buffer = doc.Buffer();
    const std::vector<std::string> layout = doc.Layout();
    const int32_t parent = d->iPosParent, main = d->iPos, child = d->iPosChild;

    struct Case {
        const char* what;
        std::function<int32_t()> write;
        int32_t code;
    };
    const std::string big(40, 'x');
    std::vector<Case> cases = {
        {"too big for the buffer", [&] { return XML_AddChildElem(d, "c", big.c_str()); }, XML_ERR_BUFFER},
        {"attribute too big", [&] { return XML_AddAttrib(d, "k", big.c_str()); }, XML_ERR_BUFFER},
        {"both quote kinds", [&] { return XML_AddAttrib(d, "k", "'\""); }, XML_ERR_FAILED},
        {"a '<' in a value", [&] { return XML_AddAttrib(d, "k", "a<b"); }, XML_ERR_FAILED},
        {"a '>' in a value", [&] { return XML_AddChildAttrib(d, "k", "a>b"); }, XML_ERR_FAILED},
        {"a null value", [&] { return XML_AddAttrib(d, "k", nullptr); }, XML_ERR_FAILED},
        {"a second root", [&] { return XML_AddElem(d, "s", nullptr); }, XML_ERR_NO_POSITION},
    };
    // Each of these strings is tried both as an element name and as an attribute name: empty, or
    // with a blank, a tab or a markup character in it.
    for (const char* bad : {"", "a b", "a\tb", "a<b", "a>b", "a=b", "a/b", "a\\b", "a?b", "a!b", "a\"b", "a'b"}) {
        // bad is captured by value because the lambda runs after this loop has moved on.
        cases.push_back({bad, [&d, bad] { return XML_AddChildElem(d, bad, nullptr); }, XML_ERR_FAILED});
        cases.push_back({bad, [&d, bad] { return XML_AddAttrib(d, bad, "v"); }, XML_ERR_FAILED});
    }
    cases.push_back({"null name", [&] { return XML_InsertChildElem(d, nullptr, nullptr); }, XML_ERR_FAILED});
    for (const Case& c : cases) {
        // Every case starts with r as main and a as child, the state recorded above, so no case
        // depends on the one before.
        XML_ResetPos(d);
        XML_FindElem(d, "r");
        XML_FindChildElem(d, "a");
        EXPECT_EQ(c.write(), c.code) << c.what;
        EXPECT_EQ(doc.Buffer(), buffer) << c.what;
        EXPECT_EQ(doc.Layout(), layout) << c.what;
        EXPECT_EQ(d->iPosParent, parent);
        EXPECT_EQ(d->iPos, main);
        EXPECT_EQ(d->iPosChild, child);
    }
    // This write takes the last free entry, so the next small one can fail only for lack of
    // capacity.
    ASSERT_EQ(XML_AddChildElem(d, "c", "x"), XML_OK);
    EXPECT_EQ(XML_AddChildElem(d, "b", nullptr), XML_ERR_CAPACITY) << "the table holds 3 elements";
    EXPECT_EQ(doc.Error(), "Element number limitation!");
    // The table is full and the text is too long as well; the buffer error is the one reported.
    EXPECT_EQ(XML_AddChildElem(d, "c", big.c_str()), XML_ERR_BUFFER);
    EXPECT_EQ(doc.Error(), "Buffer almost overrun!");

    XML_ResetPos(d);
    // The missing position is reported even though the table is also full.
    EXPECT_EQ(XML_AddChildElem(d, "c", nullptr), XML_ERR_NO_POSITION) << "no main element";
    EXPECT_EQ(XML_AddChildAttrib(d, "k", "v"), XML_ERR_NO_POSITION) << "no child element";
}

TEST(XmlEngine, BuildingFromAnEmptyDocument)
{
    Doc doc;
    // An empty text parses with XML_OK; "Empty document" is only its message, and the 128 bytes
    // are free for building.
    ASSERT_EQ(doc.Parse("", 128), XML_OK);
    EXPECT_EQ(doc.Error(), "Empty document");
    tXmlDocument* d = doc.get();
    EXPECT_EQ(XML_AddChildElem(d, "x", nullptr), XML_ERR_NO_POSITION);
    // With no root yet, a top-level element is allowed. It becomes the main element, so the
    // attribute and the children below go to it.
    ASSERT_EQ(XML_AddElem(d, "Logs", nullptr), XML_OK);
    ASSERT_EQ(XML_AddAttrib(d, "v", "1"), XML_OK);
    ASSERT_EQ(XML_AddChildElem(d, "Log", "a&b"), XML_OK);
    // The first Log is the child position by now, so the second one is placed after it.
    ASSERT_EQ(XML_AddChildElem(d, "Log", nullptr), XML_OK);
    EXPECT_EQ(doc.Text(), "<Logs v=\"1\">\r\n<Log>a&amp;b</Log>\r\n<Log/>\r\n</Logs>\r\n");
    EXPECT_EQ(XML_AddElem(d, "Second", nullptr), XML_ERR_NO_POSITION) << "the document has a root";

    // A failed parse also leaves a document to build on.
    ASSERT_EQ(doc.Parse("<broken>", 64), XML_ERR_PARSE);
    // The text of the failed parse is discarded: the new root is written from the start of the
    // buffer, with no trace of "<broken>".
    ASSERT_EQ(XML_AddElem(d, "fresh", "1"), XML_OK);
    EXPECT_EQ(doc.Text(), "<fresh>1</fresh>\r\n");
}

// Nesting costs no stack: the deepest document the capacity allows parses on an ordinary stack.
TEST(XmlEngine, DeepDocuments)
{
    const int depth = 100000;
    std::string text;
    // A level takes 7 characters, 3 for "<e>" and 4 for "</e>", so 8 for each is enough to avoid
    // reallocation.
    text.reserve(depth * 8);
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    // The job carries the input to the thread and its results back through the single void
    // pointer.
    struct Job {
        const std::string* text;
        int32_t atCapacity = 1;
        int32_t overCapacity = 1;
        std::string overError;
    } job;
    job.text = &text;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // The stack is set to 8 MiB so that the result does not depend on the default. A parser
    // recursing 100000 levels would have only about 83 bytes for each.
    pthread_attr_setstacksize(&attr, 8u << 20);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* arg) -> void* {
                      Job* j = static_cast<Job*>(arg);
                      Doc fits(depth);
                      j->atCapacity = fits.Parse(*j->text);
                      Doc over(depth);
                      // The extra root makes 100001 elements for a table of 100000.
                      std::string more = "<top>" + *j->text + "</top>";
                      j->overCapacity = over.Parse(more);
                      j->overError = over.Error();
                      return nullptr;
                  },
                  &job),
              0);
    // job lives on this function's stack and is written by the thread, so it may be read only
    // after the join.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(job.atCapacity, XML_OK);
    EXPECT_EQ(job.overCapacity, XML_ERR_CAPACITY);
    // "<top>" takes 5 characters and one entry, leaving room for 99999 of the "<e>" tags. The next
    // one, the first that does not fit, starts at 5 + 3 * 99999 = 300002.
    EXPECT_EQ(job.overError, "Element limited at around " + std::to_string(5 + 3 * (depth - 1)));
}

} // namespace
