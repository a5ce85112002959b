// The live filtered view: rule evaluation, following the source, child views, updates and lifetime.
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <random>

#include "FilterModelImp.h"
#include "ModelTestUtil.h"
#include "MyVariant.h"

namespace {
// Makes the simple entry shape, in which one role is tested by one rule against one value.
QVariantMap R1(const char* role, int rule, const QVariant& value)
{
    return {{"RoleName", role}, {"Rule", rule}, {"Value", value}};
}

// Makes the nested entry shape: several comparisons on a single role, where orAll says whether one
// of them is enough. This mode is separate from the one that joins the entries of the whole list.
QVariantMap R2(const char* role, bool orAll, const QVariantList& rules)
{
    return {{"RoleName", role}, {"OrAllRules", orAll}, {"Rules", rules}};
}

// Makes one comparison for the Rules list of R2. It carries no role name because the surrounding
// entry gives it.
QVariantMap Cmp(int rule, const QVariant& value)
{
    return {{"Rule", rule}, {"Value", value}};
}

// A source with a user filter and the value roles; the tester stays attached.
KRVNTreeModel* MakeSource(int flags = 0, KRVNUserFilter filter = {})
{
    IKRVNTreeModel* model = nullptr;
    CreateKRVNTreeModel(&model, nullptr, ValueRoles(), flags, {}, std::move(filter));
    // The tester is a child of the model, so it watches every change and is destroyed with the
    // model.
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
    return static_cast<KRVNTreeModel*>(model);
}

// Checks that the returned object really is a filter view and puts a consistency tester on it. Any
// other object gives null. The tester belongs to the view, so deleting the view is enough to clean
// up both.
FilterModelImp* ViewOf(QObject* view)
{
    auto* filter = qobject_cast<FilterModelImp*>(view);
    if (filter)
        new QAbstractItemModelTester(filter, QAbstractItemModelTester::FailureReportingMode::QtTest, filter);
    return filter;
}

// The rule fixture: names and values of every kind the rules meet.
KRVNTreeModel* MakeRuleSource()
{
    // The expected strings in rules_data are worked out from these six items, so changing a name
    // or value here means going through those rows again.
    KRVNTreeModel* source = MakeSource();
    source->AppendItemsList({new ValueItem("a", 10, "cam1"), new ValueItem("b", "10", "Cam2"),
                             new ValueItem("c", QStringList{"x", "cam"}, "door"),
                             new ValueItem("d", QVariantList{1, 2}, ""), new ValueItem("e", QVariant(), "gate"),
                             new ValueItem("f", 9, "CAM3")});
    return source;
}

// Drops the order on purpose, for views whose rows stand in another order than the source's.
// Duplicate ids collapse too, so a caller that cares about them must compare the row count as
// well.
QSet<QString> IdSet(const IKRVNTreeModel* model)
{
    QSet<QString> ids;
    for (int r = 0; r < model->rowCount(); ++r)
        ids.insert(model->FindItemID(r));
    return ids;
}
}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each test builds and deletes its own source and views, so none depends on what
// another left behind.
class TstKRVNFilter : public QObject
{
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void numberComparisons_data();
    void numberComparisons();
    void plainItemLacksOtherRoles();
    void userFilter();
    void children();
    void sourceChanges_data();
    void sourceChanges();
    void dataChangeRefresh();
    void dataChangeWithSortFlag();
    void idChangeThatFails();
    void mixedDataChange();
    void updateFilterRules();
    void childViews();
    void lookups();
    void sourceDeleted();
    void randomOperations();
};

