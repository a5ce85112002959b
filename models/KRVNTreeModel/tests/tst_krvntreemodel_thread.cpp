// Changes made from a thread other than the model's are carried out on the model thread, and the
// caller gets its answer only after the views have been told.
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <functional>

#include "KRVNTreeModelWorker.h"
#include "ModelTestUtil.h"

namespace {
// Runs job on a fresh QThread while this thread keeps its event loop going (the hand-off needs it).
void RunInThread(const std::function<void()>& job)
{
    QThread* thread = QThread::create(job);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
}
}  // namespace

class TstKRVNTreeModelThread : public QObject
{
    Q_OBJECT
private slots:
    void appendListReturnsAfterNotice();
    void headInsertsFromThread_data();
    void headInsertsFromThread();
    void changesFromThreadRunOnModelThread_data();
    void changesFromThreadRunOnModelThread();
    void itemsMadeInThreadAreDeleted();
    void workerRejectsNonPointers();
    void modelMadeInJobServesItsThread();
    void movedModelServesItsNewThread();
};

void TstKRVNTreeModelThread::appendListReturnsAfterNotice()
{
    KRVNTreeModel* model = MakeModel();
    QThread* modelThread = QThread::currentThread();
    std::atomic<int> inserted{0};
    std::atomic<bool> onModelThread{true};
    // Direct: the receiver runs on the emitting thread, which is what is checked (with a context
    // object on this thread the call would be queued here first and always look right).
    connect(
        model, &QAbstractItemModel::rowsInserted, this,
        [&](const QModelIndex&, int first, int last) {
            onModelThread = onModelThread && QThread::currentThread() == modelThread;
            inserted += last - first + 1;
        },
        Qt::DirectConnection);
    QSignalSpy spy(model, &QAbstractItemModel::rowsInserted);
    bool result = false;
    int insertedWhenReturned = -1;
    RunInThread([&]() {
        QVERIFY(QThread::currentThread() != modelThread);
        result = model->AppendItemsList(MakeItems("abc"));
        insertedWhenReturned = inserted;
    });
    QVERIFY(result);
    QCOMPARE(insertedWhenReturned, 3);
    QVERIFY(onModelThread);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(Ids(model), QString("abc"));
    delete model;
}

void TstKRVNTreeModelThread::headInsertsFromThread_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("PrependItem") << 0;
    QTest::newRow("InsertItem 0") << 1;
    QTest::newRow("PrependItemsList") << 2;
}

void TstKRVNTreeModelThread::headInsertsFromThread()
{
    QFETCH(int, how);
    KRVNTreeModel* model = MakeModel();
    model->AppendItemsList(MakeItems("ab"));
    bool result = false;
    RunInThread([&]() {
        auto* item = new KRVNTreeItem("x", "X");
        if (how == 0)
            result = model->PrependItem(item);
        else if (how == 1)
            result = model->InsertItem(0, item);
        else
            result = model->PrependItemsList({item});
    });
    QVERIFY(result);
    QCOMPARE(Ids(model), QString("xab"));
    QCOMPARE(model->FindItem("x", false)->thread(), QThread::currentThread());
    delete model;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstKRVNTreeModelThread::changesFromThreadRunOnModelThread_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("rowsAfter");
    QTest::newRow("Remove ids") << 0 << "c";
    QTest::newRow("Remove rows") << 1 << "c";
    QTest::newRow("RemoveOne") << 2 << "bc";
    QTest::newRow("RemoveAll") << 3 << "";
    QTest::newRow("MoveRow") << 4 << "bca";
    QTest::newRow("ReplaceItemsList") << 5 << "xy";
    QTest::newRow("ReplaceItemsListEx") << 6 << "xy";
    QTest::newRow("AppendItem") << 7 << "abcx";
    QTest::newRow("duplicate AppendItem") << 8 << "abc";
    QTest::newRow("bad row range") << 9 << "abc";
}

