// The grouped view and the paged view: grouping, following the source, removals by identity,
// paging arithmetic, page changes and lifetime.
#include <QJSEngine>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include "GroupModelImp.h"
#include "ModelTestUtil.h"
#include "PagingModelImp.h"

namespace {
// Letters of ids and entries of values pair up by position: "abc" with red, blue, red gives a red,
// b blue and c red. The tests name rows by these letters, so ids must not repeat within one
// source.
KRVNTreeModel* MakeSource(const QString& ids, const QVariantList& values)
{
    KRVNTreeModel* source = MakeModel(0, {}, ValueRoles());
    source->AppendItemsList(MakeValueItems(ids, values));
    return source;
}

// The tester is a child of the view, so it lives exactly as long as the view does. In QtTest mode
// a breach of the item-model contract fails the running test, even where that test asserts nothing
// about notices.
GroupModelImp* GroupOf(QObject* view)
{
    auto* group = qobject_cast<GroupModelImp*>(view);
    if (group)
        new QAbstractItemModelTester(group, QAbstractItemModelTester::FailureReportingMode::QtTest, group);
    return group;
}

// The member model is read through the role, as QML would read it, and cast back from QObject*. A
// row without such a model gives null, which Groups prints as "?".
KRVNTreeModel* Members(const IKRVNTreeModel* view, int row)
{
    return qobject_cast<KRVNTreeModel*>(view->FindItemValue(row, int(KRVNTreeItem::ChildModelRole)).value<QObject*>());
}

// "text:members|text:members", the view's groups in row order.
QString Groups(const IKRVNTreeModel* view)
{
    QStringList groups;
    for (int r = 0; r < view->rowCount(); ++r) {
        const KRVNTreeModel* members = Members(view, r);
        groups << view->FindItemID(r) + ":" + (members ? Ids(members) : QString("?"));
    }
    return groups.join('|');
}

// The paged view's own notices beside the item-model ones.
void RecordPaging(Recorder& rec, PagingModelImp* view)
{
    // rec is also the context object, so both connections end when the recorder is destroyed and
    // the lambdas never write through a dangling reference.
    QObject::connect(view, &KRVNTreeModel::pageChanged, &rec, [&rec](int p) { rec.log << QString("page %1").arg(p); });
    QObject::connect(view, &KRVNTreeModel::totalPageChanged, &rec,
                     [&rec](int t) { rec.log << QString("totalPage %1").arg(t); });
}

// The paged view reads its rows from the source, so its count announcements come after the rows
// changed; the tester (warning mode) reports that, and each test lists what it expects.
PagingModelImp* PagedOf(QObject* view)
{
    // Warning mode keeps the late announcements from failing the test outright. They become log
    // messages instead, which the two Expect helpers below match one by one.
    auto* paged = qobject_cast<PagingModelImp*>(view);
    if (paged)
        new QAbstractItemModelTester(paged, QAbstractItemModelTester::FailureReportingMode::Warning, paged);
    return paged;
}

// A count announced after the rows changed: the tester finds the row count before the announcement
// already equal to the count after it.
void ExpectLateCountWarning()
{
    // One call covers one message. QtTest also fails a test whose ignored message never arrives,
    // so this asserts that the count announcement comes late and must be called only where the row
    // count really changes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("FAIL! Compared values are not the same"));
}

// dataChanged over "row 0" of a view that has no rows: its indexes are invalid.
void ExpectEmptyPageWarning()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("FAIL! topLeft.isValid\\(\\)"));
}
}  // namespace

// QtTest runs each private slot as a test; one ending in _data fills the table for its namesake,
// which then runs once per table row. The class holds no state: each test builds its own source
// and deletes the view before it, except where losing the source is the subject.
class TstKRVNGroup : public QObject
{
    Q_OBJECT
private slots:
    void grouping_data();
    void grouping();
    void updateGroupRole();
    void valueChangeMovesItem();
    void insertionJoinsGroup();
    void keepSortWithSource();
    void relayedNotices();
    void removalAfterInsertAbove();
    void removalAfterMove();
    void removeAllLeavesNoGroup();
    void itemsReplacedAtOnce();
    void groupSourceDeleted();
    void memberModelHandedToScript();

