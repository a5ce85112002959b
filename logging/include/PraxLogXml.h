#pragma once
// The XML document engine of libPraxLogUtl: parses a document held in one caller-owned buffer into
// a fixed table of element offsets, navigates it through a current position, reads tag names,
// texts and attributes, and adds elements and attributes inside the same buffer.
//
// The engine never copies the document: each element is four offsets into the caller's text. The
// table is allocated once (XML_Initial) with the capacity the caller gives; parsing allocates no
// element. Navigation and reading cost time in the number of siblings or attributes visited;
// a write moves the text behind the insertion point and visits every element once.
//
//   char buf[64] = "<r/>";
//   tXmlDocument* doc = NULL;
//   tXmlInitial init = {XML_INIT_TAG, 8};
//   XML_Initial(&doc, &init);
//   XML_SetBuffer(doc, buf, sizeof buf, 4);    // parses; no position yet
//   XML_FindElem(doc, "r");                    // main position: the root r
//   XML_AddChildElem(doc, "c", "a<b");         // buf: "<r>\r\n<c>a&lt;b</c>\r\n</r>"
//   XML_Release(&doc);
//
// Positions: a parent, a main element (a child of the parent) and a child element (a child of
// the main one); index 0 means none. Results are 0 (or 1 for a move) on success and negative
// XML_ERR_ codes otherwise; XML_GetError gives the text of the last failure.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef LT_API
#define LT_API __attribute__((visibility("default")))
#endif

#define XML_INIT_TAG 0x2000001u

#define XML_OK 0
#define XML_ERR_FAILED (-1)        // bad argument, allocation, navigation or parse failure
#define XML_ERR_TAG (-2)           // the initialisation record's tag is not XML_INIT_TAG
#define XML_ERR_PARSE (-4)
#define XML_ERR_NO_POSITION (-5)   // nowhere to add (or the position is not an element)
#define XML_ERR_NOT_FOUND (-6)     // element with child elements (reading text), or attribute missing
#define XML_ERR_CAPACITY (-8)
#define XML_ERR_BUFFER (-16)

#define XML_ERROR_SIZE 64

// One element: offsets into the text, then its relations (table indices, 0 for none).
typedef struct tXmlElemPos {
    uint32_t nStartL;   // "<" of the start tag
    uint32_t nStartR;   // ">" of the start tag
    uint32_t nEndL;     // "<" of the end tag; for an empty element the "/" of "/>"
    uint32_t nEndR;     // ">" of the end tag
    int32_t iParent;
    int32_t iChild;     // first child
    int32_t iNext;      // next sibling
} tXmlElemPos;

typedef struct tXmlDocument {
    tXmlElemPos* pElemPos;   // entry 0 is the document (its first child is the root element)
    int32_t nElemPosSize;    // entries: capacity + 2 (the document and one spare used while parsing)
    int32_t iPosParent;
    int32_t iPos;
    int32_t iPosChild;
    int32_t iPosFree;        // next free entry
    int32_t nNodeType;       // 1 when the main position is an element, else 0
    int32_t nBufferSize;
    int32_t nTextLength;
    char* pText;             // the caller's buffer
    char szError[XML_ERROR_SIZE];
} tXmlDocument;

typedef struct tXmlInitial {
    uint32_t nTag;        // XML_INIT_TAG
    int32_t nCapacity;    // elements a document may hold; values below 1 become 1 (written back)
} tXmlInitial;

// Life of a document.
LT_API int32_t XML_Initial(tXmlDocument** doc, tXmlInitial* init);
// Parses `length` characters of `buffer` (`size` bytes, at least 3). A length of 0 starts an empty
// document to build on. Only the first top-level element is parsed.
LT_API int32_t XML_SetBuffer(tXmlDocument* doc, char* buffer, int32_t size, int32_t length);
LT_API int32_t XML_ResetAll(tXmlDocument* doc);
LT_API int32_t XML_Release(tXmlDocument** doc);

// Navigation: 1 when the position moved, else 0. A null or empty name matches any element; a name
// may carry a suffix after a blank, "=", "/", "[" or "]" that is ignored ("Module[1]" finds Module).
LT_API int32_t XML_FindElem(tXmlDocument* doc, const char* name);
LT_API int32_t XML_FindChildElem(tXmlDocument* doc, const char* name);
LT_API int32_t XML_IntoElem(tXmlDocument* doc);
LT_API int32_t XML_OutOfElem(tXmlDocument* doc);
LT_API int32_t XML_ResetChildPos(tXmlDocument* doc);
LT_API int32_t XML_ResetMainPos(tXmlDocument* doc);
LT_API int32_t XML_ResetPos(tXmlDocument* doc);

// Reading into `buffer` of `size` bytes (at least 2); results are NUL-terminated and cut to size - 1.
LT_API int32_t XML_GetTagName(tXmlDocument* doc, char* buffer, int32_t size);
LT_API int32_t XML_GetChildTagName(tXmlDocument* doc, char* buffer, int32_t size);
// The element's text, references &lt; &amp; &gt; &apos; &quot; decoded (a leading CDATA section
// gives its content); XML_ERR_NOT_FOUND when the element has child elements.
LT_API int32_t XML_GetData(tXmlDocument* doc, char* buffer, int32_t size);
LT_API int32_t XML_GetChildData(tXmlDocument* doc, char* buffer, int32_t size);
// An attribute's value exactly as written between its quotes; XML_ERR_NOT_FOUND when missing.
LT_API int32_t XML_GetAttrib(tXmlDocument* doc, const char* name, char* buffer, int32_t size);
LT_API int32_t XML_GetChildAttrib(tXmlDocument* doc, const char* name, char* buffer, int32_t size);
// The name of the attribute at `index` (from 0); XML_ERR_NOT_FOUND past the last one.
LT_API int32_t XML_GetAttribName(tXmlDocument* doc, int32_t index, char* buffer, int32_t size);
LT_API int32_t XML_GetChildAttribName(tXmlDocument* doc, int32_t index, char* buffer, int32_t size);
// The main element's text from the "<" of its start tag to the ">" of its end tag.
LT_API int32_t XML_GetWholeElement(tXmlDocument* doc, char* buffer, int32_t size);
LT_API int32_t XML_GetError(tXmlDocument* doc, char* buffer, int32_t size);

// Writing. The new element becomes the main position (XML_AddElem, XML_InsertElem: after / before
// the main element) or the child position (XML_AddChildElem, XML_InsertChildElem: after / before
// the child position, at the end / start of the main element when it is clear). `text` may be null.
// Names must be non-empty and free of blanks, "<", ">", "=", "/", "\", "?", "!" and quotes.
LT_API int32_t XML_AddElem(tXmlDocument* doc, const char* name, const char* text);
LT_API int32_t XML_InsertElem(tXmlDocument* doc, const char* name, const char* text);
LT_API int32_t XML_AddChildElem(tXmlDocument* doc, const char* name, const char* text);
LT_API int32_t XML_InsertChildElem(tXmlDocument* doc, const char* name, const char* text);
// Sets an attribute of the main / child element. The value is written between double quotes, or
// between single quotes when it holds a double quote; a value holding both, "<" or ">" is refused.
LT_API int32_t XML_AddAttrib(tXmlDocument* doc, const char* name, const char* value);
LT_API int32_t XML_AddChildAttrib(tXmlDocument* doc, const char* name, const char* value);

#ifdef __cplusplus
}
#endif