// Each row gives a rule list, the mode joining its entries, and the ids the view must list, in
// source order. The ids are those of the fixture summarised below.
void TstKRVNFilter::rules_data()
{
    using M = IKRVNTreeModel;
    QTest::addColumn<QVariantList>("rules");
    QTest::addColumn<bool>("orAllRules");
    QTest::addColumn<QString>("listed");
    // a 10 "cam1" | b "10" "Cam2" | c ["x","cam"] "door" | d [1,2] "" | e (none) "gate" | f 9 "CAM3"
    QTest::newRow("empty list") << QVariantList{} << false << "abcdef";
    QTest::newRow("SubStr empty") << QVariantList{R1("nameRole", M::SubStr, "")} << false << "abcdef";
    QTest::newRow("InsensitiveSubStr empty") << QVariantList{R1("nameRole", M::InsensitiveSubStr, QVariant())} << false
                                             << "abcdef";
    QTest::newRow("InsensitiveSubStr CAM") << QVariantList{R1("nameRole", M::InsensitiveSubStr, "CAM")} << false
                                           << "abf";
    QTest::newRow("SubStr CAM") << QVariantList{R1("nameRole", M::SubStr, "CAM")} << false << "f";
    // Lists, maps and missing values have no order: they pass Eq, Ge, Le and fail Ne, Gt, Lt.
    QTest::newRow("Eq 5") << QVariantList{R1("valueRole", M::Eq, 5)} << false << "cde";
    // For b the item value is text, so the comparison is textual: "10" sorts before "5" because
    // '1' comes before '5'. This is why b appears under Ne, Le and Lt, while the numbers 10 and 9
    // of a and f appear under Ne, Ge and Gt.
    QTest::newRow("Ne 5") << QVariantList{R1("valueRole", M::Ne, 5)} << false << "abf";
    QTest::newRow("Ge 5") << QVariantList{R1("valueRole", M::Ge, 5)} << false << "acdef";
    QTest::newRow("Gt 5") << QVariantList{R1("valueRole", M::Gt, 5)} << false << "af";
    QTest::newRow("Le 5") << QVariantList{R1("valueRole", M::Le, 5)} << false << "bcde";
    QTest::newRow("Lt 5") << QVariantList{R1("valueRole", M::Lt, 5)} << false << "b";
    // Here the text is read as a number for the int items: 10 > 9 lets a pass and 9 > 9 keeps f
    // out. Item b is compared as text, and "10" is not above "9".
    QTest::newRow("int item against the text 9") << QVariantList{R1("valueRole", M::Gt, "9")} << false << "a";
    QTest::newRow("the text 10 against the number 9") << QVariantList{R1("valueRole", M::Lt, 9)} << false << "b";
    QTest::newRow("string list: any element") << QVariantList{R1("valueRole", M::SubStr, "cam")} << false << "c";
    QTest::newRow("variant list: empty text only") << QVariantList{R1("valueRole", M::SubStr, "")} << false
                                                   << "abcdef";
    // A rule number outside the known ones lets nothing pass, whatever the value. The next two
    // rows hold the same for a negative number and for an entry that is no map: a malformed entry
    // rejects every item instead of being skipped.
    QTest::newRow("Rule 8") << QVariantList{R1("nameRole", 8, "")} << false << "";
    QTest::newRow("Rule -1") << QVariantList{R1("nameRole", -1, "")} << false << "";
    QTest::newRow("entry not a map") << QVariantList{5} << false << "";
    QTest::newRow("missing keys: Eq against no value") << QVariantList{QVariantMap{{"Rule", 0}}} << false << "abcdef";
    // An entry without comparisons rejects everything, even in the mode where one pass is enough.
    // This is the opposite of an empty outer list, which lists everything.
    QTest::newRow("v2 empty Rules") << QVariantList{R2("nameRole", true, {})} << false << "";
    // The names of a, b and f contain "cam" in some case, but only "cam1" also contains "1".
    QTest::newRow("v2 all must pass") << QVariantList{R2("nameRole", false,
                                                         {Cmp(M::InsensitiveSubStr, "cam"), Cmp(M::SubStr, "1")})}
                                      << false << "a";
    QTest::newRow("v2 one suffices") << QVariantList{R2("nameRole", true, {Cmp(M::SubStr, "door"),
                                                                           Cmp(M::SubStr, "gate")})}
                                     << false << "ce";
    // The name rule leaves a, b and f. Of these only a has a value above 9: f is equal to it, and
    // the text "10" sorts before "9".
    QTest::newRow("all entries must pass")
        << QVariantList{R1("nameRole", M::InsensitiveSubStr, "cam"), R1("valueRole", M::Gt, 9)} << false << "a";
    // The first entry passes c by its name. The second passes f, whose value is 9, and also c, d
    // and e, because values without an order pass Eq.
    QTest::newRow("one passing entry suffices")
        << QVariantList{R1("nameRole", M::SubStr, "door"), R1("valueRole", M::Eq, 9)} << true << "cdef";
    QTest::newRow("the last evaluated entry decides")
        << QVariantList{R1("nameRole", M::SubStr, "zzz"), R1("nameRole", M::SubStr, "gate")} << true << "e";
}

// Builds a view straight from the rule list of the row and compares its ids in order, so both the
// choice of items and their sequence are checked.
void TstKRVNFilter::rules()
{
    QFETCH(QVariantList, rules);
    QFETCH(bool, orAllRules);
    QFETCH(QString, listed);
    KRVNTreeModel* source = MakeRuleSource();
    FilterModelImp* view = ViewOf(source->GetFilterModel(rules, orAllRules, IKRVNTreeModel::POS_TAIL));
    QVERIFY(view);
    QCOMPARE(Ids(view), listed);
    // The view lists the source's own items.
    for (int r = 0; r < view->rowCount(); ++r)
        QCOMPARE(view->FindItem(r), source->FindItem(view->FindItemID(r), false));
    // A view outlives its source, as sourceDeleted shows, so the test has to delete the view
    // itself.
    delete view;
    Delete(source);
}