    void paging_data();
    void paging();
    void setPage();
    void pagingFollowsSource();
    void pagingLookups();
    void pagingSourceDeleted();
};

// The groups column uses the notation of Groups: "red:ac|blue:b" is a row red with members a and
// c, then a row blue with member b.
void TstKRVNGroup::grouping_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("groups");
    QTest::newRow("first appearance order") << QVariantList{"red", "blue", "red"} << "valueRole" << "red:ac|blue:b";
    // Items without a value for the role still belong somewhere: they all share the one group
    // whose id is empty, so no item drops out of the view.
    QTest::newRow("a role no item has") << QVariantList{"red", "blue", "red"} << "createTimeRole" << ":abc";
    QTest::newRow("unknown role name") << QVariantList{"red", "blue", "red"} << "noSuchRole" << ":abc";
    // Group keys are compared as text, so the number 5 and the text "5" land in the same group.
    QTest::newRow("5 and \"5\" share") << QVariantList{5, "5", 6} << "valueRole" << "5:ab|6:c";
    QTest::newRow("no value: the empty group") << QVariantList{QVariant(), "x", QVariant()} << "valueRole"
                                               << ":ac|x:b";
}

// Checks the groups for each table row, then that a group row answers nameRole with its own id and
// that members are shared, not copied.
void TstKRVNGroup::grouping()
{
    QFETCH(QVariantList, values);
    QFETCH(QString, role);
    QFETCH(QString, groups);
    KRVNTreeModel* source = MakeSource("abc", values);
    GroupModelImp* view = GroupOf(source->GetGroupModel(role));
    QCOMPARE(Groups(view), groups);
    for (int r = 0; r < view->rowCount(); ++r)
        QCOMPARE(view->FindItemValue(r, "nameRole").toString(), view->FindItemID(r));
    // Members are the source's own items.
    QCOMPARE(Members(view, 0)->FindItem(0), source->FindItem(0));
    // The view goes first, while its source still exists; the deferred deletes then run so that
    // nothing posted by the view is still pending when the source goes.
    delete view;
    RunDeferredDeletes();
    Delete(source);
}

// Only a real change of role regroups. Naming the current role again, by name or by number,
// succeeds without any notice.
void TstKRVNGroup::updateGroupRole()
{
    KRVNTreeModel* source = MakeSource("abc", {"red", "blue", "red"});
    GroupModelImp* view = GroupOf(source->GetGroupModel("valueRole", false));
    Recorder rec(view);
    QVERIFY(view->UpdateGroupRole("valueRole"));
    QVERIFY(view->UpdateGroupRole(int(ValueItem::ValueRole)));
    QVERIFY(rec.log.isEmpty());
    QVERIFY(view->UpdateGroupRole("idRole"));
    // Ids are unique, so grouping by them gives one group per item, in source order.
    QCOMPARE(Groups(view), QString("a:a|b:b|c:c"));
    QVERIFY(rec.log.contains("allItemRemoved"));
    // The plain source model has no grouping of its own and answers the same call with false.
    QVERIFY(!source->UpdateGroupRole(1));
    delete view;
    RunDeferredDeletes();
    Delete(source);
}

