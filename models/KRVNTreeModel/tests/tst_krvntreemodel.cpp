/*
 * Checks a list model of items, each of which may hold a child model, against the exact
 * notifications, row order and object lifetimes it must produce. A static table pairs starting
 * rows and one action with the expected log and the rows left, and a single test method replays
 * each entry on a fresh model. The other tests build their own models and items for what a table
 * can't express: ownership, sharing between models, lookups by id and the item's own signals.
 * Removed items may be deleted through the event loop, so these tests run the pending deletes
 * before asking a QPointer whether an item is gone.
 */
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

#include "ModelTestUtil.h"

namespace {
// One scenario of signalSequence(). The starting rows are added before the recorder is attached,
// so the expected log covers the action alone.
struct SignalCase
{
    const char* name;
    int flags;
    QString initial;  // ids of the rows before the action, one letter each
    // Runs on a model that already holds the initial rows. A failed QVERIFY in here returns from
    // the lambda only, so signalSequence() still goes on to compare the log and the rows.
    std::function<void(KRVNTreeModel*)> action;
    // The complete log in order, with inclusive row ranges; one entry too many fails just like a
    // missing one. When ReplaceItemsListEx goes from five rows to three, rows 3 and 4 are removed
    // first and the reused rows are then reported as "dataChanged 0 2".
    QStringList expected;
    // Ids of the rows after the action. The length also serves as the expected row count, so ids
    // must stay one letter long here.
    QString rowsAfter;
};

// The table is built on the first call and lives until the process ends, so the positions handed
// out by signalSequence_data() stay valid in signalSequence(). Actions create their items when
// they run, not when the table is built, because a model may delete what it is given.
const QList<SignalCase>& SignalCases()
{
    // Kept as an int so that it can be combined with a second flag in the table's int column.
    const int dup = IKRVNTreeModel::HandleDuplicatedItems;
    static const QList<SignalCase> cases = {
        {"append list", 0, "", [](KRVNTreeModel* m) { QVERIFY(m->AppendItemsList(MakeItems("abc"))); },
         {"aboutInsert 0 2", "inserted 0 2", "rowCountChanged"}, "abc"},
        {"prepend list", 0, "abc", [](KRVNTreeModel* m) { QVERIFY(m->PrependItemsList(MakeItems("de"))); },
         {"aboutInsert 0 1", "inserted 0 1", "rowCountChanged"}, "deabc"},
        {"prepend list with nulls", 0, "a",
         [](KRVNTreeModel* m) {
             // Nulls are skipped and take up no row: four entries hold two items, so the range is
             // 0 to 1, and d and e keep their order in front of a.
             QVERIFY(m->PrependItemsList({nullptr, new KRVNTreeItem("d", "D"), nullptr, new KRVNTreeItem("e", "E")}));
         },
         {"aboutInsert 0 1", "inserted 0 1", "rowCountChanged"}, "dea"},
        {"append single", 0, "ab", [](KRVNTreeModel* m) { QVERIFY(m->AppendItem(new KRVNTreeItem("c", "C"))); },
         {"aboutInsert 2 2", "inserted 2 2", "rowCountChanged"}, "abc"},
        {"prepend single", 0, "ab", [](KRVNTreeModel* m) { QVERIFY(m->PrependItem(new KRVNTreeItem("c", "C"))); },
         {"aboutInsert 0 0", "inserted 0 0", "rowCountChanged"}, "cab"},
        {"insert in the middle", 0, "ab", [](KRVNTreeModel* m) { QVERIFY(m->InsertItem(1, new KRVNTreeItem("x"))); },
         {"aboutInsert 1 1", "inserted 1 1", "rowCountChanged"}, "axb"},
        // The merge changes the name (the item's own change notice), then the row is announced.
        {"duplicate append", dup, "ab", [](KRVNTreeModel* m) { QVERIFY(m->AppendItem(new KRVNTreeItem("b", "B2"))); },
         {"dataChanged 1 1", "dataChanged 1 1", "rowCountChanged"}, "ab"},
        {"duplicate prepend", dup, "ab",
         [](KRVNTreeModel* m) { QVERIFY(m->PrependItem(new KRVNTreeItem("b", "B2"))); },
         {"dataChanged 1 1", "dataChanged 1 1"}, "ab"},
        {"duplicate insert refused", dup, "ab",
         [](KRVNTreeModel* m) {
             // A refused item stays with the caller. It lives on the stack, so a model that
             // deleted it or kept a pointer to it would break here.
             KRVNTreeItem dupItem("a");
             QVERIFY(!m->InsertItem(0, &dupItem));
         },
         {}, "ab"},
        // A model that shares its items merges a duplicate but never deletes it: another model may
        // still list it.
        {"duplicate append, items shared", dup | int(IKRVNTreeModel::ItemsNotOwned), "ab",
         [](KRVNTreeModel* m) {
             // The three calls log less each time. The append changes the name to B2, announces
             // row 1 and reports the count; the prepend finds the name already equal and only
             // announces the row; the list has nothing to change and logs nothing.
             QPointer<KRVNTreeItem> incoming = new KRVNTreeItem("b", "B2");
             QVERIFY(m->AppendItem(incoming));
             QVERIFY(m->PrependItem(incoming));
             QVERIFY(m->AppendItemsList({incoming}));
             // A deleteLater() would otherwise stay pending and the next check would pass too
             // early. Deferred deletes are run here because they are asked for by type.
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             QVERIFY(incoming);
             // Row 1 and the id lookup must both still lead to the item that was there first, not
             // to the one handed in.
             QCOMPARE(m->FindItem(1), m->FindItem("b", false));
             QVERIFY(m->FindItem(1) != incoming);
             // The model neither listed nor took over this item, so the test has to free it.
             delete incoming;
         },
         {"dataChanged 1 1", "dataChanged 1 1", "rowCountChanged", "dataChanged 1 1"}, "ab"},
        {"list that only merges", dup, "ab",
         [](KRVNTreeModel* m) { QVERIFY(m->AppendItemsList({new KRVNTreeItem("a", "A"), new KRVNTreeItem("b", "B")})); },
         {}, "ab"},
        {"list with a duplicate inside", dup, "a",
         [](KRVNTreeModel* m) {
             // The first b is new and waits for row 1, a merges into row 0, the second b merges
             // into the waiting b, and c gets row 2. The two new rows are therefore announced
             // together as 1 to 2, after the change of row 0.
             QVERIFY(m->AppendItemsList({new KRVNTreeItem("b", "B"), new KRVNTreeItem("a", "A2"),
                                         new KRVNTreeItem("b", "B2"), new KRVNTreeItem("c", "C")}));
             // The later duplicate wins, even though the b it merges into came from the same list.
             QCOMPARE(m->FindItemValue(QString("b"), QString("nameRole")).toString(), QString("B2"));
         },
         {"dataChanged 0 0", "aboutInsert 1 2", "inserted 1 2", "rowCountChanged"}, "abc"},
        {"remove ids", 0, "abc",
         [](KRVNTreeModel* m) { QVERIFY(m->Remove(QStringList{"a", "missing", "b"})); },
         {"aboutRemove 0 0", "removed 0 0", "aboutRemove 0 0", "removed 0 0", "itemsRemoved a,b", "rowCountChanged"},
         "c"},
        {"remove missing ids only", 0, "abc", [](KRVNTreeModel* m) { QVERIFY(m->Remove(QStringList{"x"})); },
         {"rowCountChanged"}, "abc"},
        {"remove one", 0, "abc", [](KRVNTreeModel* m) { QVERIFY(m->RemoveOne("b")); },
         {"aboutRemove 1 1", "removed 1 1", "itemsRemoved b", "rowCountChanged"}, "ac"},
        {"remove one missing", 0, "abc", [](KRVNTreeModel* m) { QVERIFY(!m->RemoveOne("x")); }, {}, "abc"},
        {"remove row range", 0, "abcd", [](KRVNTreeModel* m) { QVERIFY(m->Remove(1, 2)); },
         {"aboutRemove 1 2", "removed 1 2", "itemsRemoved b,c", "rowCountChanged"}, "ad"},
        {"remove all", 0, "ab", [](KRVNTreeModel* m) { m->RemoveAll(); },
         {"aboutRemove 0 1", "removed 0 1", "allItemRemoved", "rowCountChanged"}, ""},
        {"remove all on empty", 0, "", [](KRVNTreeModel* m) { m->clear(); }, {}, ""},
        {"move row", 0, "abc", [](KRVNTreeModel* m) { m->MoveRow(0, 2); }, {"aboutReset", "reset"}, "bca"},
        {"move row back", 0, "abc", [](KRVNTreeModel* m) { m->MoveRow(2, 0); }, {"aboutReset", "reset"}, "cab"},
        {"replace list", 0, "ab", [](KRVNTreeModel* m) { QVERIFY(m->ReplaceItemsList(MakeItems("c"))); },
         {"aboutRemove 0 1", "removed 0 1", "allItemRemoved", "rowCountChanged", "aboutInsert 0 0", "inserted 0 0",
          "rowCountChanged"},
         "c"},
        {"replace ex shrinking", 0, "abcde", [](KRVNTreeModel* m) { QVERIFY(m->ReplaceItemsListEx(MakeItems("xyz"))); },
         {"aboutRemove 3 4", "removed 3 4", "rowCountChanged", "dataChanged 0 2"}, "xyz"},
        {"replace ex same size", 0, "abc", [](KRVNTreeModel* m) { QVERIFY(m->ReplaceItemsListEx(MakeItems("xyz"))); },
         {"dataChanged 0 2"}, "xyz"},
        {"replace ex growing", 0, "a", [](KRVNTreeModel* m) { QVERIFY(m->ReplaceItemsListEx(MakeItems("xyz"))); },
         {"aboutInsert 1 2", "inserted 1 2", "rowCountChanged", "dataChanged 0 2"}, "xyz"},
        {"replace ex to empty", 0, "ab", [](KRVNTreeModel* m) { QVERIFY(m->ReplaceItemsListEx({})); },
         {"aboutRemove 0 1", "removed 0 1", "rowCountChanged"}, ""},
        // Keep-sorting re-sorts after every adding operation, before the final rowCountChanged.
        {"sort by rules", 0, "abc",
         [](KRVNTreeModel* m) { m->SortByRules({QVariantMap{{"RoleName", "idRole"}, {"Ascending", false}}}); },
         {"dataChanged 0 2"}, "cba"},
        {"keep sorting on append", 0, "abc",
         [](KRVNTreeModel* m) {
             // The first sort turns abc into cba and logs "dataChanged 0 2". The new d then goes
             // in at row 3, and the kept rule sorts again over rows 0 to 3, which gives dcba.
             m->SortByRules({QVariantMap{{"RoleName", "idRole"}, {"Ascending", false}}}, IKRVNTreeModel::KeepSorting);
             QVERIFY(m->AppendItem(new KRVNTreeItem("d", "D")));
         },
         {"dataChanged 0 2", "aboutInsert 3 3", "inserted 3 3", "dataChanged 0 3", "rowCountChanged"}, "dcba"},
        {"rules without a value keep nothing but reverse", 0, "abc",
         [](KRVNTreeModel* m) { m->SortByRules({QVariantMap{{"RoleName", "noSuchRole"}, {"Ascending", true}}}); },
         {"dataChanged 0 2"}, "cba"},
        {"item setter", 0, "ab", [](KRVNTreeModel* m) { m->FindItem(1)->SetName("new"); }, {"dataChanged 1 1"}, "ab"},
        {"item setter, same value", 0, "ab", [](KRVNTreeModel* m) { m->FindItem(1)->SetName("B"); }, {}, "ab"},
        // Rows outside the list are refused without a notification.
        {"move from a negative row", 0, "abc", [](KRVNTreeModel* m) { m->MoveRow(-1, 0); }, {}, "abc"},
        {"move beyond the end", 0, "abc", [](KRVNTreeModel* m) { m->MoveRow(0, 3); }, {}, "abc"},
        {"remove reversed range", 0, "abc", [](KRVNTreeModel* m) { QVERIFY(!m->Remove(2, 1)); }, {}, "abc"},
        {"remove negative range", 0, "abc", [](KRVNTreeModel* m) { QVERIFY(!m->Remove(-1, 0)); }, {}, "abc"},
        {"remove past the end", 0, "abc", [](KRVNTreeModel* m) { QVERIFY(!m->Remove(1, 3)); }, {}, "abc"},
        {"remove from empty", 0, "", [](KRVNTreeModel* m) { QVERIFY(!m->Remove(0, 0)); }, {}, ""},
        {"insert past the end", 0, "abc",
         [](KRVNTreeModel* m) {
             // One stack item serves both calls, since a refused insert leaves it with the caller.
             // With three rows, position 4 lies beyond even the place after the last row.
             KRVNTreeItem item("x");
             QVERIFY(!m->InsertItem(4, &item));
             QVERIFY(!m->InsertItem(-1, &item));
         },
         {}, "abc"},
        {"null items", 0, "a",
         [](KRVNTreeModel* m) {
             // A single null is refused with false, while a list without a real item counts as
             // success with nothing to do. Neither may notify.
             QVERIFY(!m->AppendItem(nullptr));
             QVERIFY(!m->PrependItem(nullptr));
             QVERIFY(!m->InsertItem(0, nullptr));
             QVERIFY(m->AppendItemsList({nullptr}));
             QVERIFY(m->AppendItemsList({}));
         },
         {}, "a"},
    };
    return cases;
}
}  // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot whose name ends
// in _data fills the rows for the slot of the same name, and initTestCase() runs before the
// others. New tests must therefore be declared as private slots to run at all.
class TstKRVNTreeModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void signalSequence_data();
    void signalSequence();
    void destroyingEmitsRemoval();
    void ownership_data();
    void ownership();
    void childModelsReleased();
    void duplicateOfItself();
    void duplicateHandlerCalled();
    void replaceKeepsGivenItems();
    void staleIndexEntryDropped_data();
    void staleIndexEntryDropped();
    void removedItemsFoundDuringNotice();
    void twoRowsSameIdWithoutMerging();
    void readers();
    void factory();
    void itemBasics();
    void childModelConnectedOnce();
    void itemsOutliveSharingModel();
    void derivedItemChanges();
    void plainItemChangesNotifyOnceOnTheirRow();
};