// Pairs an item value with a rule value across the type mixes a comparison can meet. No expected
// result is listed, since numberComparisons derives it from the pair.
void TstKRVNFilter::numberComparisons_data()
{
    QTest::addColumn<QVariant>("itemValue");
    QTest::addColumn<QVariant>("ruleValue");
    // This is 2^40 + 5, whose low 32 bits are exactly 5. Cut down to an int it would look equal to
    // 5, while a 64-bit comparison finds it far larger, so the rows using it tell the two widths
    // apart.
    const qlonglong big = (qlonglong(1) << 40) + 5;
    QTest::newRow("int, int") << QVariant(5) << QVariant(7);
    QTest::newRow("equal ints") << QVariant(-3) << QVariant(-3);
    QTest::newRow("long long, long long") << QVariant(big) << QVariant(qlonglong(5));
    // The item's type decides: a long long rule value is taken as an int for an int item.
    QTest::newRow("int, long long beyond int") << QVariant(5) << QVariant(big);
    QTest::newRow("long long, int") << QVariant(big) << QVariant(6);
    QTest::newRow("int, text") << QVariant(10) << QVariant("9");
    QTest::newRow("text, int") << QVariant("10") << QVariant(9);
    QTest::newRow("double, int") << QVariant(2.5) << QVariant(2);
    QTest::newRow("int, double") << QVariant(2) << QVariant(2.5);
    QTest::newRow("no value, int") << QVariant() << QVariant(1);
    QTest::newRow("unsigned, long long") << QVariant(7u) << QVariant(qlonglong(7));
}

void TstKRVNFilter::numberComparisons()
{
    // Every comparison rule answers as the general order of the item's value against the rule's
    // (the item's value on the left), whatever shortcut the view takes for whole numbers.
    QFETCH(QVariant, itemValue);
    QFETCH(QVariant, ruleValue);
    KRVNTreeModel* source = MakeSource();
    source->AppendItem(new ValueItem("a", itemValue));
    // The view starts without rules and is then reused for all six comparisons, which also puts
    // each result through the update path and not only through the creation of a view.
    FilterModelImp* view = ViewOf(source->GetFilterModel({}, true, IKRVNTreeModel::POS_TAIL));
    const MyVariant i(itemValue), v(ruleValue);
    // All six answers come from "less" and "greater" alone, so a pair that is neither passes Eq,
    // Ge and Le. For item 5 against rule 7 only "less" holds, and the expected row counts in this
    // order are 0, 1, 0, 0, 1, 1.
    const QVector<QPair<int, bool>> expected{{IKRVNTreeModel::Eq, !(i < v) && !(i > v)},
                                             {IKRVNTreeModel::Ne, i > v || i < v},
                                             {IKRVNTreeModel::Ge, !(i < v)},
                                             {IKRVNTreeModel::Gt, i > v},
                                             {IKRVNTreeModel::Le, !(i > v)},
                                             {IKRVNTreeModel::Lt, i < v}};
    for (const auto& rule : expected) {
        QVERIFY(view->UpdateFilterRules({R1("valueRole", rule.first, ruleValue)}, true));
        QCOMPARE(view->rowCount(), rule.second ? 1 : 0);
    }
    delete view;
    Delete(source);
}

// A rule may name a role for which the item has no value. Such a value has no order against 123,
// so Eq keeps both items and Gt drops both, just as for the item without a value in the rules
// fixture.
void TstKRVNFilter::plainItemLacksOtherRoles()
{
    KRVNTreeModel* source = MakeModel();
    source->AppendItemsList(MakeItems("ab"));
    auto* view = ViewOf(source->GetFilterModel({R1("createTimeRole", IKRVNTreeModel::Eq, 123)}, false, 0));
    QCOMPARE(Ids(view), QString("ab"));
    QVERIFY(view->UpdateFilterRules({R1("createTimeRole", IKRVNTreeModel::Gt, 123)}, false));
    QCOMPARE(Ids(view), QString(""));
    delete view;
    Delete(source);
}

void TstKRVNFilter::userFilter()
{
    QVariant seen;
    // The filter notes the rules it was handed, so the test can check that they arrive as a map.
    // The noted variable is declared before the source and captured by reference, so it must stay
    // in scope for as long as the filter can be called.
    KRVNTreeModel* source = MakeSource(0, [&seen](const QObject* item, const QVariant& rules) {
        seen = rules;
        const int divisor = rules.toMap().value("divisor", 1).toInt();
        return static_cast<const KRVNTreeItem*>(item)->getData(ValueItem::ValueRole).toInt() % divisor == 0;
    });
    source->AppendItemsList(MakeValueItems("abcd", {1, 2, 3, 4}));
    auto* view = ViewOf(source->GetFilterModelByUserDefinedRules(QVariantMap{{"divisor", 2}}, 0));
    QCOMPARE(Ids(view), QString("bd"));
    QCOMPARE(seen.userType(), int(QMetaType::QVariantMap));
    Recorder rec(view);
    QSignalSpy regenerated(view, &KRVNTreeModel::filterModelChanged);
    // Passing equal rules again must succeed without doing any work: no row notices and no
    // filterModelChanged. The later change to divisor 3 shows the contrast, with one regeneration
    // that leaves only c, whose value is 3.
    QVERIFY(view->UpdateUserDefinedFilterRules(QVariantMap{{"divisor", 2}}));
    QVERIFY(rec.log.isEmpty());
    QCOMPARE(regenerated.count(), 0);
    QVERIFY(view->UpdateUserDefinedFilterRules(QVariantMap{{"divisor", 3}}));
    QCOMPARE(Ids(view), QString("c"));
    QCOMPARE(regenerated.count(), 1);
    // The user filter keeps precedence over a rule list.
    QVERIFY(view->UpdateFilterRules({R1("idRole", IKRVNTreeModel::Eq, "a")}, false));
    QCOMPARE(Ids(view), QString("c"));
    delete view;

    // A source made without a user filter: its user-filter views list everything.
    KRVNTreeModel* plain = MakeSource();
    // Only y has a value divisible by 2, so listing x as well shows that the rules have no effect
    // here.
    plain->AppendItemsList(MakeValueItems("xy", {1, 2}));
    auto* all = ViewOf(plain->GetFilterModelByUserDefinedRules(QVariantMap{{"divisor", 2}}, 0));
    QCOMPARE(Ids(all), QString("xy"));
    delete all;
    Delete(plain);
    Delete(source);
}