// With keep-sort off, a changed value moves just the one item, and its place in the new group
// depends on when it arrived, not on its source row.
void TstKRVNGroup::valueChangeMovesItem()
{
    KRVNTreeModel* source = MakeSource("abcd", {"red", "blue", "red", "blue"});
    GroupModelImp* view = GroupOf(source->GetGroupModel("valueRole"));
    QCOMPARE(Groups(view), QString("red:ac|blue:bd"));
    source->FindItem("a", false)->setData(ValueItem::ValueRole, "blue");
    // a is row 0 in the source, yet it joins blue behind b and d because it came last.
    // keepSortWithSource shows the other outcome.
    QCOMPARE(Groups(view), QString("red:c|blue:bda"));
    // A new value makes a new group at the end; an emptied group goes, with its member model.
    QPointer<KRVNTreeModel> red = Members(view, 0);
    // c was the last member of red, so red disappears while green is appended as a new row. That
    // moves blue from row 1 to row 0.
    source->FindItem("c", false)->setData(ValueItem::ValueRole, "green");
    QCOMPARE(Groups(view), QString("blue:bda|green:c"));
    // The emptied group's member model is checked only after the deferred deletes, since it may
    // outlive the removal of its row until then.
    RunDeferredDeletes();
    QVERIFY(!red);
    delete view;
    RunDeferredDeletes();
    Delete(source);
}

// New items are filed by value, wherever they enter the source. After both calls the source reads
// x y a b c, but x stands behind b in blue, and white is the last group though y is in source row
// 1.
void TstKRVNGroup::insertionJoinsGroup()
{
    KRVNTreeModel* source = MakeSource("abc", {"red", "blue", "red"});
    GroupModelImp* view = GroupOf(source->GetGroupModel("valueRole"));
    source->PrependItem(new ValueItem("x", "blue"));
    source->InsertItem(1, new ValueItem("y", "white"));
    QCOMPARE(Groups(view), QString("red:ac|blue:bx|white:y"));
    delete view;
    RunDeferredDeletes();
    Delete(source);
}

// With keep-sort on, the view is regrouped from the source's row order after each change, so both
// the groups and their members follow that order.
void TstKRVNGroup::keepSortWithSource()
{
    KRVNTreeModel* source = MakeSource("abcd", {"red", "blue", "red", "blue"});
    GroupModelImp* view = GroupOf(source->GetGroupModel("valueRole", true));
    source->FindItem("a", false)->setData(ValueItem::ValueRole, "blue");
    // Rebuilt in source order: blue first (a), members in source order.
    QCOMPARE(Groups(view), QString("blue:abd|red:c"));
    // x is red and now the first source row, so red becomes the first group again, with x ahead of
    // c.
    source->PrependItem(new ValueItem("x", "red"));
    QCOMPARE(Groups(view), QString("red:xc|blue:abd"));
    delete view;
    RunDeferredDeletes();
    Delete(source);
}

// Changes to the source's row order reach the grouped view as one whole-view notice, while the
// groups themselves stay as they are.
void TstKRVNGroup::relayedNotices()
{
    KRVNTreeModel* source = MakeSource("abc", {"red", "blue", "red"});
    GroupModelImp* view = GroupOf(source->GetGroupModel("valueRole"));
    Recorder rec(view);
    source->MoveRow(0, 2);
    QCOMPARE(rec.log, QStringList{"reset"});
    rec.log.clear();
    // The comparator file need not exist: a QML sort still reorders the source and announces a
    // layout change, and that announcement is all this step needs.
    source->SortByRoleByQMLFunction("idRole", true, "qrc:/none.qml", "compare");
    QVERIFY(rec.log.contains("layout"));
    // Groups keep their members; a record is per item, so the moved rows change nothing.
    QCOMPARE(Groups(view), QString("red:ac|blue:b"));
    delete view;
    RunDeferredDeletes();
    Delete(source);
}