// Has to run before anything else creates a model, because the first half expects the import to
// fail. Creating models in a static object or an earlier step would break it.
void TstKRVNTreeModel::initTestCase()
{
    // The QML module appears with the first model of the process, not when the library loads.
    QQmlEngine engine;
    // The source reads an enum value as well as importing the module, so a module that registers
    // without its enums fails too.
    const QByteArray source = "import QtQml 2.15\nimport com.korvane.ikorvtreemodel 1.0\n"
                              "QtObject { property int keep: IKRVNTreeModel.KeepSorting }\n";
    QQmlComponent before(&engine);
    before.setData(source, QUrl());
    QVERIFY(before.isError());
    // The model is deleted at once; the registration it caused must outlast it.
    delete MakeModel();
    QQmlComponent after(&engine);
    after.setData(source, QUrl());
    // The caller owns what create() returns. The pointer is declared after the engine, so the
    // object is destroyed before the engine it came from.
    QScopedPointer<QObject> object(after.create());
    QVERIFY2(object, qPrintable(after.errorString()));
    QCOMPARE(object->property("keep").toInt(), 1);
}

void TstKRVNTreeModel::signalSequence_data()
{
    // Only the position in the table travels through the data row, so SignalCase needs no
    // registration as a Qt meta type.
    QTest::addColumn<int>("index");
    for (int i = 0; i < SignalCases().size(); ++i)
        QTest::newRow(SignalCases().at(i).name) << i;
}

