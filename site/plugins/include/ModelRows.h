#pragma once
// A model description (ModelFixtureBuilder's format: {"kind", "items": [records, each with its child
// level under "children"]}) as rows ready to become the model's items: a record's id and name apart
// and its other values in one list, so that a row is made without a map and becomes an item without
// one. The map form is made only for whoever wants the description as JSON (the test fixtures).
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <memory>

// The same type as the tree model items' KRVNItemValues: key and value pairs, no key twice.
using ModelValues = QVector<QPair<QString, QVariant>>;

struct ModelLevel;

// The item keeps its id and name as text, and so does the row: a record whose "idRole" or
// "nameRole" is not text has it as text in the row's map form too.
struct ModelRow
{
    QString id;   // "idRole"
    QString name; // "nameRole"
    bool hasId = false, hasName = false; // whether the record has them
    ModelValues values; // every other key but "children" and "childModelRole"
    std::shared_ptr<const ModelLevel> children; // the row's child level; null for none
};

struct ModelLevel
{
    QString kind; // empty: the parent level's
    QVector<ModelRow> rows;
    // Set when the description this level was read from is not usable (the rows are then empty).
    QString error;

    // The level as a description map.
    QVariantMap description() const;
};

namespace ModelRows {
// The rows of one record and its child levels; records in the map's key order.
ModelRow rowOf(const QVariantMap &record);
// Reads a description level. `kindKnown`, when given, is asked about the level's kind (its own, or
// `inheritedKind`) before anything else. False, with `error` set, when the level or one below it is
// not usable: an unknown kind, or "items" that is not a list.
using KindCheck = std::function<bool(const QString &kind)>;
bool levelOf(const QVariantMap &level, const QString &inheritedKind, const KindCheck &kindKnown, ModelLevel *out,
             QString *error);
} // namespace ModelRows