void TstKRVNFilter::children()
{
    // p (fails) > q (fails) > g (passes): p is listed through its grandchild.
    KRVNTreeModel* source = MakeSource();
    KRVNTreeModel* pChildren = MakeSource();
    KRVNTreeModel* qChildren = MakeSource();
    qChildren->AppendItem(new ValueItem("g", 1, "match"));
    pChildren->AppendItem(new KRVNTreeItem("q", "no", qChildren));
    auto* p = new KRVNTreeItem("p", "no", pChildren);
    KRVNTreeModel* sChildren = MakeSource();
    auto* s = new KRVNTreeItem("s", "no", sChildren);
    // Item o passes by its own name and p through the nested g. Item s has a child model that is
    // still empty, so nothing makes it pass yet.
    source->AppendItemsList({new KRVNTreeItem("o", "match"), p, s});
    auto* view = ViewOf(source->GetFilterModel({R1("nameRole", IKRVNTreeModel::SubStr, "match")}, false,
                                               IKRVNTreeModel::POS_HEAD));
    QCOMPARE(Ids(view), QString("op"));

    // A child that starts to pass appends its parent at the bottom, even with POS_HEAD.
    Recorder rec(view);
    // The change happens one level down in the child model, yet the view of the top model must
    // react. Its new row is number 2, after o and p.
    sChildren->AppendItem(new KRVNTreeItem("t", "match"));
    QCOMPARE(Ids(view), QString("ops"));
    QCOMPARE(rec.log, (QStringList{"aboutInsert 2 2", "inserted 2 2", "rowCountChanged"}));
    // One that stops passing removes it.
    rec.log.clear();
    // With its only passing child gone, s has no reason left to be listed, and the view reports it
    // by id.
    sChildren->FindItem(0)->SetName("no");
    QCOMPARE(Ids(view), QString("op"));
    QVERIFY(rec.log.contains("itemsRemoved s"));

    // An item that gets its child model later is followed from then on.
    auto* late = new KRVNTreeItem("r", "no");
    source->AppendItem(late);
    QCOMPARE(Ids(view), QString("op"));
    KRVNTreeModel* lateChildren = MakeSource();
    lateChildren->AppendItem(new KRVNTreeItem("u", "match"));
    // The child already passes when the model is attached, so attaching alone must bring r into
    // the view. The two renames after it check that later changes inside the attached model are
    // followed in both directions.
    late->SetChildModel(lateChildren);
    QCOMPARE(Ids(view), QString("opr"));
    lateChildren->FindItem(0)->SetName("no");
    QCOMPARE(Ids(view), QString("op"));
    lateChildren->FindItem(0)->SetName("match again");
    QCOMPARE(Ids(view), QString("opr"));
    delete view;
    Delete(source);
}

// Each row pairs a position for new items with an action number, which sourceChanges turns into
// one operation on the source. The expected list is the complete log of the view, so an extra or
// missing notice fails the row just as a wrong order does.
void TstKRVNFilter::sourceChanges_data()
{
    QTest::addColumn<int>("newItemPos");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("rowsAfter");
    // Source: a b c d; the view lists a and c ("keep" names), here "ac".
    QTest::newRow("append, POS_TAIL") << 0 << 0 << QStringList{"aboutInsert 2 2", "inserted 2 2", "rowCountChanged"}
                                      << "acx";
    QTest::newRow("append, POS_HEAD") << 1 << 0 << QStringList{"aboutInsert 0 0", "inserted 0 0", "rowCountChanged"}
                                      << "xac";
    // With a position that is neither tail nor head, a passing new item is not listed and nothing
    // is announced.
    QTest::newRow("append, other position") << 5 << 0 << QStringList{} << "ac";
    QTest::newRow("failing append") << 0 << 1 << QStringList{} << "ac";
    // Item c is row 2 of the source but row 1 of the view, and the notices must use the view's
    // numbering.
    QTest::newRow("RemoveOne") << 0 << 2
                               << QStringList{"aboutRemove 1 1", "removed 1 1", "itemsRemoved c", "rowCountChanged"}
                               << "a";
    // Both a and b leave the source, but the view listed only a, so one row and one id are
    // reported.
    QTest::newRow("Remove(ids)") << 0 << 3
                                 << QStringList{"aboutRemove 0 0", "removed 0 0", "itemsRemoved a", "rowCountChanged"}
                                 << "c";
    // Removing source rows 0 to 2 takes a and c out of the view one at a time. Once a is gone, c
    // has moved up to row 0, hence the same row number twice. The ids are still reported together
    // at the end.
    QTest::newRow("Remove(rows)") << 0 << 4
                                  << QStringList{"aboutRemove 0 0", "removed 0 0", "aboutRemove 0 0", "removed 0 0",
                                                 "itemsRemoved a,c", "rowCountChanged"}
                                  << "";
    // Clearing the source is announced as one range over both listed rows, with allItemRemoved in
    // place of a list of ids.
    QTest::newRow("RemoveAll") << 0 << 5
                               << QStringList{"aboutRemove 0 1", "removed 0 1", "allItemRemoved", "rowCountChanged"}
                               << "";
    // For this row and the next the view passes on only the closing signal, and its rows stay as
    // they were although the source was rearranged.
    QTest::newRow("modelReset relayed") << 0 << 6 << QStringList{"reset"} << "ac";
    QTest::newRow("layoutChanged relayed") << 0 << 7 << QStringList{"layout"} << "ac";
}

