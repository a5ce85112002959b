// Comparable values and the sorts of the tree model: built-in order, comparison functions, QML and
// script comparator files, rule sorts and keep-sorting.
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTime>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "ModelTestUtil.h"
#include "MyVariant.h"

namespace {
// By default a breach of the item-model contract fails the test. Tests that provoke an irregular
// notice on purpose pass the warning mode and announce the message through ExpectTesterWarning.
KRVNTreeModel* MakeValueModel(const QString& ids, const QVariantList& values, int flags = 0,
                              QAbstractItemModelTester::FailureReportingMode mode =
                                  QAbstractItemModelTester::FailureReportingMode::QtTest)
{
    KRVNTreeModel* model = MakeModel(flags, {}, ValueRoles(), mode);
    model->AppendItemsList(MakeValueItems(ids, values));
    return model;
}

// The tester (in warning mode) reports the irregular notice that the function sorts send on purpose
// over an empty model: dataChanged between invalid indexes. Their layout change and reset without
// an "about to" pass its checks.
void ExpectTesterWarning(const char* check)
{
    // The check text is escaped because it contains parentheses and dots. QtTest fails the test if
    // the message does not come, so this is an assertion and not just a filter.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("FAIL! %1").arg(QRegularExpression::escape(check))));
}

// One sort rule in the form the rule sorts take. Rules in a list apply in turn, a later one
// deciding only where the earlier ones tie.
const QVariantMap Rule(const char* role, bool ascending)
{
    return {{"RoleName", role}, {"Ascending", ascending}};
}
}  // namespace

class TstKRVNSort : public QObject
{
    Q_OBJECT
private slots:
    void myVariant_data();
    void myVariant();
    void text_data();
    void text();
    void singleKey_data();
    void singleKey();
    void singleKeyEmptyModel();
    void unknownRoleName();
    void comparisonFunction();
    void keepSorting();
    void rules();
    void rulesCompareTextsAsQVariantDoes();
    void rulesOrderAsFilingInAMap_data();
    void rulesOrderAsFilingInAMap();
    void recursiveRules();
    void scriptComparator();
    void qmlComparator();
    void badComparatorFiles_data();
    void badComparatorFiles();
    void qmlFileThatCannotBeCreated();
    void throwingComparator();
    void inconsistentComparator();
};

// Each row gives both answers, less and greater, because they are not always opposites: values
// without an order give false twice, and equal values in descending order give true twice.
void TstKRVNSort::myVariant_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<bool>("falseFunction");  // a comparison function that answers false always
    QTest::addColumn<bool>("less");
    QTest::addColumn<bool>("greater");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Just above 2^63 a double cannot tell neighbouring integers apart, so comparing big with big
    // - 1 passes only if the values stay integers.
    const quint64 big = (quint64(1) << 63) + 1;
    auto row = [](const char* name, QVariant a, QVariant b, bool asc, bool less, bool greater, bool fn = false) {
        QTest::newRow(name) << a << b << asc << fn << less << greater;
    };
    // An invalid value has no order against anything, and descending does not turn that into true.
    row("invalid left of an int", QVariant(), 3, true, false, false);
    row("invalid left of a text", QVariant(), "x", true, false, false);
    row("invalid left, descending", QVariant(), 3, false, false, false);
    row("two invalid values", QVariant(), QVariant(), true, false, false);
    row("string lists", QStringList{"a"}, QStringList{"b"}, true, false, false);
    row("maps, descending: no order stays false", QVariantMap{{"a", 1}}, QVariantMap{{"b", 2}}, false, false, false);
    // The left operand's type decides how the two are compared. Here both are numbers, and 10 is
    // greater than 9.
    row("int 10 left of the text 9", 10, "9", true, false, true);
    // With the text on the left both are compared as texts, and "10" comes before "9" because '1'
    // is before '9'.
    row("the text 10 left of int 9", "10", 9, true, true, false);
    row("NaN left", nan, 1.0, true, false, false);
    row("NaN right", 1.0, nan, true, false, false);
    row("doubles", 1.5, 2.5, true, true, false);
    row("lower case after upper case", "a", "A", true, false, true);
    row("1 and 2 descending", 1, 2, false, false, true);
    // Descending negates each answer. For 5 and 5 both plain answers are false, so both become
    // true.
    row("equal values descending invert both", 5, 5, false, true, true);
    row("function false both ways decides alone", 1, 2, true, false, false, true);
    row("bool", true, false, true, false, true);
    row("uint", 3u, 2u, true, false, true);
    row("qint64", qint64(-5), qint64(3), true, true, false);
    row("quint64 above 2^63", big, big - 1, true, false, true);
    row("QChar", QChar('b'), QChar('a'), true, false, true);
    // Bytes compare as unsigned: 0x80 is 128 here, whereas as a signed char it would be -128 and
    // sort first.
    row("bytes: 0x80 after 0x7f", QByteArray("\x80"), QByteArray("\x7f"), true, false, true);
    row("bytes: longer after its prefix", QByteArray("ab"), QByteArray("a"), true, false, true);
    // An invalid date inside a valid QVariant does have a place, below all valid ones shown here,
    // unlike a QVariant without any value.
    row("invalid date below a valid one", QDate(), QDate(2020, 1, 1), true, true, false);
    row("dates", QDate(2021, 1, 1), QDate(2020, 1, 1), true, false, true);
    row("invalid time below midnight", QTime(), QTime(0, 0), true, true, false);
    row("date-times", QDateTime(QDate(2020, 1, 1), QTime(1, 0)), QDateTime(QDate(2020, 1, 1), QTime(0, 0)), true,
        false, true);
}