// Prepending x moves c from source row 2 to row 3. The view must find the removed item by
// identity, because a row number remembered from before the insertion would now point at b.
void TstKRVNGroup::removalAfterInsertAbove()
{
    KRVNTreeModel* source = MakeSource("abc", {"red", "blue", "red"});
    GroupModelImp* view = GroupOf(source->GetGroupModel("valueRole"));
    source->PrependItem(new ValueItem("x", "blue"));
    QPointer<KRVNTreeItem> c = source->FindItem("c", false);
    QVERIFY(source->RemoveOne("c"));
    QCOMPARE(Groups(view), QString("red:a|blue:bx"));
    RunDeferredDeletes();
    // c was owned by the source, so removing it there also ends its life; the member model of red
    // must have let go of it by then.
    QVERIFY(!c);
    // Every member is alive and in the source.
    for (int r = 0; r < view->rowCount(); ++r) {
        for (KRVNTreeItem* item : Members(view, r)->GetModelItemList())
            QCOMPARE(source->FindItem(item->GetID(), false), item);
    }
    delete view;
    RunDeferredDeletes();
    Delete(source);
}

// The same rule after a move: source row 1 held b at first and holds c now, so a view going by the
// old rows would take b out of blue.
void TstKRVNGroup::removalAfterMove()
{
    KRVNTreeModel* source = MakeSource("abcd", {"red", "blue", "red", "green"});
    GroupModelImp* view = GroupOf(source->GetGroupModel("valueRole"));
    source->MoveRow(0, 2);  // b c a d
    QPointer<KRVNTreeItem> c = source->FindItem(1);
    QCOMPARE(c->GetID(), QString("c"));
    QVERIFY(source->Remove(1, 1));
    QCOMPARE(Groups(view), QString("red:a|blue:b|green:d"));
    RunDeferredDeletes();
    QVERIFY(!c);
    // Removal by id list takes the same path. d was alone in green, so the whole group goes with
    // it.
    QVERIFY(source->Remove(QStringList{"d"}));
    QCOMPARE(Groups(view), QString("red:a|blue:b"));
    delete view;
    RunDeferredDeletes();
    Delete(source);
}

// The pointers are taken beforehand because afterwards no row is left to reach them through. Both
// member models and the items must be gone once the deferred deletes have run.
void TstKRVNGroup::removeAllLeavesNoGroup()
{
    KRVNTreeModel* source = MakeSource("abc", {"red", "blue", "red"});
    GroupModelImp* view = GroupOf(source->GetGroupModel("valueRole"));
    QPointer<KRVNTreeModel> red = Members(view, 0), blue = Members(view, 1);
    QPointer<KRVNTreeItem> a = source->FindItem(0);
    source->RemoveAll();
    QCOMPARE(view->rowCount(), 0);
    RunDeferredDeletes();
    QVERIFY(!red && !blue && !a);
    delete view;
    RunDeferredDeletes();
    Delete(source);
}

void TstKRVNGroup::itemsReplacedAtOnce()
{
    // A source that replaces its items at once (deleting the old ones before the views hear of
    // it by row) leaves no deleted item in a member model.
    KRVNTreeModel* source = MakeSource("abc", {"red", "blue", "red"});
    GroupModelImp* view = GroupOf(source->GetGroupModel("valueRole"));
    QVERIFY(source->ReplaceItemsListEx(MakeValueItems("xy", {"red", "white"})));
    for (int r = 0; r < view->rowCount(); ++r) {
        // A leftover a, b or c would not be found in the source under its id, so the comparison
        // fails for any member the view failed to drop.
        for (KRVNTreeItem* item : Members(view, r)->GetModelItemList())
            QCOMPARE(source->FindItem(item->GetID(), false), item);
    }
    QVERIFY(Groups(view).contains("white:y"));
    delete view;
    RunDeferredDeletes();
    Delete(source);
}

// The view outlives its source: it empties itself, its member models go, and later calls must cope
// with having no source.
void TstKRVNGroup::groupSourceDeleted()
{
    KRVNTreeModel* source = MakeSource("abc", {"red", "blue", "red"});
    QPointer<GroupModelImp> view = GroupOf(source->GetGroupModel("valueRole"));
    QPointer<KRVNTreeModel> red = Members(view, 0);
    Delete(source);
    QVERIFY(view);
    QCOMPARE(view->rowCount(), 0);
    QVERIFY(!red);
    // Both overloads report false, since without a source there is nothing to regroup.
    QVERIFY(!view->UpdateGroupRole(int(KRVNTreeItem::IdRole)));
    QVERIFY(!view->UpdateGroupRole("idRole"));
    // The handlers are called directly because a deleted source can no longer emit the signals
    // behind them. They must not reach for rows 0 to 3 of a source that is gone; index(0) of the
    // empty view is invalid as well.
    view->SourceModelItemAddedHandler({}, 0, 3);
    view->SourceModelDataChangedHandler(view->index(0), view->index(0));
    QCOMPARE(view->rowCount(), 0);
    delete view;
}