void TstKRVNTreeModel::signalSequence()
{
    QFETCH(int, index);
    const SignalCase& c = SignalCases().at(index);
    KRVNTreeModel* model = MakeModel(c.flags);
    // Must come before the recorder, or the setup's own insert notices would end up in the log. An
    // empty starting string still has to be accepted as a successful append.
    QVERIFY(model->AppendItemsList(MakeItems(c.initial)));
    Recorder rec(model);
    c.action(model);
    QCOMPARE(rec.log, c.expected);
    QCOMPARE(Ids(model), c.rowsAfter);
    QCOMPARE(model->count(), c.rowsAfter.size());
    // DeleteKRVNTreeModel() takes the address of an interface pointer, and C++ does not convert a
    // KRVNTreeModel** to that, hence the extra variable.
    IKRVNTreeModel* m = model;
    QVERIFY(DeleteKRVNTreeModel(&m));
    // Flushes what this case left pending so that it can't be deleted in the middle of the next
    // one.
    RunDeferredDeletes();
}

// Deleting a filled model must announce the loss of its rows just as RemoveAll() does, while
// listeners are still connected. The recorder outlives the model, so its log can be read
// afterwards.
void TstKRVNTreeModel::destroyingEmitsRemoval()
{
    KRVNTreeModel* model = MakeModel();
    model->AppendItemsList(MakeItems("abc"));
    Recorder rec(model);
    IKRVNTreeModel* m = model;
    QVERIFY(DeleteKRVNTreeModel(&m));
    // The factory's counterpart also clears the caller's pointer, which factory() relies on for
    // its second delete.
    QCOMPARE(m, nullptr);
    QCOMPARE(rec.log, (QStringList{"aboutRemove 0 2", "removed 0 2", "allItemRemoved", "rowCountChanged"}));
    RunDeferredDeletes();
}