void TstKRVNFilter::sourceChanges()
{
    QFETCH(int, newItemPos);
    QFETCH(int, action);
    QFETCH(QStringList, expected);
    QFETCH(QString, rowsAfter);
    KRVNTreeModel* source = MakeSource();
    source->AppendItemsList({new KRVNTreeItem("a", "keep"), new KRVNTreeItem("b", "drop"),
                             new KRVNTreeItem("c", "keep"), new KRVNTreeItem("d", "drop")});
    auto* view = ViewOf(source->GetFilterModel({R1("nameRole", IKRVNTreeModel::Eq, "keep")}, false, newItemPos));
    QCOMPARE(Ids(view), QString("ac"));
    // The recorder is attached after the view has been filled, so the log holds only what the
    // action causes.
    Recorder rec(view);
    // The numbers are those of the action column in sourceChanges_data, so the two must be changed
    // together.
    switch (action) {
    case 0: source->AppendItem(new KRVNTreeItem("x", "keep")); break;
    case 1: source->AppendItem(new KRVNTreeItem("x", "drop")); break;
    case 2: QVERIFY(source->RemoveOne("c")); break;
    case 3: QVERIFY(source->Remove(QStringList{"a", "b"})); break;
    case 4: QVERIFY(source->Remove(0, 2)); break;
    case 5: source->RemoveAll(); break;
    case 6: source->MoveRow(0, 3); break;
    case 7: source->SortByRoleByQMLFunction("idRole", false, "qrc:/none.qml", "compare"); break;
    }
    QCOMPARE(rec.log, expected);
    QCOMPARE(Ids(view), rowsAfter);
    delete view;
    Delete(source);
}

// The view lists a and c as rows 0 and 1. The test follows which rows are announced when a name
// changes on a listed item, on an unlisted one that still fails, and on one that begins to pass.
void TstKRVNFilter::dataChangeRefresh()
{
    KRVNTreeModel* source = MakeSource();
    source->AppendItemsList({new KRVNTreeItem("a", "keep"), new KRVNTreeItem("b", "drop"),
                             new KRVNTreeItem("c", "keep")});
    auto* view = ViewOf(source->GetFilterModel({R1("nameRole", IKRVNTreeModel::SubStr, "keep")}, false, 0));
    Recorder rec(view);
    // A listed row that still passes: its own notice only.
    source->FindItem("c", false)->SetName("keep2");
    QCOMPARE(rec.log, QStringList{"dataChanged 1 1"});
    // No listed row among the changed ones: every row is refreshed.
    rec.log.clear();
    source->FindItem("b", false)->SetName("drop2");
    QCOMPARE(rec.log, QStringList{"dataChanged 0 1"});
    // A row that starts to pass is appended and announced.
    rec.log.clear();
    source->FindItem("b", false)->SetName("keep3");
    QCOMPARE(rec.log, (QStringList{"aboutInsert 2 2", "inserted 2 2", "dataChanged 0 2"}));
    // The new row stands at the end, not at the place b has in the source between a and c.
    QCOMPARE(Ids(view), QString("acb"));
    delete view;
    Delete(source);
}

void TstKRVNFilter::idChangeThatFails()
{
    // A rule on the id: an item renamed so that it fails leaves the view although the view filed it
    // under its old id.
    KRVNTreeModel* source = MakeSource();
    source->AppendItemsList(MakeItems("abc"));
    auto* view = ViewOf(source->GetFilterModel({R1("idRole", IKRVNTreeModel::Ne, "z")}, false, 0));
    QCOMPARE(Ids(view), QString("abc"));
    Recorder rec(view);
    // By the time the view hears of the change the item already answers "z". The removal is
    // reported under that new id, and a look-up by the old id must find nothing.
    source->FindItem("b", false)->SetID("z");
    QCOMPARE(Ids(view), QString("ac"));
    QVERIFY(rec.log.contains("itemsRemoved z"));
    QVERIFY(!view->FindItem("b", false));
    delete view;
    Delete(source);
}