// A member model a script reads (as QML reads childModelRole through FindItemValue) stays the
// group's: the script's collector does not delete it while its group row holds it.
void TstKRVNGroup::memberModelHandedToScript()
{
    KRVNTreeModel* source = MakeSource("abc", {"red", "blue", "red"});
    GroupModelImp* view = GroupOf(source->GetGroupModel("valueRole"));
    QPointer<KRVNTreeModel> red = Members(view, 0);
    // This parent is what protects the model: a QML engine collects a wrapped QObject only if it
    // has no parent, so a member model without one could be deleted by the script.
    QCOMPARE(red->parent(), view);
    {
        QJSEngine engine;
        engine.globalObject().setProperty("members", engine.newQObject(red));
        // Removing the property drops the last script reference, which makes the wrapper
        // collectable; without this the collection would prove nothing.
        engine.globalObject().deleteProperty("members");
        engine.collectGarbage();
        RunDeferredDeletes();
        QVERIFY(red);
        QCOMPARE(red->rowCount(), 2);
    }
    // Destroying the engine releases all of its wrappers, a second moment at which the model could
    // be deleted. Only deleting the view may end it.
    RunDeferredDeletes();
    QVERIFY(red);
    delete view;
    RunDeferredDeletes();
    QVERIFY(!red);
    Delete(source);
}

// ---- paging --------------------------------------------------------------------------------------

void TstKRVNGroup::paging_data()
{
    // pageRows lists the expected row count of each page in turn: 25 rows at 10 per page make 3
    // pages of 10, 10 and 5.
    QTest::addColumn<int>("rows");
    QTest::addColumn<uint>("perPage");
    QTest::addColumn<int>("totalPage");
    QTest::addColumn<QList<int>>("pageRows");
    QTest::newRow("25 at 10") << 25 << 10u << 3 << QList<int>{10, 10, 5};
    QTest::newRow("20 at 10") << 20 << 10u << 2 << QList<int>{10, 10};
    // An empty source has no pages, yet the view still stands on page 0 with no rows, hence the
    // single 0 in pageRows.
    QTest::newRow("empty") << 0 << 10u << 0 << QList<int>{0};
    QTest::newRow("0 per page: one page") << 7 << 0u << 1 << QList<int>{7};
    QTest::newRow("0 per page, empty") << 0 << 0u << 0 << QList<int>{0};
}

void TstKRVNGroup::paging()
{
    QFETCH(int, rows);
    QFETCH(uint, perPage);
    QFETCH(int, totalPage);
    QFETCH(QList<int>, pageRows);
    KRVNTreeModel* source = MakeModel();
    QList<KRVNTreeItem*> items;
    for (int i = 0; i < rows; ++i)
        items << new KRVNTreeItem(QString::number(i));
    source->AppendItemsList(items);
    PagingModelImp* view = PagedOf(source->GetPagingModel(perPage));
    QCOMPARE(view->totalPage(), totalPage);
    // 0 per page means no limit and is stored as the largest 32-bit unsigned number, so 7 rows fit
    // on one page.
    QCOMPARE(view->NumPerPage(), perPage == 0 ? 4294967295u : perPage);
    for (int p = 0; p < pageRows.size(); ++p) {
        if (p > 0) {
            // Going from 10 rows to 10 announces no new count, so no warning may be expected
            // there; going from 10 to 5 does.
            if (pageRows.at(p) != view->rowCount())
                ExpectLateCountWarning();
            view->setPage(p);
        }
        QCOMPARE(view->page(), p);
        QCOMPARE(view->rowCount(), pageRows.at(p));
        QCOMPARE(view->property("count").toInt(), pageRows.at(p));
        if (pageRows.at(p) > 0) {
            // Ids equal source rows, so page 2 at 10 per page must start with "20" and, with 5
            // rows, end with "24". With 0 per page only page 0 exists and the product is 0.
            QCOMPARE(view->FindItemID(0), QString::number(p * int(perPage)));
            QCOMPARE(view->data(view->index(pageRows.at(p) - 1), KRVNTreeItem::IdRole).toString(),
                     QString::number(p * int(perPage) + pageRows.at(p) - 1));
        }
    }
    delete view;
    Delete(source);
}

