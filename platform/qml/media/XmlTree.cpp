#include "XmlTree.h"

#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

#include <vector>

namespace {

struct Open
{
    QString name;
    QVariantMap map;
    QString text;
    bool hasElement = false; // attributes or child elements: the element is a map
};

// Adds a child under its name: the second of a name turns the entry into a list.
void add(QVariantMap *map, const QString &name, const QVariant &value)
{
    auto it = map->find(name);
    if (it == map->end()) {
        map->insert(name, value);
        return;
    }
    // A list value is only ever made here: an element's own value is a map or a text.
    if (it->userType() == QMetaType::QVariantList) {
        QVariantList list = it->toList();
        list.append(value);
        *it = list;
    } else {
        *it = QVariantList{*it, value};
    }
}

QVariant valueOf(Open &e)
{
    const QString text = e.text.trimmed();
    if (!e.hasElement)
        return text;
    if (!text.isEmpty())
        e.map.insert(QStringLiteral("#text"), text);
    return e.map;
}

} // namespace

QVariant XmlTree::parse(const QByteArray &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    // No entity of the document's own is expanded: what a camera sends is read as written.
    reader.setEntityResolver(nullptr);
    std::vector<Open> stack;
    QVariantMap root;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (haveRoot) {
                *error = QStringLiteral("more than one root element");
                return QVariant();
            }
            if (int(stack.size()) >= MaxDepth) {
                *error = QStringLiteral("elements nest deeper than %1").arg(MaxDepth);
                return QVariant();
            }
            Open e;
            e.name = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                e.map.insert(QLatin1Char('@') + a.qualifiedName().toString(), a.value().toString());
            e.hasElement = !e.map.isEmpty();
            if (!stack.empty())
                stack.back().hasElement = true;
            stack.push_back(std::move(e));
            break;
        }
        case QXmlStreamReader::EndElement: {
            Open e = std::move(stack.back());
            stack.pop_back();
            const QVariant value = valueOf(e);
            if (stack.empty()) {
                root.insert(e.name, value);
                haveRoot = true;
            } else {
                add(&stack.back().map, e.name, value);
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (!stack.empty())
                stack.back().text += reader.text();
            break;
        case QXmlStreamReader::EntityReference:
            *error = QStringLiteral("undeclared entity &%1;").arg(reader.name().toString());
            return QVariant();
        default:
            break;
        }
    }
    if (reader.hasError()) {
        *error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return QVariant();
    }
    if (!haveRoot) {
        *error = QStringLiteral("no element");
        return QVariant();
    }
    return root;
}