void TstKRVNFilter::dataChangeWithSortFlag()
{
    KRVNTreeModel* source = MakeSource();
    source->AppendItemsList(MakeValueItems("abc", {3, 1, 2}));
    auto* view = ViewOf(source->GetFilterModel());
    // The flag makes the order last beyond this call. The values 3, 1, 2 give "bca" first, and
    // setting a to 0 below must move it to the front without another call to sort.
    view->SortByRules({QVariantMap{{"RoleName", "valueRole"}, {"Ascending", true}}}, IKRVNTreeModel::KeepSorting);
    QCOMPARE(Ids(view), QString("bca"));
    source->FindItem("a", false)->setData(ValueItem::ValueRole, 0);
    QCOMPARE(Ids(view), QString("abc"));
    delete view;
    Delete(source);
}

void TstKRVNFilter::mixedDataChange()
{
    // One dataChanged(0, 1) in which the listed row stops passing and the other starts: the new row
    // must be announced where it really is.
    KRVNTreeModel* source = MakeSource();
    source->AppendItemsList(MakeValueItems("ab", {1, 0}));
    // This does not go through ViewOf, because the tester attached next runs in fatal mode, which
    // aborts at the first inconsistent notice.
    auto* view = qobject_cast<FilterModelImp*>(source->GetFilterModel({R1("valueRole", IKRVNTreeModel::Eq, 1)}, false, 0));
    new QAbstractItemModelTester(view, QAbstractItemModelTester::FailureReportingMode::Fatal, view);
    QCOMPARE(Ids(view), QString("a"));
    // The quiet setter changes both values without a signal, so the view learns of the two changes
    // together from the one notice emitted below. The ordinary setter would announce them one by
    // one and never reach this case.
    static_cast<ValueItem*>(source->FindItem(0))->SetQuietly(0);
    static_cast<ValueItem*>(source->FindItem(1))->SetQuietly(1);
    emit source->dataChanged(source->index(0), source->index(1), {});
    QCOMPARE(Ids(view), QString("b"));
    QCOMPARE(view->rowCount(), 1);
    // Reading through data() checks that the row that remains is really backed by b, and not
    // merely that the count is right.
    QCOMPARE(view->data(view->index(0), KRVNTreeItem::IdRole).toString(), QString("b"));
    delete view;
    Delete(source);
}

void TstKRVNFilter::updateFilterRules()
{
    KRVNTreeModel* source = MakeRuleSource();
    const QVariantList rules{R1("nameRole", IKRVNTreeModel::InsensitiveSubStr, "cam")};
    auto* view = ViewOf(source->GetFilterModel(rules, false, 0));
    Recorder rec(view);
    QSignalSpy regenerated(view, &KRVNTreeModel::filterModelChanged);
    // An identical list in the same mode is accepted but must leave the view untouched, without
    // notices or a regeneration.
    QVERIFY(view->UpdateFilterRules(rules, false));
    QVERIFY(rec.log.isEmpty());
    QCOMPARE(regenerated.count(), 0);
    // The same list in the other mode is a change.
    QVERIFY(view->UpdateFilterRules(rules, true));
    QCOMPARE(regenerated.count(), 1);
    QVERIFY(view->UpdateFilterRules({R1("nameRole", IKRVNTreeModel::SubStr, "door")}));
    // The call above gave no mode, so the one set before it stays in force. Calling with no
    // arguments at all, as below, drops the rules and lists everything again.
    QCOMPARE(view->OrAllRules(), true);
    QCOMPARE(Ids(view), QString("c"));
    QCOMPARE(regenerated.count(), 2);
    QVERIFY(view->UpdateFilterRules());
    QCOMPARE(Ids(view), QString("abcdef"));
    delete view;
    Delete(source);
}