void TstKRVNGroup::setPage()
{
    KRVNTreeModel* source = MakeModel();
    QList<KRVNTreeItem*> items;
    for (int i = 0; i < 25; ++i)
        items << new KRVNTreeItem(QString::number(i));
    source->AppendItemsList(items);
    PagingModelImp* view = PagedOf(source->GetPagingModel(10));
    view->setPage(1);
    Recorder rec(view);
    RecordPaging(rec, view);
    // With 25 rows the valid pages are 0 to 2. The current page, a negative one and one past the
    // end are all ignored silently.
    view->setPage(1);
    view->setPage(-1);
    view->setPage(3);
    QVERIFY(rec.log.isEmpty());
    ExpectLateCountWarning();
    view->setPage(2);
    // The order matters to listeners: the page number is announced first, then the 5 rows both
    // pages have, then the loss of rows 5 to 9, and the count last.
    QCOMPARE(rec.log, (QStringList{"page 2", "dataChanged 0 4", "aboutRemove 5 9", "removed 5 9", "rowCountChanged"}));
    rec.log.clear();
    ExpectLateCountWarning();
    view->setProperty("page", 1);
    // Going back grows the page from 5 to 10 rows; here the data notice already spans all ten,
    // ahead of the insertion of rows 5 to 9.
    QCOMPARE(rec.log, (QStringList{"page 1", "dataChanged 0 9", "aboutInsert 5 9", "inserted 5 9", "rowCountChanged"}));
    // totalPage is read-only from QML.
    QVERIFY(!view->setProperty("totalPage", 7));
    QCOMPARE(view->totalPage(), 3);
    delete view;
    Delete(source);
}

void TstKRVNGroup::pagingFollowsSource()
{
    KRVNTreeModel* source = MakeModel(0, {}, ValueRoles());
    QList<KRVNTreeItem*> items;
    for (int i = 0; i < 25; ++i)
        items << new ValueItem(QString::number(i), i);
    source->AppendItemsList(items);
    PagingModelImp* view = PagedOf(source->GetPagingModel(10));
    view->setPage(1);
    Recorder rec(view);
    RecordPaging(rec, view);

    // Data changes: another page, nothing; this page, one notice over its changed rows.
    source->FindItem(3)->setData(ValueItem::ValueRole, 100);
    QVERIFY(rec.log.isEmpty());
    // The range is clipped to the page and shifted: page 1 shows source rows 10 to 19, so 8 to 13
    // becomes 10 to 13, which is view rows 0 to 3.
    emit source->dataChanged(source->index(8), source->index(13), {});
    QCOMPARE(rec.log, QStringList{"dataChanged 0 3"});

    // An insertion on an earlier page shifts this page; one on a later page does not.
    rec.log.clear();
    // Every row of page 1 now shows the item one place earlier in the source, so the whole page is
    // refreshed while its count stays 10.
    source->InsertItem(2, new ValueItem("x", 1));
    QCOMPARE(rec.log, QStringList{"dataChanged 0 9"});
    rec.log.clear();
    source->AppendItem(new ValueItem("y", 1));
    QVERIFY(rec.log.isEmpty());
    // 27 rows: a fourth page appears only now? No: 27 rows are still 3 pages.
    QCOMPARE(view->totalPage(), 3);
    // The source grows from 27 to 31 rows. The fourth page starts with the 31st, so the total is
    // announced once and not for each append.
    for (int i = 0; i < 4; ++i)
        source->AppendItem(new ValueItem(QString("z%1").arg(i), 1));
    QCOMPARE(rec.log, QStringList{"totalPage 4"});

    // Removing rows until page 1 no longer exists moves the view to the new last page.
    rec.log.clear();
    ExpectLateCountWarning();
    // The arguments are the first and last row, both included: 22 of 31 rows go and 9 stay. That
    // is one page, so the view falls back from page 1 to page 0 and shrinks from 10 rows to 9.
    QVERIFY(source->Remove(0, 21));
    QCOMPARE(view->page(), 0);
    QCOMPARE(view->totalPage(), 1);
    QCOMPARE(view->rowCount(), 9);
    QCOMPARE(rec.log, (QStringList{"totalPage 1", "page 0", "dataChanged 0 8", "aboutRemove 9 9", "removed 9 9",
                                   "rowCountChanged", "dataChanged 0 8"}));
    delete view;
    Delete(source);
}

