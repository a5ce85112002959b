#include "ModelRows.h"

#include <QVariantList>

namespace {

const QString kId = QStringLiteral("idRole");
const QString kName = QStringLiteral("nameRole");
const QString kChildModel = QStringLiteral("childModelRole");
const QString kChildren = QStringLiteral("children");
const QString kKind = QStringLiteral("kind");
const QString kItems = QStringLiteral("items");

bool readLevel(const QVariantMap &level, const QString &inheritedKind, const ModelRows::KindCheck &kindKnown,
               ModelLevel *out, QString *error);

// The key of the previous row at the same place when it is the same text: the rows of a level
// then share their key texts. A reader of one role across many rows (a filter, a sort) finds them
// in memory it has just read, where a text of each row's own would be a cache miss per row.
QString sharedKey(const QString &key, const ModelRow *previous, int at)
{
    if (previous && at < previous->values.size() && previous->values.at(at).first == key)
        return previous->values.at(at).first;
    return key;
}

// Without a kind check a child level that is not usable stays in the row, empty, with its error.
bool readRow(const QVariantMap &record, const QString &kind, const ModelRows::KindCheck &kindKnown, ModelRow *row,
             QString *error, const ModelRow *previous = nullptr)
{
    row->values.reserve(record.size());
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        const QString &key = it.key();
        if (key == kId) {
            row->id = it.value().toString();
            row->hasId = true;
        } else if (key == kName) {
            row->name = it.value().toString();
            row->hasName = true;
        } else if (key == kChildren) {
            auto children = std::make_shared<ModelLevel>();
            QString why;
            if (!readLevel(it.value().toMap(), kind, kindKnown, children.get(), &why)) {
                if (kindKnown) {
                    *error = why;
                    return false;
                }
                children->rows.clear();
                children->error = why;
            }
            row->children = std::move(children);
        } else if (key != kChildModel) {
            row->values.append({sharedKey(key, previous, row->values.size()), it.value()});
        }
    }
    return true;
}

bool readLevel(const QVariantMap &level, const QString &inheritedKind, const ModelRows::KindCheck &kindKnown,
               ModelLevel *out, QString *error)
{
    out->kind = level.value(kKind).toString();
    const QString kind = level.value(kKind, inheritedKind).toString();
    if (kindKnown && !kindKnown(kind)) {
        *error = QStringLiteral("unknown model kind \"%1\"").arg(kind);
        return false;
    }
    const QVariant items = level.value(kItems, QVariantList());
    if (items.userType() != QMetaType::QVariantList) {
        *error = QStringLiteral("\"items\" of a %1 level is not a list").arg(kind);
        return false;
    }
    const QVariantList list = items.toList();
    out->rows.resize(list.size());
    for (int i = 0; i < list.size(); ++i) {
        if (!readRow(list.at(i).toMap(), kind, kindKnown, &out->rows[i], error, i > 0 ? &out->rows[i - 1] : nullptr))
            return false;
    }
    return true;
}

} // namespace

QVariantMap ModelLevel::description() const
{
    QVariantList items;
    items.reserve(rows.size());
    for (const ModelRow &row : rows) {
        QVariantMap record;
        for (const auto &pair : row.values)
            record.insert(pair.first, pair.second);
        if (row.hasId)
            record.insert(kId, row.id);
        if (row.hasName)
            record.insert(kName, row.name);
        if (row.children)
            record.insert(kChildren, row.children->description());
        items.append(record);
    }
    QVariantMap d{{kItems, items}};
    if (!kind.isEmpty())
        d.insert(kKind, kind);
    return d;
}

ModelRow ModelRows::rowOf(const QVariantMap &record)
{
    ModelRow row;
    QString unused;
    readRow(record, QString(), KindCheck(), &row, &unused);
    return row;
}

bool ModelRows::levelOf(const QVariantMap &level, const QString &inheritedKind, const KindCheck &kindKnown,
                        ModelLevel *out, QString *error)
{
    return readLevel(level, inheritedKind, kindKnown, out, error);
}