void TstKRVNTreeModel::ownership_data()
{
    // The numbers select a branch of the switch in ownership(); 4 has no branch of its own and
    // leaves the rows to the model's destruction.
    QTest::addColumn<int>("how");
    QTest::newRow("RemoveAll") << 0;
    QTest::newRow("RemoveOne") << 1;
    QTest::newRow("Remove ids") << 2;
    QTest::newRow("Remove rows") << 3;
    QTest::newRow("model deleted") << 4;
}

// Each way of losing items is tried twice: a model with flags 0 must delete them, one with
// ItemsNotOwned must leave them alone.
void TstKRVNTreeModel::ownership()
{
    QFETCH(int, how);
    for (int flags : {0, int(IKRVNTreeModel::ItemsNotOwned)}) {
        KRVNTreeModel* model = MakeModel(flags);
        QList<KRVNTreeItem*> items = MakeItems("ab");
        // A QPointer turns null when its object is deleted, so the items can be asked about after
        // they are gone.
        QPointer<KRVNTreeItem> a = items[0], b = items[1];
        model->AppendItemsList(items);
        switch (how) {
        case 0: model->RemoveAll(); break;
        case 1: QVERIFY(model->RemoveOne("a") && model->RemoveOne("b")); break;
        case 2: QVERIFY(model->Remove(QStringList{"a", "b"})); break;
        case 3: QVERIFY(model->Remove(0, 1)); break;
        default: break;
        }
        IKRVNTreeModel* m = model;
        // The model goes before the pending deletes run, so items released by a removal must be
        // freed without its help. For 4 this call is itself the removal, which is why the next
        // check leaves that case out.
        DeleteKRVNTreeModel(&m);
        // Released items go through the event loop, not at once.
        if (flags == 0 && how != 4)
            QVERIFY(a && b);
        RunDeferredDeletes();
        if (flags == 0) {
            QVERIFY(!a);
            QVERIFY(!b);
        } else {
            // Nobody else owns these items, so the test frees them.
            QVERIFY(a && b);
            delete a;
            delete b;
        }
    }
}

// Releasing an item must release the whole chain below it: p, its child model, and x and y in that
// model. With ItemsNotOwned the chain has to survive complete.
void TstKRVNTreeModel::childModelsReleased()
{
    for (int flags : {0, int(IKRVNTreeModel::ItemsNotOwned)}) {
        KRVNTreeModel* model = MakeModel(flags);
        QPointer<KRVNTreeModel> child = MakeModel();
        child->AppendItemsList(MakeItems("xy"));
        QPointer<KRVNTreeItem> x = child->FindItem(0);
        auto* parentItem = new KRVNTreeItem("p", "P", child);
        model->AppendItem(parentItem);
        // The true asks for a search through child models as well; the same lookup with false
        // finds nothing, as the third check shows.
        QCOMPARE(model->FindItem("y", true), child->FindItem(1));
        QCOMPARE(model->FindItemValueEx("y", "nameRole", true).toString(), QString("Y"));
        QVERIFY(!model->FindItemValueEx("y", "nameRole", false).isValid());
        QList<QString> ids;
        model->GetAllIDs(ids, true);
        // Ids come with the parent item ahead of the rows of its child model.
        QCOMPARE(ids, (QList<QString>{"p", "x", "y"}));
        QVERIFY(model->RemoveOne("p"));
        RunDeferredDeletes();
        if (flags == 0) {
            QVERIFY(!child);
            QVERIFY(!x);
        } else {
            QVERIFY(child && x);
            QCOMPARE(child->count(), 2);
            // The child is held by a QPointer, so the second delete is harmless even if deleting
            // the item has already taken the child along.
            delete parentItem;
            delete child;
        }
        delete model;
        RunDeferredDeletes();
    }
}

