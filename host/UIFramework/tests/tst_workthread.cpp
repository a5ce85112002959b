// The work thread's stop when a job does not end: one that sleeps ignoring the stop is cancelled at
// its next sleep; one that never reaches a cancellation point (spinning) cannot be, and the stop
// gives up after a bounded wait instead of hanging, leaving the thread and everything the job uses
// in place.
#include "KRVNTreeItem.h"
#include "KRVNTreeModelFactory.h"
#include "LogCapture.h"
#include "UIFWorkThread.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <memory>

class TestWorkThread : public QObject {
    Q_OBJECT
private slots:
    void stopUnendingJob_data();
    void stopUnendingJob();
    void modelChangeDoesNotHoldUpTheStop();
};

void TestWorkThread::stopUnendingJob_data()
{
    QTest::addColumn<bool>("spins");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QStringList>("errors");
    const QString first = QStringLiteral("~UIFWorkThread, work thread did not end within 200 ms, terminating it");
    QTest::newRow("sleeps in a loop, cancelled at a sleep") << false << true << QStringList{first};
    QTest::newRow("spins on an atomic, left running")
        << true << false
        << QStringList{first, QStringLiteral("~UIFWorkThread, work thread did not end within 5000 ms of being "
                                             "terminated, leaving it running")};
}

void TestWorkThread::stopUnendingJob()
{
    QFETCH(bool, spins);
    QFETCH(bool, ends);
    QFETCH(QStringList, errors);

    LogCapture log;
    // On the heap and owned here: the job reads it until the very end.
    auto release = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> started{false};
    std::atomic<int> queuedRan{0};
    auto thread = std::make_unique<UIFWorkThread>();
    QVERIFY(thread->Post([release, spins, &started] {
        started = true;
        while (!release->load()) {
            if (!spins)
                QThread::msleep(10);
        }
    }));
    for (int i = 0; i < 2; ++i)
        QVERIFY(thread->Post([&queuedRan] { ++queuedRan; }));
    QTRY_VERIFY(started.load());

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(thread->Stop(200), ends);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= 190, qPrintable(QString::number(took)));
    // The sleeping job ends at once when terminated; the spinning one after the whole bounded wait.
    const qint64 limit = qint64(200 + UIFWorkThread::TerminateWaitMs) + (ends ? 0 : 4000);
    QVERIFY2(took < limit, qPrintable(QString::number(took)));
    if (!ends)
        QVERIFY2(took >= qint64(200 + UIFWorkThread::TerminateWaitMs) - 10, qPrintable(QString::number(took)));
    QCOMPARE(log.errors("UIFramework"), errors);
    QCOMPARE(thread->isFinished(), ends);
    QVERIFY(!thread->Post([&queuedRan] { ++queuedRan; }));

    // The spinning job is let go: its thread ends (cancelled at its next cancellation point, or by
    // the quit that came first), and only then is the thread object deleted.
    release->store(true);
    QVERIFY(thread->wait(10000));
    QVERIFY(thread->isFinished());
    thread.reset();
    QCOMPARE(queuedRan.load(), 0);
}

// A job changes a model of the GUI thread while the GUI thread waits in the stop (so its loop does not
// run the change): the change gives up at once, without being made, and the thread ends by itself
// instead of being terminated when the stop's time runs out.
void TestWorkThread::modelChangeDoesNotHoldUpTheStop()
{
    LogCapture log;
    IKRVNTreeModel* model = nullptr;
    QVERIFY(CreateKRVNTreeModel(&model, nullptr, {}, 0, {}, {}));
    auto item = std::make_shared<KRVNTreeItem>(QStringLiteral("a"));
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto stopping = std::make_shared<std::atomic<bool>>(false);
    auto outcome = std::make_shared<std::atomic<int>>(-1);
    auto thread = std::make_unique<UIFWorkThread>();
    QVERIFY(thread->Post([=] {
        started->store(true);
        while (!stopping->load())
            QThread::msleep(1);
        *outcome = model->AppendItem(item.get()) ? 1 : 0;
    }));
    QTRY_VERIFY(started->load());
    // From here on this thread runs no event until the stop returns.
    stopping->store(true);
    QVERIFY(thread->Stop(20000));
    QCOMPARE(outcome->load(), 0);
    QCOMPARE(log.errors("UIFramework"), QStringList());
    // The change that was given up never runs later.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(DeleteKRVNTreeModel(&model));
}

QTEST_GUILESS_MAIN(TestWorkThread)
#include "tst_workthread.moc"