void TstKRVNSort::myVariant()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, ascending);
    QFETCH(bool, falseFunction);
    QFETCH(bool, less);
    QFETCH(bool, greater);
    const KRVNLessThan fn = falseFunction ? KRVNLessThan([](const QVariant&, const QVariant&) { return false; })
                                          : KRVNLessThan();
    // Direction and comparison function belong to the left operand. The right one is built from
    // the value alone, and the descending rows still come out inverted.
    const MyVariant left(a, ascending, fn);
    const MyVariant right(b);
    QCOMPARE(left < right, less);
    QCOMPARE(left > right, greater);
    // The one-argument constructor knows neither a direction nor a function, so only rows that use
    // neither can be compared with it.
    if (ascending && !falseFunction) {
        // A filter value (the one-argument constructor) orders like an ascending key.
        QCOMPARE(MyVariant(a) < right, less);
        QCOMPARE(MyVariant(a) > right, greater);
    }
}

void TstKRVNSort::text_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // A string list becomes one text with a fixed separator between its entries. Other lists and
    // maps give an empty text, not a joined one.
    QTest::newRow("string list") << QVariant(QStringList{"cam1", "cam2"})
                                 << "cam1{F185B90B-D31F-48AF-ABC6-4C516C125083}cam2";
    QTest::newRow("variant list") << QVariant(QVariantList{1, "a"}) << QString();
    QTest::newRow("map") << QVariant(QVariantMap{{"a", 1}}) << QString();
    QTest::newRow("invalid") << QVariant() << QString();
    QTest::newRow("int") << QVariant(42) << "42";
}

void TstKRVNSort::text()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(MyVariant(value).toString(), text);
}

// In values, a QVariant() entry stands for an item without a value for the sort role.
void TstKRVNSort::singleKey_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("sorted");
    QTest::newRow("ascending") << "abc" << QVariantList{3, 1, 2} << true << "bca";
    QTest::newRow("descending") << "abc" << QVariantList{3, 1, 2} << false << "acb";
    // An item is placed in front of the equal ones already placed, so ascending ties come out
    // reversed. Descending negates the answer and places it behind them, which keeps their order.
    QTest::newRow("ties ascending are reversed") << "ab" << QVariantList{5, 5} << true << "ba";
    QTest::newRow("ties descending keep their order") << "ab" << QVariantList{5, 5} << false << "ab";
    // Items without a value go last in both directions and keep their own order: a stays before c
    // even ascending, where true ties would be reversed.
    QTest::newRow("no value last, ascending") << "abcd" << QVariantList{QVariant(), 2, QVariant(), 1} << true
                                              << "dbac";
    QTest::newRow("no value last, descending") << "abcd" << QVariantList{QVariant(), 2, QVariant(), 1} << false
                                               << "bdac";
}