void TstKRVNTreeModel::duplicateOfItself()
{
    // Handing the present item again must neither merge it into itself nor delete it.
    KRVNTreeModel* model = MakeModel(IKRVNTreeModel::HandleDuplicatedItems);
    QList<KRVNTreeItem*> items = MakeItems("ab");
    QPointer<KRVNTreeItem> a = items[0];
    model->AppendItemsList(items);
    Recorder rec(model);
    QVERIFY(model->AppendItem(a));
    QVERIFY(model->PrependItem(a));
    // The same pointer twice in one list must not count as two items either.
    QVERIFY(model->AppendItemsList({a, a}));
    QVERIFY(model->PrependItemsList({a}));
    RunDeferredDeletes();
    QVERIFY(a);
    QCOMPARE(Ids(model), QString("ab"));
    // With two rows present, this entry would mean that a had been added a second time as row 2.
    QVERIFY(!rec.log.contains("aboutInsert 2 2"));
    QVERIFY(!rec.log.contains("rowCountChanged"));
    a->SetName("changed");
    // Counts over the whole log, so none of the four adds may have reported row 0 either. A second
    // connection to the same item would make it 2.
    QCOMPARE(rec.log.count("dataChanged 0 0"), 1);
    delete model;
}

void TstKRVNTreeModel::duplicateHandlerCalled()
{
    // Declared before the model because the handler writes to it through a reference for as long
    // as the model exists.
    QList<QPair<QString, QString>> calls;
    // The handler takes the place of the default merge: it receives the incoming item first and
    // the present one second, and copying values is left to it.
    KRVNTreeModel* model = MakeModel(IKRVNTreeModel::HandleDuplicatedItems,
                                     [&calls](const QObject* in, QObject* present) {
                                         auto* i = static_cast<const KRVNTreeItem*>(in);
                                         auto* p = static_cast<KRVNTreeItem*>(present);
                                         calls.append({i->GetName(), p->GetName()});
                                     });
    model->AppendItemsList(MakeItems("ab"));
    QPointer<KRVNTreeItem> incoming = new KRVNTreeItem("a", "A2");
    QVERIFY(model->AppendItem(incoming));
    QVERIFY(!incoming);  // merged duplicates are deleted at once
    // Exactly one call: the first two items had no duplicate, and the handler sees both names
    // before either changes.
    QCOMPARE(calls, (QList<QPair<QString, QString>>{{"A2", "A"}}));
    QCOMPARE(model->FindItemValue(0, "nameRole").toString(), QString("A"));  // the handler chose not to copy
    delete model;
    RunDeferredDeletes();
}

void TstKRVNTreeModel::replaceKeepsGivenItems()
{
    // Items given to a replace that are already in the model must survive it.
    for (bool ex : {false, true}) {
        KRVNTreeModel* model = MakeModel();
        QList<KRVNTreeItem*> items = MakeItems("ab");
        QPointer<KRVNTreeItem> a = items[0], b = items[1];
        model->AppendItemsList(items);
        QPointer<KRVNTreeItem> c = new KRVNTreeItem("c", "C");
        // b moves from row 1 to row 0, the null is skipped, c is new, and a is left out and must
        // go. Deleting all old items before looking at the new list would destroy b.
        const QList<KRVNTreeItem*> next{b, nullptr, c};
        QVERIFY(ex ? model->ReplaceItemsListEx(next) : model->ReplaceItemsList(next));
        RunDeferredDeletes();
        QVERIFY(!a);
        QVERIFY(b && c);
        QCOMPARE(Ids(model), QString("bc"));
        QCOMPARE(model->FindItem("b", false), b.data());
        QVERIFY(!model->FindItem("a", false));
        Recorder rec(model);
        b->SetName("changed");
        // The kept item must still be connected, once only, and must report its new row 0 instead
        // of the old row 1.
        QCOMPARE(rec.log, QStringList{"dataChanged 0 0"});
        delete model;
        RunDeferredDeletes();
        QVERIFY(!b && !c);
    }
}

void TstKRVNTreeModel::staleIndexEntryDropped_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Remove rows") << 0;
    QTest::newRow("RemoveOne old id") << 1;
    QTest::newRow("Remove old ids") << 2;
    QTest::newRow("RemoveAll") << 3;
    QTest::newRow("ReplaceItemsListEx") << 4;
}

