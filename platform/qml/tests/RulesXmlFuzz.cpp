// Fuzzes the reading of a camera's analytics rules (XML) into the overlay's object tree. Whatever
// the bytes: no crash, either a tree with the one root element or no tree with a reason, never
// deeper than the limit, attributes always texts, lists only of two or more, and the same bytes
// read twice give the same tree.
#include <cstdint>
#include <cstdlib>

#include <QVariantList>
#include <QVariantMap>

#include "XmlTree.h"

namespace {

void check(const QVariant &v, int depth)
{
    if (depth > XmlTree::MaxDepth + 1)
        std::abort();
    if (v.userType() == QMetaType::QString)
        return;
    if (v.userType() != QMetaType::QVariantMap)
        std::abort();
    const QVariantMap map = v.toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key().startsWith(QLatin1Char('@')) || it.key() == QLatin1String("#text")) {
            if (it.value().userType() != QMetaType::QString)
                std::abort();
        } else if (it.value().userType() == QMetaType::QVariantList) {
            const QVariantList list = it.value().toList();
            if (list.size() < 2)
                std::abort();
            for (const QVariant &e : list)
                check(e, depth + 1);
        } else {
            check(it.value(), depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), int(size));
    QString error;
    const QVariant tree = XmlTree::parse(xml, &error);
    if (!tree.isValid()) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (tree.userType() != QMetaType::QVariantMap || tree.toMap().size() != 1)
        std::abort();
    check(tree.toMap().first(), 1);
    QString again;
    if (XmlTree::parse(xml, &again) != tree)
        std::abort();
    return 0;
}