void TstKRVNTreeModelThread::changesFromThreadRunOnModelThread()
{
    QFETCH(int, how);
    QFETCH(QString, rowsAfter);
    KRVNTreeModel* model = MakeModel(IKRVNTreeModel::HandleDuplicatedItems);
    model->AppendItemsList(MakeItems("abc"));
    QThread* modelThread = QThread::currentThread();
    std::atomic<int> offThread{0};
    std::atomic<int> notices{0};
    auto check = [&]() {
        ++notices;
        if (QThread::currentThread() != modelThread)
            ++offThread;
    };
    // Direct, as above: the notices are counted on the thread that sends them.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, check, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::rowsRemoved, this, check, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::rowsInserted, this, check, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::dataChanged, this, check, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::modelReset, this, check, Qt::DirectConnection);
    connect(model, &KRVNTreeModel::itemsRemoved, this, check, Qt::DirectConnection);
    connect(model, &KRVNTreeModel::rowCountChanged, this, check, Qt::DirectConnection);
    bool result = true;
    RunInThread([&]() {
        switch (how) {
        case 0: result = model->Remove(QStringList{"a", "b"}); break;
        case 1: result = model->Remove(0, 1); break;
        case 2: result = model->RemoveOne("a"); break;
        case 3: model->RemoveAll(); break;
        case 4: model->MoveRow(0, 2); break;
        case 5: result = model->ReplaceItemsList(MakeItems("xy")); break;
        case 6: result = model->ReplaceItemsListEx(MakeItems("xy")); break;
        case 7: result = model->AppendItem(new KRVNTreeItem("x")); break;
        case 8: result = model->AppendItem(new KRVNTreeItem("b", "B2")); break;
        case 9: result = !model->Remove(2, 1); break;
        }
    });
    QVERIFY(result);
    QCOMPARE(Ids(model), rowsAfter);
    QCOMPARE(offThread.load(), 0);
    QCOMPARE(notices.load() > 0, how != 9);
    delete model;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstKRVNTreeModelThread::itemsMadeInThreadAreDeleted()
{
    // Items made on a thread that has ended are still deleted when the model releases them.
    KRVNTreeModel* model = MakeModel();
    QPointer<KRVNTreeItem> made;
    RunInThread([&]() {
        auto* item = new KRVNTreeItem("t");
        made = item;
        model->AppendItem(item);
    });
    QVERIFY(made);
    QVERIFY(model->RemoveOne("t"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!made);
    delete model;
}

void TstKRVNTreeModelThread::workerRejectsNonPointers()
{
    KRVNTreeModel* model = MakeModel();
    KRVNTreeModelWorker worker(model);
    QVERIFY(!worker.AppendItem(QVariant(QStringLiteral("not an item"))));
    QVERIFY(!worker.AppendItem(QVariant()));
    QVERIFY(!worker.InsertItem(0, QVariant(42)));
    QVERIFY(worker.AppendItemsList({QVariant(QStringLiteral("x"))}));  // skipped as null
    QCOMPARE(model->count(), 0);
    auto* item = new KRVNTreeItem("a");
    QVERIFY(worker.AppendItem(QVariant::fromValue(static_cast<void*>(item))));
    QCOMPARE(model->FindItem(0), item);
    KRVNTreeModelWorker orphan(nullptr);
    QVERIFY(!orphan.AppendItem(QVariant::fromValue(static_cast<void*>(item))));
    QVERIFY(!orphan.RemoveOne("a"));
    delete model;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A model made inside a job on another thread and handed to this (the GUI) thread, as plug-ins do with
// the models they give QML: every later change, from the job's thread or this one, runs here.
void TstKRVNTreeModelThread::modelMadeInJobServesItsThread()
{
    QThread* guiThread = QThread::currentThread();
    KRVNTreeModel* model = nullptr;
    std::atomic<int> offThread{0};
    std::atomic<int> notices{0};
    bool appended = false;
    RunInThread([&]() {
        model = MakeModel();
        model->moveToThread(guiThread);
        connect(
            model, &QAbstractItemModel::rowsInserted, model,
            [&](const QModelIndex&, int, int) {
                ++notices;
                if (QThread::currentThread() != guiThread)
                    ++offThread;
            },
            Qt::DirectConnection);
        appended = model->AppendItemsList(MakeItems("ab"));
    });
    QVERIFY(appended);
    QVERIFY(model->AppendItem(new KRVNTreeItem("c")));
    QCOMPARE(Ids(model), QString("abc"));
    QCOMPARE(notices.load(), 2);
    QCOMPARE(offThread.load(), 0);
    delete model;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A model made here and moved to another thread: a change made here is handed to that thread.
void TstKRVNTreeModelThread::movedModelServesItsNewThread()
{
    QThread other;
    other.start();
    KRVNTreeModel* model = MakeModel();
    model->moveToThread(&other);
    std::atomic<QThread*> insertedOn{nullptr};
    connect(
        model, &QAbstractItemModel::rowsInserted, model,
        [&](const QModelIndex&, int, int) { insertedOn = QThread::currentThread(); }, Qt::DirectConnection);
    QVERIFY(model->AppendItemsList(MakeItems("ab")));
    QCOMPARE(insertedOn.load(), &other);
    QCOMPARE(Ids(model), QString("ab"));
    model->deleteLater(); // on its own thread
    other.quit();
    QVERIFY(other.wait(10000));
}

QTEST_GUILESS_MAIN(TstKRVNTreeModelThread)
#include "tst_krvntreemodel_thread.moc"
