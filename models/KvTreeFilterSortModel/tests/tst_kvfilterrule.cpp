// The filter rule tree as one table: a document, a row value, and whether the value matches.
#include <QJsonDocument>
#include <QtTest>

#include "FilterRule.h"

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row of that
// table.
class TestFilterRule : public QObject
{
    Q_OBJECT
private slots:
    void matched_data();
    void matched();
    void noNode_data();
    void noNode();
};

namespace {
// Leaves "RoleName" out unless one is given, so the parser reads an empty name. An explicit "" is
// a valid variant and is inserted.
QVariantMap Leaf(int rule, const QVariant& value, const QVariant& roleName = QVariant())
{
    QVariantMap m{{"CompareRule", rule}, {"Value", value}};
    if (roleName.isValid())
        m.insert("RoleName", roleName);
    return m;
}
// combining is a variant so that rows can pass text or a list where a number is expected.
QVariantMap Node(const QVariant& combining, const QVariantList& rules)
{
    return {{"Combining", combining}, {"Rules", rules}};
}
const QVariantMap kRow{{"name", "Camera Hall"}, {"id", 12}, {"tags", QStringList{"in", "out"}}};
}  // namespace

void TestFilterRule::matched_data()
{
    QTest::addColumn<QVariantMap>("rule");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");

    // Combining nodes.
    QTest::newRow("empty And matches") << Node(0, {}) << QVariant(1) << true;
    QTest::newRow("empty Or matches none") << Node(1, {}) << QVariant(1) << false;
    // The leaf alone would match any text, so the false can come only from the combining value.
    QTest::newRow("Combining 2 never matches") << Node(2, {Leaf(6, "")}) << QVariant("x") << false;
    // "or" converts to 0. The value 1 matches the first leaf but not the second, so And gives
    // false where Or would give true.
    QTest::newRow("Combining text reads as And") << Node("or", {Leaf(0, 1), Leaf(0, 2)}) << QVariant(1) << false;
    QTest::newRow("Combining list reads as And")
        << Node(QVariantList{1}, {Leaf(0, 1), Leaf(0, 2)}) << QVariant(1) << false;
    // 15 >= 10 and 15 < 20 both hold; the 25 of the next row fails the second.
    QTest::newRow("And: all must match") << Node(0, {Leaf(2, 10), Leaf(5, 20)}) << QVariant(15) << true;
    QTest::newRow("And: one fails") << Node(0, {Leaf(2, 10), Leaf(5, 20)}) << QVariant(25) << false;
    QTest::newRow("Or: one matches") << Node(1, {Leaf(0, 1), Leaf(0, 2)}) << QVariant(2) << true;
    // "b" passes the inner Or at its second leaf and also differs from "c".
    QTest::newRow("nested Or in And")
        << Node(0, {Node(1, {Leaf(0, "a"), Leaf(0, "b")}), Leaf(1, "c")}) << QVariant("b") << true;
    // As an empty Or this map gives false, while as a substring leaf with empty text it would give
    // true; the result shows which reading wins.
    QVariantMap both = Node(1, {});
    both.insert("CompareRule", 6);
    both.insert("Value", "");
    QTest::newRow("combining and comparing keys: combining") << both << QVariant("x") << false;
    // The first element lacks "CompareRule" and the 5 converts to an empty map, so both are
    // dropped and Eq 3 decides.
    QTest::newRow("element of neither kind skipped, sibling counts")
        << Node(1, {QVariantMap{{"Value", 3}}, QVariant(5), Leaf(0, 3)}) << QVariant(3) << true;
    QTest::newRow("only skipped elements: empty And")
        << Node(0, {QVariantMap{{"Rule", 0}}, QString("x")}) << QVariant(3) << true;

    // Which value a leaf tests.
    QTest::newRow("no RoleName: whole value") << Leaf(0, 7) << QVariant(7) << true;
    QTest::newRow("RoleName ignored on a plain value") << Leaf(0, 7, "id") << QVariant(7) << true;
    // The row has no entry "", so the tested value is invalid and its text is empty.
    QTest::newRow("no RoleName on a map: entry \"\"") << Leaf(6, "Cam") << QVariant(kRow) << false;
    QTest::newRow("RoleName selects the entry") << Leaf(0, 12, "id") << QVariant(kRow) << true;
    QTest::newRow("missing entry is invalid") << Leaf(0, 12, "nope") << QVariant(kRow) << false;
    QTest::newRow("missing entry: Ne holds") << Leaf(1, 12, "nope") << QVariant(kRow) << true;
    // "b" exists on both levels with different values, 1 inside "a" and 5 at the top, so a result
    // tells which one was read.
    const QVariantMap deep{{"a", QVariantMap{{"b", 1}, {"c", 2}}}, {"b", 5}};
    QTest::newRow("nested reference a.b") << Leaf(0, QVariantMap{{"RoleName", "b"}, {"Value", 1}}, "a")
                                          << QVariant(deep) << true;
    QTest::newRow("nested reference a.b differs") << Leaf(0, QVariantMap{{"RoleName", "b"}, {"Value", 2}}, "a")
                                                  << QVariant(deep) << false;
    // Entry "b" is 5, not a map, so the nested look-up gives an invalid value, which differs from
    // 5. Comparing the 5 itself would make Ne fail.
    QTest::newRow("nested reference, a not a map: invalid")
        << Leaf(1, QVariantMap{{"RoleName", "b"}, {"Value", 5}}, "b") << QVariant(deep) << true;
    QTest::newRow("nested reference, a not a map: Eq fails")
        << Leaf(0, QVariantMap{{"RoleName", "b"}, {"Value", 5}}, "b") << QVariant(deep) << false;
    // The look-ups reach {b: 1, c: 2}, which is compared with the inner map as a plain value and
    // differs. Following the second reference would reach 1 and match.
    QTest::newRow("nested reference only one level")
        << Leaf(0, QVariantMap{{"RoleName", "a"}, {"Value", QVariantMap{{"RoleName", "b"}, {"Value", 1}}}}, "")
        << QVariant(QVariantMap{{"", deep}}) << false;

    // The comparisons.
    QTest::newRow("Eq 1 and 1.0") << Leaf(0, 1.0) << QVariant(1) << true;
    QTest::newRow("Eq text and number converts") << Leaf(0, "12") << QVariant(12) << true;
    QTest::newRow("Ne") << Leaf(1, 2) << QVariant(1) << true;
    QTest::newRow("Ge equal") << Leaf(2, 5) << QVariant(5) << true;
    // The fraction has to count: 4.5 is below 5 without rounding.
    QTest::newRow("Ge less") << Leaf(2, 5) << QVariant(4.5) << false;
    QTest::newRow("Gt") << Leaf(3, 5) << QVariant(qint64(6)) << true;
    QTest::newRow("Gt equal") << Leaf(3, 5) << QVariant(5) << false;
    QTest::newRow("Le equal") << Leaf(4, 5) << QVariant(5u) << true;
    QTest::newRow("Le greater") << Leaf(4, 5) << QVariant(6) << false;
    QTest::newRow("Lt") << Leaf(5, "b") << QVariant("a") << true;
    // The name is "Camera Hall", which holds "Cam" but not "cam".
    QTest::newRow("SubStr case-sensitive") << Leaf(6, "cam", "name") << QVariant(kRow) << false;
    QTest::newRow("SubStr") << Leaf(6, "Cam", "name") << QVariant(kRow) << true;
    QTest::newRow("SubStr empty matches all") << Leaf(6, "", "name") << QVariant(kRow) << true;
    QTest::newRow("SubStr empty matches invalid") << Leaf(6, "") << QVariant() << true;
    // The constructor lowers the target to "camera h" and Matched lowers the name to "camera
    // hall".
    QTest::newRow("InsensitiveSubStr") << Leaf(7, "cAMERA h", "name") << QVariant(kRow) << true;
    QTest::newRow("InsensitiveSubStr no match") << Leaf(7, "door", "name") << QVariant(kRow) << false;
    QTest::newRow("SubStr of a number's text") << Leaf(6, 23) << QVariant(1234) << true;
    QTest::newRow("CompareRule 9 never") << Leaf(9, 1) << QVariant(1) << false;
    // Value and target are equal and empty, so both Eq and SubStr would match; only the unknown
    // rule number makes this false.
    QTest::newRow("CompareRule -1 never") << Leaf(-1, "") << QVariant("") << false;
    QTest::newRow("CompareRule text reads as Eq") << QVariantMap{{"CompareRule", "x"}, {"Value", 3}} << QVariant(3)
                                                  << true;
    // A string list is searched in its plain string conversion: no separator joins the elements.
    QTest::newRow("string list of one: its element") << Leaf(6, "in") << QVariant(QStringList{"inside"}) << true;
    // QVariant converts a string list to text only when it has exactly one element; with two the
    // text is empty, so just the empty search text is found in it.
    QTest::newRow("string list of two: no joined text") << Leaf(6, "in") << QVariant(QStringList{"in", "out"})
                                                        << false;
    QTest::newRow("string list of two: empty text") << Leaf(6, "") << QVariant(QStringList{"in", "out"}) << true;
    QTest::newRow("string list entry") << Leaf(7, "inout", "tags") << QVariant(kRow) << false;
}