void TstKRVNFilter::childViews()
{
    KRVNTreeModel* source = MakeSource();
    KRVNTreeModel* children = MakeSource();
    children->AppendItemsList({new KRVNTreeItem("z", "cam z"), new KRVNTreeItem("y", "door"),
                               new KRVNTreeItem("x", "cam x")});
    // Item p is listed only through its children, whose view must drop y and keep z and x in
    // source order. Item q passes by its own name and has no child model.
    source->AppendItemsList({new KRVNTreeItem("p", "site", children), new KRVNTreeItem("q", "cam q")});
    auto* view = ViewOf(source->GetFilterModel({R1("nameRole", IKRVNTreeModel::SubStr, "cam")}, false, 0));
    QCOMPARE(Ids(view), QString("pq"));
    const QModelIndex p = view->index(0);
    // Each read of this role creates a new view that belongs to the caller. The scoped pointers
    // delete them, and the check for two different objects pins down that nothing is shared
    // between reads.
    QScopedPointer<QObject> first(view->data(p, KRVNTreeItem::ChildModelRole).value<QObject*>());
    QScopedPointer<QObject> second(view->data(p, KRVNTreeItem::ChildModelRole).value<QObject*>());
    QVERIFY(first && second && first != second);
    QCOMPARE(Ids(qobject_cast<KRVNTreeModel*>(first.data())), QString("zx"));
    // Two cases that must give an invalid value: an item without children, and a row past the end
    // of the view.
    QVERIFY(!view->data(view->index(1), KRVNTreeItem::ChildModelRole).isValid());
    QVERIFY(!view->data(view->index(2), KRVNTreeItem::IdRole).isValid());

    // A view that keeps sorting recursively hands out sorted child views; look-ups never sort.
    view->SortByRules({QVariantMap{{"RoleName", "idRole"}, {"Ascending", true}}}, IKRVNTreeModel::RecursiveKeepSorting);
    QScopedPointer<QObject> sorted(view->data(view->index(0), KRVNTreeItem::ChildModelRole).value<QObject*>());
    QCOMPARE(Ids(qobject_cast<KRVNTreeModel*>(sorted.data())), QString("xz"));
    // The look-up by id and the one by row below both give "zx", the source order, although the
    // same role read through data() was sorted just before.
    QScopedPointer<QObject> looked(view->FindItemValue(QString("p"), QString("childModelRole")).value<QObject*>());
    QCOMPARE(Ids(qobject_cast<KRVNTreeModel*>(looked.data())), QString("zx"));
    QScopedPointer<QObject> byRole(view->FindItemValue(0, int(KRVNTreeItem::ChildModelRole)).value<QObject*>());
    QCOMPARE(Ids(qobject_cast<KRVNTreeModel*>(byRole.data())), QString("zx"));
    delete view;
    Delete(source);
}

void TstKRVNFilter::lookups()
{
    KRVNTreeModel* source = MakeRuleSource();
    // Rows are counted within the view, so f is row 2 here while it is row 5 in the source. Item c
    // exists in the source but is not listed, and every look-up for it must come back empty.
    auto* view = ViewOf(source->GetFilterModel({R1("nameRole", IKRVNTreeModel::InsensitiveSubStr, "cam")}, false, 0));
    QCOMPARE(Ids(view), QString("abf"));
    QCOMPARE(view->FindItemRow("f"), 2);
    QCOMPARE(view->FindItemRow("c"), -1);
    QCOMPARE(view->FindItemID(1), QString("b"));
    QCOMPARE(view->FindItemID(3), QString(""));
    // Look-ups exist by row and by id, each with a role number or a role name. The casts and the
    // explicit QString arguments choose which of these overloads is tested.
    QCOMPARE(view->FindItemValue(0, int(KRVNTreeItem::NameRole)).toString(), QString("cam1"));
    QCOMPARE(view->FindItemValue(2, "valueRole").toInt(), 9);
    QCOMPARE(view->FindItemValue(QString("b"), int(ValueItem::ValueRole)).toString(), QString("10"));
    QCOMPARE(view->FindItemValue(QString("a"), QString("nameRole")).toString(), QString("cam1"));
    QVERIFY(!view->FindItemValue(QString("c"), QString("nameRole")).isValid());
    QCOMPARE(view->FindItemValueEx("f", int(KRVNTreeItem::IdRole), false).toString(), QString("f"));
    QCOMPARE(view->FindItemValueEx("f", "nameRole", true).toString(), QString("CAM3"));
    QVERIFY(!view->FindItemValue(7, "nameRole").isValid());
    QVERIFY(!view->FindItemValue(QString("a"), QString("childModelRole")).isValid());
    delete view;
    Delete(source);
}

void TstKRVNFilter::sourceDeleted()
{
    KRVNTreeModel* source = MakeRuleSource();
    // The guarded pointers turn null if an object is destroyed, so the check in the loop below
    // proves that both views survive their source.
    QPointer<FilterModelImp> view = ViewOf(source->GetFilterModel());
    QPointer<FilterModelImp> user = ViewOf(source->GetFilterModelByUserDefinedRules(QVariant(), 0));
    Recorder rec(view);
    Delete(source);
    QVERIFY(rec.log.contains("allItemRemoved"));
    for (FilterModelImp* v : {view.data(), user.data()}) {
        QVERIFY(v);
        QCOMPARE(v->rowCount(), 0);
        QVERIFY(!v->data(v->index(0), KRVNTreeItem::IdRole).isValid());
        QVERIFY(!v->FindItemValue(QString("a"), QString("idRole")).isValid());
        // With the source gone there is nothing to filter, so each update must report failure,
        // even the one that only clears the rules.
        QVERIFY(!v->UpdateFilterRules({R1("nameRole", 0, "x")}, false));
        QVERIFY(!v->UpdateFilterRules());
        QVERIFY(!v->UpdateUserDefinedFilterRules(QVariantMap{{"k", 1}}));
        // Calls the handlers directly, as a late signal would, to check that they cope with an
        // empty view that has lost its source.
        v->SourceModelItemRemovedHandler("a");
        v->SourceModelAllItemRemovedHandler();
    }
    delete view;
    delete user;
}