// After SetID("z") the item and its index key "a" no longer agree. A removal that looked up only
// the current id would leave "a" behind, pointing at an item that is due for deletion.
void TstKRVNTreeModel::staleIndexEntryDropped()
{
    QFETCH(int, how);
    KRVNTreeModel* model = MakeModel();
    model->AppendItemsList(MakeItems("ab"));
    model->FindItem(0)->SetID("z");
    // The index keeps the id an item had when it was added.
    QVERIFY(model->FindItem("a", false));
    QVERIFY(!model->FindItem("z", false));
    switch (how) {
    case 0: QVERIFY(model->Remove(0, 0)); break;
    case 1: QVERIFY(model->RemoveOne("a")); break;
    case 2: QVERIFY(model->Remove(QStringList{"a"})); break;
    case 3: model->RemoveAll(); break;
    // Handing back only the item at row 1 makes the renamed one the single item that drops out.
    case 4: QVERIFY(model->ReplaceItemsListEx({model->FindItem(1)})); break;
    }
    QCOMPARE(model->FindItem("a", false), nullptr);
    QVERIFY(!model->FindItemValue(QString("a"), KRVNTreeItem::NameRole).isValid());
    QVERIFY(!model->RemoveOne("a"));
    delete model;
    RunDeferredDeletes();
}

// Listeners of itemsRemoved may still look up the ids they are told about; once Remove() has
// returned, the ids are gone. The index must therefore be cleared after the signal, not before it.
void TstKRVNTreeModel::removedItemsFoundDuringNotice()
{
    KRVNTreeModel* model = MakeModel();
    model->AppendItemsList(MakeItems("abc"));
    QStringList seen;
    // The connection is direct, so the list is filled before Remove() returns. A "-" stands for an
    // id that could no longer be found.
    connect(model, &KRVNTreeModel::itemsRemoved, this, [&](const QStringList& ids) {
        for (const QString& id : ids)
            seen << (model->FindItem(id, false) ? id : QString("-"));
    });
    QVERIFY(model->Remove(0, 1));
    QCOMPARE(seen, (QStringList{"a", "b"}));
    QVERIFY(!model->FindItem("a", false));
    delete model;
    RunDeferredDeletes();
}

// Without HandleDuplicatedItems two rows may share an id, and the lookups then disagree:
// FindItem() gives the item added last, while FindItemRow() gives the first row.
void TstKRVNTreeModel::twoRowsSameIdWithoutMerging()
{
    KRVNTreeModel* model = MakeModel();
    auto* first = new KRVNTreeItem("x", "1");
    auto* second = new KRVNTreeItem("x", "2");
    model->AppendItemsList({first, second});
    QCOMPARE(model->count(), 2);
    QCOMPARE(model->FindItem("x", false), second);
    QCOMPARE(model->FindItemRow("x"), 0);
    // This removes the indexed item, the second one. The first stays as a row but can't be found
    // by id any more, because the single index entry for "x" went with the other.
    QVERIFY(model->RemoveOne("x"));
    QCOMPARE(model->count(), 1);
    QCOMPARE(model->FindItem(0), first);
    QVERIFY(!model->FindItem("x", false));
    delete model;
    RunDeferredDeletes();
}

void TstKRVNTreeModel::readers()
{
    KRVNTreeModel* model = MakeModel();
    model->AppendItemsList(MakeItems("ab"));
    // 257 is Qt::UserRole + 1, since Qt::UserRole is 256. JsonValueRole is absent from this table,
    // although data() answers it further down.
    QCOMPARE(model->roleNames(), (QHash<int, QByteArray>{{257, "idRole"}, {258, "nameRole"}, {259, "childModelRole"}}));
    const QVariantMap row1 = model->get(1);
    QCOMPARE(row1.value("idRole").toString(), QString("b"));
    QCOMPARE(row1.value("nameRole").toString(), QString("B"));
    QVERIFY(row1.contains("childModelRole"));
    QCOMPARE(row1.size(), 3);
    // Rows and ids that don't exist give an empty result of the matching kind: an empty map, an
    // invalid variant, an empty string or -1.
    QVERIFY(model->get(2).isEmpty());
    QVERIFY(model->get(-1).isEmpty());
    QVERIFY(!model->FindItemValue(5, KRVNTreeItem::IdRole).isValid());
    QVERIFY(!model->FindItemValue(-1, "idRole").isValid());
    QCOMPARE(model->FindItemID(7), QString(""));
    QCOMPARE(model->FindItemRow("b"), 1);
    QCOMPARE(model->FindItemRow("q"), -1);
    QCOMPARE(model->data(model->index(0), KRVNTreeItem::JsonValueRole).toMap().value("idRole").toString(),
             QString("a"));
    QCOMPARE(model->page(), -1);
    QCOMPARE(model->totalPage(), 0);
    QVERIFY(!model->UpdateFilterRules());
    delete model;

    // A role table given by the caller is used as is.
    KRVNTreeModel* custom = MakeModel(0, {}, {{257, "idRole"}, {300, "extraRole"}});
    QCOMPARE(custom->roleNames().value(300), QByteArray("extraRole"));
    QCOMPARE(custom->RoleOfName("extraRole"), 300);
    // The caller's table replaces the default one instead of extending it, so nameRole is unknown
    // here and yields 0.
    QCOMPARE(custom->RoleOfName("nameRole"), 0);
    delete custom;
    RunDeferredDeletes();
}