void TestFilterRule::matched()
{
    QFETCH(QVariantMap, rule);
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    const FilterRuleUnitPtr unit = ParseFilterRule(rule);
    // Stops the row here, since the next line dereferences the unit.
    QVERIFY(unit);
    QCOMPARE(unit->Matched(value), expected);
}

// Each map lacks at least one key of either pair, so neither IsCombining nor IsComparing accepts
// it.
void TestFilterRule::noNode_data()
{
    QTest::addColumn<QVariantMap>("rule");
    QTest::newRow("empty map") << QVariantMap();
    QTest::newRow("Combining without Rules") << QVariantMap{{"Combining", 0}};
    QTest::newRow("Rules without Combining") << QVariantMap{{"Rules", QVariantList{}}};
    QTest::newRow("CompareRule without Value") << QVariantMap{{"CompareRule", 0}, {"RoleName", "a"}};
    QTest::newRow("Value without CompareRule") << QVariantMap{{"Value", 0}};
    // "Rule" is not a key the parser reads, so this map has a value and a role name but no
    // comparison.
    QTest::newRow("the other grammar's key") << QVariantMap{{"Rule", 0}, {"Value", 0}, {"RoleName", "a"}};
}

void TestFilterRule::noNode()
{
    QFETCH(QVariantMap, rule);
    QVERIFY(!ParseFilterRule(rule));
}

// Runs without a GUI application. The moc include below is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFilterRule)
#include "tst_kvfilterrule.moc"
