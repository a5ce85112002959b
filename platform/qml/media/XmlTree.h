#pragma once
// Turns an XML document (the camera's analytics rules as it answers them) into the object tree the
// overlay reads: an element is a map of its attributes ("@name") and child elements (by their
// names with prefix, "tt:Point"); a name that repeats among siblings holds a list of them, so a
// reader that unpacks one or many finds both. An element with neither attributes nor child
// elements is its text; otherwise its text, when there is any besides white space, is "#text".
// The root element is the one key of the returned map.
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace XmlTree {

// Deeper documents are refused: nothing a camera sends nests this far, and the tree is walked by
// recursive readers.
constexpr int MaxDepth = 64;

// The tree, or an invalid QVariant with *error set for malformed, truncated or empty input.
QVariant parse(const QByteArray &xml, QString *error);

} // namespace XmlTree
