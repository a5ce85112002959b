// Rule lists from outside (a QML view's filter document, JSON here) evaluated against items with
// values of every kind: no input may crash the evaluation.
#include <QCoreApplication>
#include <QDate>
#include <QJsonDocument>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "FilterModelImp.h"
#include "KRVNTreeModelFactory.h"

namespace {
// A plug-in's item type: "valueRole" answers the value it was made with.
class ValueItem : public KRVNTreeItem
{
public:
    // The id also fills the base's second argument; a child model passed here lets a parent pass
    // on its children's values.
    ValueItem(const QString& id, const QVariant& value, QObject* child = nullptr)
        : KRVNTreeItem(id, id, child), m_v(value)
    {
    }
    QVariant getData(const QString& roleName) const override
    {
        return roleName == QLatin1String("valueRole") ? m_v : KRVNTreeItem::getData(roleName);
    }

private:
    QVariant m_v;
};

// The items are kept beside the view, so the checks reach them even when the current rules leave
// them unlisted.
struct Fixture
{
    IKRVNTreeModel* source = nullptr;
    IKRVNTreeModel* children = nullptr;
    FilterModelImp* view = nullptr;
    QList<KRVNTreeItem*> items;

    Fixture()
    {
        CreateKRVNTreeModel(&source, nullptr, {}, 0, {}, {});
        CreateKRVNTreeModel(&children, nullptr, {}, 0, {}, {});
        // A rule asking for 7 fails "p" on its own value 1, yet can still list it through "c1".
        children->AppendItemsList({new ValueItem("c1", 7), new ValueItem("c2", QStringLiteral("x"))});
        // Edge values among these: NaN has no order, the byte 0x80 is not valid UTF-8, 2^63 is one
        // past the largest qlonglong, and "none" holds no value.
        items = {new ValueItem("i", 10),
                 new ValueItem("s", QStringLiteral("Cam1")),
                 new ValueItem("d", 2.5),
                 new ValueItem("n", qQNaN()),
                 new ValueItem("l", QStringList{"a", "b"}),
                 new ValueItem("v", QVariantList{1, "x"}),
                 new ValueItem("m", QVariantMap{{"k", 1}}),
                 new ValueItem("t", QDate(2020, 1, 1)),
                 new ValueItem("b", QByteArray("\x80")),
                 new ValueItem("u", quint64(1) << 63),
                 new ValueItem("none", QVariant()),
                 new ValueItem("p", 1, children)};
        source->AppendItemsList(items);
        // An empty rule list passes every item, so the view starts full.
        view = qobject_cast<FilterModelImp*>(source->GetFilterModel({}, true, 0));
    }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Static because the application keeps references to argc and argv and must outlive this call;
    // it exists before the first input builds the fixture.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Shared by all inputs: the view keeps the previous input's rules, and MatchRule tests child
    // items against those stored rules.
    static Fixture fixture;
    const QVariant document =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), int(size))).toVariant();
    // A lone object becomes a one-entry list; unparsable text becomes one entry without rules,
    // which fails.
    const QVariantList rules = document.userType() == QMetaType::QVariantList ? document.toList()
                                                                              : QVariantList{document};
    // Evaluation stops at the first failure for false and at the first pass for true, so the two
    // runs reach different entries.
    for (bool orAll : {false, true}) {
        for (KRVNTreeItem* item : fixture.items)
            fixture.view->MatchRule(item, rules, orAll);
    }
    for (const QVariant& entry : rules) {
        for (KRVNTreeItem* item : fixture.items) {
            // Each entry is read both ways whatever its shape: version one adds a missing "Rule"
            // as 0, version two drops it.
            DoCheckWithVersionOne(item, entry.toMap());
            DoCheckWithVersionTwo(item, entry.toMap());
        }
    }
    // The same document as the view's rules: regeneration over the whole source.
    fixture.view->UpdateFilterRules(rules, size % 2 == 0);
    return 0;
}