void TstKRVNSort::singleKey()
{
    QFETCH(QString, ids);
    QFETCH(QVariantList, values);
    QFETCH(bool, ascending);
    QFETCH(QString, sorted);
    KRVNTreeModel* model = MakeValueModel(ids, values);
    // Keep-sorting is switched on first so that the later check of the flag shows the one-off sort
    // turning it off.
    model->SortByRules({Rule("idRole", true)}, IKRVNTreeModel::KeepSorting);
    Recorder rec(model);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    model->SortByRole("valueRole", ascending);
    QCOMPARE(Ids(model), sorted);
    // The reorder is announced as a single data change over all rows, without a layout change or
    // reset, so views keep their row count and just read again.
    QCOMPARE(rec.log, QStringList{QStringLiteral("dataChanged 0 %1").arg(ids.size() - 1)});
    // An empty role list tells listeners that any role may have changed, which is needed because
    // whole items have changed places.
    QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>());
    QCOMPARE(model->SortFlag(), 0);
    // The id index is untouched and changes reach the item's new row.
    QCOMPARE(model->FindItemRow(sorted.left(1)), 0);
    rec.log.clear();
    // The notice must carry row 0, the item's place after the sort. The new value 99 does not move
    // it, since keep-sorting is off by now.
    model->FindItem(sorted.left(1), false)->setData(ValueItem::ValueRole, 99);
    QCOMPARE(rec.log, QStringList{"dataChanged 0 0"});
    Delete(model);
}

// On an empty model the single-key sort returns before doing anything: no notice goes out, and the
// keep-sorting flag survives, which it does not in a filled model.
void TstKRVNSort::singleKeyEmptyModel()
{
    KRVNTreeModel* model = MakeValueModel("", {});
    model->SortByRules({Rule("idRole", true)}, IKRVNTreeModel::KeepSorting);
    Recorder rec(model);
    model->SortByRole(ValueItem::ValueRole, true, {});
    QVERIFY(rec.log.isEmpty());
    QCOMPARE(model->SortFlag(), int(IKRVNTreeModel::KeepSorting));
    Delete(model);
}

// A role name the model does not know leaves the order alone, but the call still counts as a sort:
// it announces all rows and ends keep-sorting.
void TstKRVNSort::unknownRoleName()
{
    KRVNTreeModel* model = MakeValueModel("abc", {3, 1, 2});
    model->SortByRoleAndKeep("valueRole", true);
    QCOMPARE(Ids(model), QString("bca"));
    Recorder rec(model);
    model->SortByRole("noSuchRole", true);
    QCOMPARE(Ids(model), QString("bca"));
    QCOMPARE(rec.log, QStringList{"dataChanged 0 2"});
    QCOMPARE(model->SortFlag(), 0);
    Delete(model);
}

void TstKRVNSort::comparisonFunction()
{
    // A caller's function decides alone: here, descending by the number's last digit.
    KRVNTreeModel* model = MakeValueModel("abc", {11, 25, 3});
    model->SortByRole(ValueItem::ValueRole, true,
                      [](const QVariant& a, const QVariant& b) { return a.toInt() % 10 > b.toInt() % 10; });
    // The last digits are 1, 5 and 3, so 25 comes first, then 3, then 11. The built-in order would
    // have given "cab".
    QCOMPARE(Ids(model), QString("bca"));
    Delete(model);
}