void TstKRVNTreeModel::factory()
{
    QVERIFY(!CreateKRVNTreeModel(nullptr, nullptr, {}, 0, {}, {}));
    IKRVNTreeModel* model = nullptr;
    QObject parent;
    // The JSOwnership flag has to take effect even when a parent is given as well.
    QVERIFY(CreateKRVNTreeModel(&model, &parent, {}, IKRVNTreeModel::JSOwnership, {}, {}));
    QVERIFY(model);
    QCOMPARE(model->parent(), &parent);
    QCOMPARE(QQmlEngine::objectOwnership(model), QQmlEngine::JavaScriptOwnership);
    // Explicit deletion works for a model under JavaScript ownership too. It happens before the
    // stack parent is destroyed, and a deleted QObject leaves its parent's child list, so it isn't
    // deleted twice.
    QVERIFY(DeleteKRVNTreeModel(&model));
    QVERIFY(!DeleteKRVNTreeModel(&model));
    QVERIFY(!DeleteKRVNTreeModel(nullptr));
    QVERIFY(CreateKRVNTreeModel(&model, nullptr, {}, 0, {}, {}));
    QCOMPARE(QQmlEngine::objectOwnership(model), QQmlEngine::CppOwnership);
    // As a QObject child, the partial model is freed along with its model and needs no delete of
    // its own.
    QCOMPARE(model->GetPartialModel(2)->parent(), model);
    QVERIFY(DeleteKRVNTreeModel(&model));
}

void TstKRVNTreeModel::itemBasics()
{
    KRVNTreeItem item("a", "A");
    QCOMPARE(QQmlEngine::objectOwnership(&item), QQmlEngine::CppOwnership);
    QCOMPARE(item.getData(KRVNTreeItem::JsonValueRole).toMap().value("nameRole").toString(), QString("A"));
    // The combined value can be read by role number but not by name.
    QVERIFY(!item.getData("jsonValueRole").isValid());
    QVERIFY(!item.getData(999).isValid());
    QCOMPARE(item.getData("nameRole").toString(), QString("A"));
    QSignalSpy changed(&item, &KRVNTreeItem::valueChanged);
    // Setting an equal value or an unknown role must stay silent, or listeners would be told of
    // changes that never happened.
    item.SetID("a");
    item.setData("unknownRole", "x");
    QCOMPARE(changed.count(), 0);
    item.setData(KRVNTreeItem::NameRole, "B");
    QCOMPARE(item.GetName(), QString("B"));
    QCOMPARE(changed.count(), 1);
    changed.clear();
    // A map without "idRole" empties the id: one notice for the id, one at the end.
    item.SetJsonValue({{"nameRole", "B"}, {"extra", 5}});
    QCOMPARE(item.GetID(), QString());
    // The name is already B and causes no notice of its own, so only the emptied id and the
    // closing notice are counted.
    QCOMPARE(changed.count(), 2);
    const QVariantMap map = item.GetJsonValue();
    // The map returned contains the roles left out of the one that was set, next to the extra key.
    QVERIFY(map.contains("idRole") && map.contains("childModelRole"));
    QCOMPARE(map.value("extra").toInt(), 5);
    changed.clear();
    // Writing back what was just read must change nothing.
    item.SetJsonValue(item.GetJsonValue());
    QCOMPARE(changed.count(), 0);
}

void TstKRVNTreeModel::childModelConnectedOnce()
{
    KRVNTreeModel* child = MakeModel();
    KRVNTreeItem item("p");
    QSignalSpy valueSpy(&item, &KRVNTreeItem::valueChanged);
    item.SetChildModel(child);
    // Setting the same child again must neither notify nor connect a second time. A double
    // connection would make the append below count as 2.
    item.SetChildModel(child);
    QCOMPARE(valueSpy.count(), 1);
    QSignalSpy childSpy(&item, &KRVNTreeItem::childModelValueChanged);
    child->AppendItem(new KRVNTreeItem("x"));
    QCOMPARE(childSpy.count(), 1);
    // A replaced child model no longer reaches the item.
    KRVNTreeModel* other = MakeModel();
    item.SetChildModel(other);
    childSpy.clear();
    child->AppendItem(new KRVNTreeItem("y"));
    QCOMPARE(childSpy.count(), 0);
    other->AppendItem(new KRVNTreeItem("z"));
    QCOMPARE(childSpy.count(), 1);
    // Detaching comes before the deletes because the stack item lives until the end of the
    // function, longer than both models.
    item.SetChildModel(nullptr);
    QCOMPARE(item.getData(KRVNTreeItem::ChildModelRole).value<QObject*>(), nullptr);
    delete child;
    delete other;
    RunDeferredDeletes();
}