// Lookups by row count within the shown page, while lookups by id search the whole source. Page 2
// shows items 20 to 24.
void TstKRVNGroup::pagingLookups()
{
    KRVNTreeModel* source = MakeModel();
    QList<KRVNTreeItem*> items;
    for (int i = 0; i < 25; ++i)
        items << new KRVNTreeItem(QString::number(i), QString("n%1").arg(i));
    source->AppendItemsList(items);
    PagingModelImp* view = PagedOf(source->GetPagingModel(10));
    ExpectLateCountWarning();
    view->setPage(2);
    QCOMPARE(view->FindItemRow("23"), 3);
    QCOMPARE(view->FindItemRow("7"), 7);  // the row within its own page
    QCOMPARE(view->FindItemRow("none"), -1);
    QCOMPARE(view->get(1).value("nameRole").toString(), QString("n21"));
    QCOMPARE(view->FindItemValue(0, "idRole").toString(), QString("20"));
    // Item 5 is on page 0, but its value is found from page 2 because the id is looked up in the
    // source.
    QCOMPARE(view->FindItemValue(QString("5"), QString("nameRole")).toString(), QString("n5"));
    QCOMPARE(view->FindItem(0), source->FindItem(20));
    QCOMPARE(view->FindItemID(4), QString("24"));
    // The last page has rows 0 to 4. Row 5 gives an empty id and invalid data, though it would be
    // a normal row on a full page.
    QCOMPARE(view->FindItemID(5), QString(""));
    QVERIFY(!view->data(view->index(5), KRVNTreeItem::IdRole).isValid());
    delete view;
    Delete(source);
}

void TstKRVNGroup::pagingSourceDeleted()
{
    KRVNTreeModel* source = MakeModel();
    source->AppendItemsList(MakeItems("abcde"));
    QPointer<PagingModelImp> view = PagedOf(source->GetPagingModel(2));
    // Losing the source drops the page from 2 rows to none. The view sends a data notice over rows
    // that no longer exist as well as a late count, so both warnings are expected.
    ExpectEmptyPageWarning();
    ExpectLateCountWarning();
    Delete(source);
    QVERIFY(view);
    QCOMPARE(view->rowCount(), 0);
    QCOMPARE(view->CalcTotalPage(), 0);
    // Without a source each kind of lookup gives its own "not found" answer: null, -1 or an
    // invalid value.
    QVERIFY(!view->FindItem(0));
    QCOMPARE(view->FindItemRow("a"), -1);
    QVERIFY(!view->FindItemValue(QString("a"), QString("idRole")).isValid());
    delete view;
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstKRVNGroup)
#include "tst_krvngroup.moc"