void TstKRVNSort::keepSorting()
{
    KRVNTreeModel* model = MakeModel();
    model->AppendItemsList(MakeItems("bdc"));
    model->SortByRoleAndKeep("nameRole", true);
    QCOMPARE(Ids(model), QString("bcd"));
    QCOMPARE(model->SortFlag(), int(IKRVNTreeModel::KeepSorting));
    // The role name is stored as a QByteArray, not a QString, which matters when maps are
    // compared; read as text, it is still "nameRole".
    QCOMPARE(model->SortRules(), (QVariantList{QVariantMap{{"RoleName", QByteArray("nameRole")}, {"Ascending", true}}}));
    QCOMPARE(model->SortRules().at(0).toMap().value("RoleName").toString(), QString("nameRole"));

    Recorder rec(model);
    auto* smallest = new KRVNTreeItem("a", "A");
    QVERIFY(model->AppendItem(smallest));
    // The item is announced where it was appended, at row 3, although it ends at row 0. The data
    // change over rows 0 to 3 tells listeners about the reordering, and the count follows last.
    QCOMPARE(rec.log, (QStringList{"aboutInsert 3 3", "inserted 3 3", "dataChanged 0 3", "rowCountChanged"}));
    QCOMPARE(model->FindItem(0), smallest);

    // Removing and moving leave the order as they make it.
    rec.log.clear();
    // Removing c leaves a b d, and moving row 0 to 2 gives b d a. A data change over rows 0 to 2
    // would mean that the rules had been applied again.
    QVERIFY(model->RemoveOne("c"));
    model->MoveRow(0, 2);
    QCOMPARE(Ids(model), QString("bda"));
    QVERIFY(!rec.log.contains("dataChanged 0 2"));

    // The sorts by file leave the flag alone: the next add goes back to the rule order.
    model->SortByRoleByScriptFunction("nameRole", false, ":/comparators/less.js", "lessThan");
    // The order is now name descending, against the stored rule, and the rule still stands.
    QCOMPARE(Ids(model), QString("dba"));
    QCOMPARE(model->SortFlag(), int(IKRVNTreeModel::KeepSorting));
    model->SortByRoleByQMLFunction("nameRole", false, ":/comparators/Less.qml", "compare");
    QCOMPARE(model->SortFlag(), int(IKRVNTreeModel::KeepSorting));
    // Adding e brings back the stored ascending order for all rows, not just for the new one.
    QVERIFY(model->AppendItem(new KRVNTreeItem("e", "E")));
    QCOMPARE(Ids(model), QString("abde"));
    Delete(model);
}

void TstKRVNSort::rules()
{
    // Name descending, then id ascending; items without a name (null) after all named ones, among
    // themselves by id; a strict weak order however the rows come in.
    KRVNTreeModel* model = MakeModel();
    // b and d are named y, a and c are named x, and e and f have no name. Name descending puts y
    // before x, and id ascending settles each pair: b d a c e f.
    model->AppendItemsList({new KRVNTreeItem("a", "x"), new KRVNTreeItem("f"), new KRVNTreeItem("b", "y"),
                            new KRVNTreeItem("e"), new KRVNTreeItem("c", "x"), new KRVNTreeItem("d", "y")});
    Recorder rec(model);
    // The empty map in the middle has no effect on the order, yet SortRules returns the list with
    // it still in place.
    const QVariantList rules{Rule("nameRole", false), QVariantMap(), Rule("idRole", true)};
    model->SortByRules(rules);
    QCOMPARE(Ids(model), QString("bdacef"));
    QCOMPARE(rec.log, QStringList{"dataChanged 0 5"});
    QCOMPARE(model->SortFlag(), 0);
    QCOMPARE(model->SortRules(), rules);

    // Every order of the same rows gives the same result.
    QList<KRVNTreeItem*> rows = model->GetModelItemList();
    // Twenty input orders, each seeded by its round number so that a failing one can be repeated.
    // The same items are handed back each time, so the model must not delete those it is about to
    // keep.
    for (int round = 0; round < 20; ++round) {
        std::shuffle(rows.begin(), rows.end(), std::mt19937(round));
        model->ReplaceItemsListEx(rows);
        model->SortByRules(rules);
        QCOMPARE(Ids(model), QString("bdacef"));
    }
    Delete(model);
}

// Each text is compared with every other and with itself, in both directions, against QVariant as
// the reference.
void TstKRVNSort::rulesCompareTextsAsQVariantDoes()
{
    // The rule sort orders two texts as QVariant's own ordering does: case-insensitively, so "b"
    // and "B" tie and the next rule decides.
    const QStringList texts{"a", "B", "b", "A", "ab", "a ", "", "Z", QString::fromUtf8("\u00e9"), "e", "10", "9"};
    for (const QString& x : texts) {
        for (const QString& y : texts) {
// QVariant's operator< is deprecated in Qt, so the warning is switched off just for the line that
// uses it.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
            const int expected = QVariant(x) < QVariant(y) ? -1 : QVariant(y) < QVariant(x) ? 1 : 0;
QT_WARNING_POP
            QCOMPARE(KRVNPlatformVariantOrder(x, y), expected);
        }
    }
    KRVNTreeModel* model = MakeModel();
    model->AppendItemsList({new KRVNTreeItem("1", "b"), new KRVNTreeItem("2", "B"), new KRVNTreeItem("3", "a")});
    model->SortByRules({Rule("nameRole", true), Rule("idRole", false)});
    // "a" comes first, so item 3 leads. "b" and "B" tie, and the second rule, id descending, puts
    // 2 before 1.
    QCOMPARE(Ids(model), QString("321"));
    Delete(model);
}