void TstKRVNFilter::randomOperations()
{
    // An owning source with a rule-list view and a user-filter view: after every step each view holds
    // exactly the passing source items, all alive.
    const QVariantList rules{R1("valueRole", IKRVNTreeModel::Lt, 50),
                             R1("nameRole", IKRVNTreeModel::InsensitiveSubStr, "K")};
    // Restates the two rules in plain code, so the expected result does not depend on the filter
    // being tested. Either condition is enough, which matches the mode the view is created with.
    auto passesRules = [](const KRVNTreeItem* item) {
        return item->getData(ValueItem::ValueRole).toInt() < 50 || item->GetName().toLower().contains("k");
    };
    auto userTest = [](const QObject* item, const QVariant& rules) {
        return static_cast<const KRVNTreeItem*>(item)->getData(ValueItem::ValueRole).toInt() % rules.toInt() == 0;
    };
    KRVNTreeModel* source = MakeSource(0, userTest);
    auto* ruleView = ViewOf(source->GetFilterModel(rules, true, IKRVNTreeModel::POS_HEAD));
    auto* userView = ViewOf(source->GetFilterModelByUserDefinedRules(3, IKRVNTreeModel::POS_TAIL));
    // The fixed seed makes the engine give the same numbers on every run, so a failing step can be
    // reproduced.
    std::mt19937 rng(2024);
    // Gives a number from 0 to n - 1. The max keeps the range valid for n = 0, where the result is
    // 0, so callers that need an existing row check n first.
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, std::max(n - 1, 0))(rng); };
    int next = 0;
    // The running number makes every id unique, so no step runs into duplicates. A name is "n",
    // the number and one random letter, so it contains a "k" only when that letter is one.
    auto make = [&]() {
        ++next;
        return new ValueItem(QString::number(next), pick(100), QStringLiteral("n%1%2").arg(next).arg(QChar('a' + pick(26))));
    };
    for (int step = 0; step < 2000; ++step) {
        const int n = source->count();
        switch (pick(11)) {
        case 0: source->AppendItem(make()); break;
        case 1: source->PrependItem(make()); break;
        // The upper bound n + 1 makes the position after the last row possible as well.
        case 2: source->InsertItem(pick(n + 1), make()); break;
        case 3: source->AppendItemsList({make(), make(), make()}); break;
        case 4: if (n) source->RemoveOne(source->FindItemID(pick(n))); break;
        // The two picks may name the same item, and "none" matches no id because the ids are
        // numbers. Removal must cope with repeated and unknown ids.
        case 5: if (n) source->Remove(QStringList{source->FindItemID(pick(n)), source->FindItemID(pick(n)), "none"}); break;
        // Removes one to three rows, with the last row held at n - 1 so the range never runs past
        // the end.
        case 6: if (n) { const int h = pick(n); source->Remove(h, std::min(n - 1, h + pick(3))); } break;
        case 7: if (n) source->FindItem(pick(n))->setData(ValueItem::ValueRole, pick(100)); break;
        case 8: source->SortByRules({QVariantMap{{"RoleName", "valueRole"}, {"Ascending", pick(2) == 0}}}); break;
        case 9: if (pick(8) == 0) source->ReplaceItemsList({make(), make()}); else if (n) source->FindItem(pick(n))->SetName(pick(2) ? "K" : "z"); break;
        // Clearing happens in about one of twenty of these steps and the others append, so the
        // source has time to grow between two clearings.
        case 10: if (pick(20) == 0) source->RemoveAll(); else source->AppendItem(make()); break;
        }
        // Removed items are really destroyed before the checks, so a view still holding one would
        // be reading a deleted object.
        RunDeferredDeletes();
        // The expected sets are rebuilt from the source after every step, so an error is caught at
        // the step that causes it and cannot build up unseen.
        QSet<QString> expectRules, expectUser;
        for (KRVNTreeItem* item : source->GetModelItemList()) {
            if (passesRules(item))
                expectRules.insert(item->GetID());
            if (userTest(item, 3))
                expectUser.insert(item->GetID());
        }
        QCOMPARE(IdSet(ruleView), expectRules);
        QCOMPARE(IdSet(userView), expectUser);
        // The sets hide repeated rows, so the count is compared as well to catch an item listed
        // twice.
        QCOMPARE(ruleView->rowCount(), expectRules.size());
        for (FilterModelImp* view : {ruleView, userView}) {
            for (KRVNTreeItem* item : view->GetModelItemList())
                QVERIFY(source->FindItemRow(item->GetID()) >= 0);
        }
    }
    // A new rule list regenerates in source order.
    QVERIFY(ruleView->UpdateFilterRules({R1("valueRole", IKRVNTreeModel::Ge, 0)}, false));
    // Values lie between 0 and 99, so the new rule passes every item. Equal id strings therefore
    // show that the order built up by inserting at the head is gone.
    QCOMPARE(Ids(ruleView), Ids(source));
    delete ruleView;
    delete userView;
    Delete(source);
}

// Runs the tests with a core application only, as nothing here needs a display. The moc include
// after it is needed because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TstKRVNFilter)
#include "tst_krvnfilter.moc"
