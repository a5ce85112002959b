#pragma once
// Comparable item values: MyVariant for one value (filter values and single-key sort keys) and
// MyVariantEx for the rule sort (several roles of one item, rule by rule).
//
// Only the left value's comparator and type count. With the built-in order:
//     MyVariant(1) < MyVariant(2)                          -> true
//     MyVariant(1, false, {}) < MyVariant(2)               -> false (descending: the answer is inverted)
//     MyVariant(QVariantMap{}) < anything, > anything      -> false (no order, never inverted)
// A comparator (function, QML method or script function) decides alone and costs one call per
// comparison; the built-in order costs one type switch and at most one conversion.
#include <QJSValue>
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>
#include <vector>

#include "IKRVNTreeModel.h"
#include "KRVNTreeItem.h"
#include "KRVNTreeModelGlobal.h"

class QJSEngine;

class KRVNTREEMODEL_EXPORT MyVariant
{
public:
    // A filter value: ascending, built-in order.
    MyVariant(const QVariant& value = QVariant());
    // Sort keys; the caller keeps the object, engine and script function alive while keys compare.
    MyVariant(const QVariant& value, bool ascending, KRVNLessThan lessThan);
    MyVariant(const QVariant& value, bool ascending, QObject* qmlObject, const QString& functionName);
    MyVariant(const QVariant& value, bool ascending, QJSEngine* scriptEngine, QJSValue* scriptFunction);

    bool operator<(const MyVariant& other) const;
    bool operator>(const MyVariant& other) const;
    QString toString() const;
    const QVariant& Value() const { return value; }

private:
    // Whether `first` sorts before `second` by this value's comparator or built-in order, before the
    // direction is applied; no answer when the built-in order has none for the pair.
    enum class Answer { No, Yes, NoOrder };
    Answer Before(const QVariant& first, const QVariant& second, bool builtInLess) const;
    bool Directed(Answer answer) const;

    QVariant value;
    bool ascending = true;
    KRVNLessThan lessThan;
    QObject* qmlObject = nullptr;
    QString functionName;
    QMetaMethod m_method;  // the method functionName names, taking and returning variants
    QJSEngine* scriptEngine = nullptr;
    QJSValue* scriptFunction = nullptr;
};

// Sort key of SortByRules: one item's values for the rule roles, compared rule by rule. A rule whose
// value is null for both items is passed over; a null value sorts after every value whatever the
// direction (as items without a value go last in the single-key sorts), so the order is a strict
// weak order. Ties on every rule: neither is less.
class KRVNTREEMODEL_EXPORT MyVariantEx
{
public:
    struct Rule
    {
        int role = 0;
        bool ascending = true;
        KRVNValueSlot slot;  // where the items hold the role's value
    };
    using Rules = QVector<Rule>;

    // Rules resolved once per sort from [{"RoleName": ..., "Ascending": ...}]; empty maps dropped.
    static Rules Resolve(const QVariantList& rules, const QHash<int, QByteArray>& roleTable);

    // Reads the item's value for every rule now; `rules` must outlive the key.
    MyVariantEx(const KRVNTreeItem* item, const Rules* rules);

    bool operator<(const MyVariantEx& other) const;
    const KRVNTreeItem* Item() const { return m_item; }

    // The items in the order of filing their keys one by one in an ordered multimap (equal keys in
    // reverse order), when every rule's values are all texts or all whole numbers of one type
    // (besides the missing ones): such keys are a strict weak order whatever the values, which a
    // general sort needs. False, and `sorted` untouched, for mixed values (a number beside a text
    // is compared by converting one to the other's type, which need not be transitive): those are
    // left to the map.
    // Each value is read once into a compact table (texts into one buffer, folded to lower case
    // when they are plain ASCII, so most comparisons need no case folding), and the sort moves
    // row numbers over it: n log n comparisons touching a few megabytes at 100k rows rather than a
    // key object, its variants and each text's own allocation.
    static bool SortUniform(const QList<KRVNTreeItem*>& items, const Rules& rules, QList<KRVNTreeItem*>* sorted);

private:
    // One rule's value with what every comparison asks of it, worked out once per sort.
    struct Value
    {
        QVariant value;
        bool null = true;
        bool isText = false;
        QString text;  // the value itself when it is a text (shared, not copied)
        int integerType = 0;    // QMetaType::Int or LongLong for a whole number, else 0
        qlonglong integer = 0;  // the value itself when it is one
    };

    const KRVNTreeItem* m_item;
    const Rules* m_rules;
    QVarLengthArray<Value, 2> m_values;
};

// QVariant's own ordering (its rules for mixed types and text), which the rule sort uses: -1, 0 or 1.
int KRVNPlatformVariantOrder(const QVariant& x, const QVariant& y);