void TstKRVNSort::rulesOrderAsFilingInAMap_data()
{
    QTest::addColumn<QVariantList>("values");
    // 2^40 does not fit into 32 bits, so a comparison that narrowed it to an int would put it in
    // the wrong place.
    const qlonglong big = qlonglong(1) << 40;
    QTest::newRow("ints with ties") << QVariantList{3, 1, 3, 2, 1, 3, 2};
    QTest::newRow("long longs with ties") << QVariantList{big, qlonglong(-1), big, qlonglong(0), qlonglong(-1)};
    QTest::newRow("texts, ties in case") << QVariantList{"b", "B", "a", "A", "b", "ab", ""};
    // Accented letters and letters beyond the 16-bit range (Deseret) beside plain ones: ties in
    // case, plain prefixes in another case.
    QTest::newRow("texts beyond ASCII")
        << QVariantList{QString::fromUtf8("\u00e9"), "E", QString::fromUtf8("\u00c9"), "e", QString::fromUtf8("B\u00e4"), "b",
                        QString::fromUtf8("b\u00c4"), "Bz", QString::fromUtf8("\U00010400"), QString::fromUtf8("\U00010428")};
    QTest::newRow("missing values") << QVariantList{2, QVariant(), 1, QVariant(), 2};
    // Equal numbers of different types, such as 3 as int and as long long, must be handled as the
    // map handles them.
    QTest::newRow("ints and long longs") << QVariantList{3, qlonglong(3), big, 1, qlonglong(1), 3};
    QTest::newRow("numbers and texts") << QVariantList{10, "9", 2, "x", "10", 9};
    // NaN has no order against any number, so the result depends on the order of the comparisons;
    // the sort must still match the map exactly.
    QTest::newRow("doubles with NaN") << QVariantList{1.5, std::nan(""), 0.5, 1.5, std::nan(""), 0.5};
    QTest::newRow("one row") << QVariantList{1};
}

void TstKRVNSort::rulesOrderAsFilingInAMap()
{
    // The rule sort orders the rows as filing them one by one in an ordered multimap does (a key in
    // front of the equal ones filed before it, so ties come out reversed), for keys of one kind and
    // for mixed ones; sorting again reverses the ties again.
    QFETCH(QVariantList, values);
    // Ten letters are available and the longest table row uses all ten, so a longer row would need
    // more letters here.
    const QString ids = QString("abcdefghij").left(values.size());
    for (bool ascending : {true, false}) {
        KRVNTreeModel* model = MakeValueModel(ids, values);
        const QVariantList rules{Rule("valueRole", ascending)};
        // The keys below hold a pointer to these resolved rules, so the rules have to outlive both
        // maps.
        const MyVariantEx::Rules resolved = MyVariantEx::Resolve(rules, ValueRoles());
        // The second round starts from the sorted rows. The reference map is filled again from the
        // current order, so ties that were reversed once must now be reversed back.
        for (int round = 0; round < 2; ++round) {
            QMultiMap<MyVariantEx, QString> filed;
            for (KRVNTreeItem* item : model->GetModelItemList())
                filed.insert(MyVariantEx(item, &resolved), item->GetID());
            // Keep-sorting is asked for here so that the append after the rounds sorts again.
            model->SortByRules(rules, IKRVNTreeModel::KeepSorting);
            QCOMPARE(Ids(model), filed.values().join(QString()));
        }
        // Keep-sorting files an added row the same way, after the rows already there.
        auto* added = new ValueItem("z", values.first());
        QMultiMap<MyVariantEx, QString> filed;
        // The reference is built before the append, while the model still has its old order. The
        // new item is filed last and so lands in front of the rows that share its value.
        for (KRVNTreeItem* item : model->GetModelItemList())
            filed.insert(MyVariantEx(item, &resolved), item->GetID());
        filed.insert(MyVariantEx(added, &resolved), added->GetID());
        QVERIFY(model->AppendItem(added));
        QCOMPARE(Ids(model), filed.values().join(QString()));
        Delete(model);
    }
}