void TstKRVNTreeModel::itemsOutliveSharingModel()
{
    // Items listed by two models, one of which shares them: once either lets an item go, its changes
    // reach only the models that still list it, and never a deleted one.
    KRVNTreeModel* owner = MakeModel();
    KRVNTreeModel* shared = MakeModel(IKRVNTreeModel::ItemsNotOwned);
    QList<KRVNTreeItem*> items = MakeItems("abc");
    owner->AppendItemsList(items);
    // Both models hold the same pointers. Only the first owns them, so it has to be deleted last.
    shared->AppendItemsList(items);
    Recorder ownerRec(owner);
    Recorder sharedRec(shared);
    items[1]->SetName("b2");
    QCOMPARE(ownerRec.log, QStringList{"dataChanged 1 1"});
    QCOMPARE(sharedRec.log, QStringList{"dataChanged 1 1"});
    QVERIFY(shared->RemoveOne("a"));
    sharedRec.log.clear();
    ownerRec.log.clear();
    // Row 0 of the owner is still a, but the sharing model has let it go and must hear nothing.
    items[0]->SetName("a2");
    QCOMPARE(ownerRec.log, QStringList{"dataChanged 0 0"});
    QVERIFY(sharedRec.log.isEmpty());
    delete shared;
    items[2]->SetName("c2");
    items[2]->SetID("c");  // no index of a deleted model is consulted
    QCOMPARE(owner->FindItem("c", false), items[2]);
    Delete(owner);
}

void TstKRVNTreeModel::derivedItemChanges()
{
    // A derived item that emits valueChanged itself reaches its model once per change, also when its
    // base setters run.
    KRVNTreeModel* model = MakeModel(0, {}, ValueRoles());
    model->AppendItemsList(MakeValueItems("ab", {1, 2}));
    Recorder rec(model);
    model->FindItem(1)->setData(ValueItem::ValueRole, 5);
    model->FindItem(1)->SetName("B");
    // Two changes give two entries. A third would mean that the item's own signal and the base
    // setter both reached the model for one change.
    QCOMPARE(rec.log, (QStringList{"dataChanged 1 1", "dataChanged 1 1"}));
    QCOMPARE(model->FindItemValue(1, "valueRole").toInt(), 5);

    // Listed by a second model too: each model hears each change once, and only while it lists it.
    KRVNTreeModel* shared = MakeModel(IKRVNTreeModel::ItemsNotOwned, {}, ValueRoles());
    // Listed in reverse, so the same item is row 1 in one model and row 0 in the other, and each
    // must report its own row.
    shared->AppendItemsList({model->FindItem(1), model->FindItem(0)});
    Recorder sharedRec(shared);
    rec.log.clear();
    model->FindItem(1)->setData(ValueItem::ValueRole, 6);
    QCOMPARE(rec.log, QStringList{"dataChanged 1 1"});
    QCOMPARE(sharedRec.log, QStringList{"dataChanged 0 0"});
    QVERIFY(shared->RemoveOne("b"));
    rec.log.clear();
    sharedRec.log.clear();
    model->FindItem(1)->setData(ValueItem::ValueRole, 7);
    QCOMPARE(rec.log, QStringList{"dataChanged 1 1"});
    QVERIFY(sharedRec.log.isEmpty());
    // The sharing model goes first, while the items it lists are still alive.
    Delete(shared);
    Delete(model);
}

void TstKRVNTreeModel::plainItemChangesNotifyOnceOnTheirRow()
{
    // Many rows, changes at scattered rows and after rows moved: one dataChanged per change, on the
    // row the item stands at then; the item's own signal reaches whoever listens to it, once.
    KRVNTreeModel* model = MakeModel();
    QList<KRVNTreeItem*> items;
    for (int i = 0; i < 2000; ++i)
        items << new KRVNTreeItem(QStringLiteral("id%1").arg(i), QStringLiteral("n"));
    QVERIFY(model->AppendItemsList(items));
    Recorder rec(model);
    QStringList expected;
    // Covers the last, first, middle and neighbouring rows, and goes back to 1999 after others
    // have been looked up.
    for (int row : {1999, 0, 1000, 1001, 7, 1999}) {
        // The count at the end keeps the texts different: row 1999 gets "changed at 1999 0" and
        // later "changed at 1999 5". With equal texts the second call would change nothing and no
        // notice would follow.
        model->GetModelItemList().at(row)->SetName(QStringLiteral("changed at %1 %2").arg(row).arg(expected.size()));
        expected << QStringLiteral("dataChanged %1 %1").arg(row);
    }
    QCOMPARE(rec.log, expected);

    KRVNTreeItem* item = items.at(1500);
    int heard = 0;
    connect(item, &KRVNTreeItem::valueChanged, this, [&heard]() { ++heard; });
    QVERIFY(model->Remove(0, 9)); // the item moves up by ten rows
    rec.log.clear();
    item->SetName(QStringLiteral("listened"));
    // Removing rows 0 to 9 takes ten rows away above the item, so 1500 becomes 1490.
    QCOMPARE(rec.log, QStringList{"dataChanged 1490 1490"});
    QCOMPARE(heard, 1);
    // The same text again must reach neither the listener nor the model.
    item->SetName(QStringLiteral("listened"));
    QCOMPARE(heard, 1);
    QCOMPARE(rec.log.size(), 1);
    Delete(model);
}

// Supplies a main() with a QCoreApplication and no GUI, which posted events and deferred deletes
// need. The moc output is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstKRVNTreeModel)
#include "tst_krvntreemodel.moc"