// The same recursive sort is run on a model that owns its items and on one that does not; the sort
// reaches the child model only in the first.
void TstKRVNSort::recursiveRules()
{
    for (int flags : {0, int(IKRVNTreeModel::ItemsNotOwned)}) {
        KRVNTreeModel* model = MakeModel(flags);
        QPointer<KRVNTreeModel> child = MakeModel();
        child->AppendItemsList(MakeItems("zxy"));
        auto* parentItem = new KRVNTreeItem("p", "P", child);
        model->AppendItemsList({new KRVNTreeItem("q", "Q"), parentItem});
        model->SortByRules({Rule("idRole", true)}, IKRVNTreeModel::RecursiveKeepSorting);
        QCOMPARE(Ids(model), QString("pq"));
        if (flags == 0) {
            QCOMPARE(Ids(child), QString("xyz"));
            // The child takes over the rules and the flag as well, so a later add sorts there too:
            // a goes in front of x y z.
            QCOMPARE(child->SortFlag(), int(IKRVNTreeModel::RecursiveKeepSorting));
            QVERIFY(child->AppendItem(new KRVNTreeItem("a", "A")));
            QCOMPARE(Ids(child), QString("axyz"));
        } else {
            QCOMPARE(Ids(child), QString("zxy"));
            QCOMPARE(child->SortFlag(), 0);
        }
        Delete(model);
        // A model that does not own its items leaves them alive, so the test deletes them. child
        // is a QPointer, so if it had already gone with its item, the second delete would act on
        // null.
        if (flags != 0) {
            delete parentItem;
            delete child;
        }
        QVERIFY(!child);
    }
}

void TstKRVNSort::scriptComparator()
{
    KRVNTreeModel* model = MakeValueModel("abcd", {3, 10, 1, 2});
    Recorder rec(model);
    model->SortByRoleByScriptFunction("valueRole", true, ":/comparators/less.js", "lessThan");
    // The values 3, 10, 1, 2 are compared as numbers: as texts, "10" would come before "2" and b
    // would not be last.
    QCOMPARE(Ids(model), QString("cdab"));
    // The script sort ends with a reset, which the QML sort does not send.
    QCOMPARE(rec.log, (QStringList{"dataChanged 0 3", "layout", "reset"}));

    // On an empty model the notices still go out (over invalid indexes).
    KRVNTreeModel* empty = MakeValueModel("", {}, 0, QAbstractItemModelTester::FailureReportingMode::Warning);
    // Unlike the single-key sort, the script sort does not return early on an empty model. Its
    // data change names row -1 on both ends, which is the one thing the tester objects to.
    Recorder emptyRec(empty);
    ExpectTesterWarning("topLeft.isValid()");
    empty->SortByRoleByScriptFunction("valueRole", true, ":/comparators/less.js", "lessThan");
    QCOMPARE(emptyRec.log, (QStringList{"dataChanged -1 -1", "layout", "reset"}));
    Delete(empty);
    Delete(model);
}

void TstKRVNSort::qmlComparator()
{
    KRVNTreeModel* model = MakeValueModel("abcd", {3, 10, 1, 2});
    Recorder rec(model);
    model->SortByRoleByQMLFunction("valueRole", false, ":/comparators/Less.qml", "compare");
    // Descending by number: 10, 3, 2, 1.
    QCOMPARE(Ids(model), QString("badc"));
    QCOMPARE(rec.log, (QStringList{"dataChanged 0 3", "layout"}));
    // A method the object does not have answers false for every pair: the direction alone places.
    rec.log.clear();
    // Answers that are always false, taken ascending, put each row in front of those before it, so
    // b a d c turns into c d a b. The file is found with the qrc: prefix as well as with a plain
    // resource path.
    model->SortByRoleByQMLFunction("valueRole", true, "qrc:/comparators/Less.qml", "noSuchMethod");
    QCOMPARE(Ids(model), QString("cdab"));
    QCOMPARE(rec.log, (QStringList{"dataChanged 0 3", "layout"}));
    Delete(model);
}

// These calls fail before any row moves, and the test expects the old order and no notice at all.
// QML files that cannot be created behave differently and have their own test.
void TstKRVNSort::badComparatorFiles_data()
{
    QTest::addColumn<bool>("qml");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("function");
    QTest::newRow("script: no file name") << false << "" << "lessThan";
    QTest::newRow("script: no function name") << false << ":/comparators/less.js" << "";
    QTest::newRow("script: missing file") << false << ":/comparators/missing.js" << "lessThan";
    QTest::newRow("script: syntax error") << false << ":/comparators/syntax.js" << "lessThan";
    QTest::newRow("script: not a function") << false << ":/comparators/less.js" << "notAFunction";
    QTest::newRow("script: no such name") << false << ":/comparators/less.js" << "nothing";
    QTest::newRow("qml: no file name") << true << "" << "compare";
    QTest::newRow("qml: no function name") << true << ":/comparators/Less.qml" << "";
}

void TstKRVNSort::badComparatorFiles()
{
    QFETCH(bool, qml);
    QFETCH(QString, file);
    QFETCH(QString, function);
    KRVNTreeModel* model = MakeValueModel("abc", {3, 1, 2});
    Recorder rec(model);
    if (qml)
        model->SortByRoleByQMLFunction("valueRole", true, file, function);
    else
        model->SortByRoleByScriptFunction("valueRole", true, file, function);
    QCOMPARE(Ids(model), QString("abc"));
    QVERIFY(rec.log.isEmpty());
    Delete(model);
}

// Without a usable QML object the sort falls back to the built-in comparison. Descending by 3, 1,
// 2 gives a c b, an order that neither keeping nor reversing the rows would produce, and the
// notices go out as usual.
void TstKRVNSort::qmlFileThatCannotBeCreated()
{
    for (const char* file : {":/comparators/Broken.qml", ":/comparators/Missing.qml"}) {
        KRVNTreeModel* model = MakeValueModel("abc", {3, 1, 2});
        Recorder rec(model);
        model->SortByRoleByQMLFunction("valueRole", false, file, "compare");
        QCOMPARE(Ids(model), QString("acb"));
        QCOMPARE(rec.log, (QStringList{"dataChanged 0 2", "layout"}));
        Delete(model);
    }
}

void TstKRVNSort::throwingComparator()
{
    // Every call throws, so every answer is false: ascending puts each item in front of those
    // placed before it, descending (inverted: true) after them.
    for (bool ascending : {true, false}) {
        // The values are deliberately unsorted, so neither expected result can come from comparing
        // them.
        KRVNTreeModel* model = MakeValueModel("abcd", {3, 1, 4, 2});
        model->SortByRoleByScriptFunction("valueRole", ascending, ":/comparators/throws.js", "lessThan");
        QCOMPARE(Ids(model), ascending ? QString("dcba") : QString("abcd"));
        Delete(model);
    }
}

// The sort has to finish and lose nothing even when the answers fit no order at all. The resulting
// order is not checked, only that each item is still there.
void TstKRVNSort::inconsistentComparator()
{
    const int n = 10000;
    QList<KRVNTreeItem*> items;
    for (int i = 0; i < n; ++i)
        items << new ValueItem(QString::number(i), i);
    KRVNTreeModel* model = MakeModel(0, {}, ValueRoles());
    model->AppendItemsList(items);
    model->SortByRoleByScriptFunction("valueRole", true, ":/comparators/random.js", "lessThan");
    QCOMPARE(model->count(), n);
    // The count alone would miss one item standing twice in place of another. Ten thousand
    // different ids prove that each appears once.
    QSet<QString> ids;
    for (int r = 0; r < n; ++r)
        ids.insert(model->FindItemID(r));
    QCOMPARE(ids.size(), n);
    // Samples eleven items, 0, 997 and so on up to 9970, to show that lookup by id still leads to
    // the right item after the rows have moved.
    for (int i = 0; i < n; i += 997)
        QCOMPARE(model->FindItemValue(QString::number(i), ValueItem::ValueRole).toInt(), i);
    Delete(model);
}

// As in the group tests, a QCoreApplication is enough to run these.
QTEST_GUILESS_MAIN(TstKRVNSort)
#include "tst_krvnsort.moc"
