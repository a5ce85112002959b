/*
 * Checks a window of consecutive rows laid over a source model: which rows it shows and which
 * notices it sends as the window or its source changes. Fixture fills a source model and takes the
 * window from it. A test puts the window in its starting place, attaches a WindowRecorder, makes
 * one change and compares the whole ordered log with the expected one. The recorder must therefore
 * come after the setup moves, or their notices would end up in the log too.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ModelTestUtil.h"
#include "PartialModel.h"

namespace {
struct Fixture
{
    KRVNTreeModel* model;
    PartialModel* window;

    explicit Fixture(const QString& ids, int count)
    {
        model = MakeModel();
        model->AppendItemsList(MakeItems(ids));
        window = qobject_cast<PartialModel*>(model->GetPartialModel(count));
        // The tester checks the window's model contract at each signal and fails the running test
        // on a breach. As the window's child it goes away together with it.
        new QAbstractItemModelTester(window, QAbstractItemModelTester::FailureReportingMode::QtTest, window);
    }
    // Deferred deletes are run here, after the model is gone, so that none is left pending when
    // the next data row builds its own fixture.
    ~Fixture()
    {
        delete model;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Reads through the window's own rows, so the result shows both their order and their number.
    QString Shown() const
    {
        QString s;
        for (int r = 0; r < window->rowCount(); ++r)
            s += window->data(window->index(r), KRVNTreeItem::IdRole).toString();
        return s;
    }
};

// Adds rowCountChanged to the same log as the base's notices, so its place after the row signals
// is checked as well.
class WindowRecorder : public Recorder
{
public:
    explicit WindowRecorder(PartialModel* window) : Recorder(window)
    {
        connect(window, &PartialModel::rowCountChanged, this, [this]() { log << "rowCountChanged"; });
    }
};
}  // namespace

class TstPartialModel : public QObject
{
    Q_OBJECT
private slots:
    void firstRows();
    void moving_data();
    void moving();
    void movingFromModelProperty();
    void resizing();
    void sourceCountChanges_data();
    void sourceCountChanges();
    void sourceDataChanges();
    void sourceReset();
};

void TstPartialModel::firstRows()
{
    Fixture f("abcdefghij", 4);
    QVERIFY(f.window);
    QCOMPARE(f.Shown(), QString("abcd"));
    QCOMPARE(f.window->property("count").toInt(), 4);
    QCOMPARE(f.window->roleNames(), f.model->roleNames());
    QCOMPARE(f.window->get(1).value("idRole").toString(), QString("b"));
    // Row numbers of FindItemRow are the source's.
    f.model->SetFirstPartialModelRow(5);
    QCOMPARE(f.window->FindItemRow("g"), 6);
    QCOMPARE(f.window->get(0).value("idRole").toString(), QString("f"));
    // Row 7 exists in the source but lies outside the four window rows, so it must give no data.
    QVERIFY(!f.window->data(f.window->index(7), KRVNTreeItem::IdRole).isValid());
}

void TstPartialModel::moving_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("log");
    // From row 8 of ten only two rows remain: window rows 0 and 1 get new content, and rows 2 and
    // 3 are removed.
    QTest::newRow("to the tail") << "abcdefghij" << 0 << 8 << 8 << "ij"
                                 << QStringList{"dataChanged 0 1", "aboutRemove 2 3", "removed 2 3", "rowCountChanged"};
    QTest::newRow("back from the tail")
        << "abcdefghij" << 8 << 0 << 0 << "abcd"
        << QStringList{"dataChanged 0 1", "aboutInsert 2 3", "inserted 2 3", "rowCountChanged"};
    QTest::newRow("same size") << "abcdefghij" << 0 << 3 << 3 << "defg" << QStringList{"dataChanged 0 3"};
    // The target is clamped to the last source row, 9, so one row stays visible instead of an
    // empty window.
    QTest::newRow("beyond the end") << "abcdefghij" << 0 << 20 << 9 << "j"
                                    << QStringList{"dataChanged 0 0", "aboutRemove 1 3", "removed 1 3",
                                                   "rowCountChanged"};
    QTest::newRow("negative") << "abcdefghij" << 5 << -3 << 0 << "abcd" << QStringList{"dataChanged 0 3"};
    QTest::newRow("where it is") << "abcdefghij" << 2 << 2 << 2 << "cdef" << QStringList{};
    QTest::newRow("empty source") << "" << 0 << 3 << 0 << "" << QStringList{};
}

void TstPartialModel::moving()
{
    QFETCH(QString, source);
    QFETCH(int, start);
    QFETCH(int, to);
    QFETCH(int, first);
    QFETCH(QString, shown);
    QFETCH(QStringList, log);
    Fixture f(source, 4);
    f.window->SetFirstPartialModelRow(start);
    WindowRecorder rec(f.window);
    f.window->SetFirstPartialModelRow(to);
    QCOMPARE(f.window->GetFirstPartialModelRow(), first);
    QCOMPARE(f.Shown(), shown);
    QCOMPARE(rec.log, log);
}

void TstPartialModel::movingFromModelProperty()
{
    Fixture f("abcdef", 2);
    QSignalSpy spy(f.model, &KRVNTreeModel::firstPartialModelRowChanged);
    QVERIFY(f.model->setProperty("firstPartialModelRow", 3));
    QCOMPARE(f.model->property("firstPartialModelRow").toInt(), 3);
    QCOMPARE(f.Shown(), QString("de"));
    f.model->SetFirstPartialModelRow(3);  // the model tells even when the window stays
    QCOMPARE(spy.count(), 2);
}

void TstPartialModel::resizing()
{
    Fixture f("abcdef", 4);
    {
        WindowRecorder rec(f.window);
        f.model->SetPartialModelCount(0);
        QCOMPARE(rec.log, (QStringList{"aboutRemove 0 3", "removed 0 3"}));
        QCOMPARE(f.window->rowCount(), 0);
    }
    {
        WindowRecorder rec(f.window);
        // Asking again returns the same window, resized. Ten rows are wanted but the source has
        // six, so rows 0 to 5 are inserted.
        QCOMPARE(f.model->GetPartialModel(10), f.window);
        QCOMPARE(rec.log, (QStringList{"aboutInsert 0 5", "inserted 0 5"}));
        QCOMPARE(f.Shown(), QString("abcdef"));
    }
    Fixture empty("", 0);
    WindowRecorder rec(empty.window);
    empty.model->SetPartialModelCount(5);
    QCOMPARE(rec.log, QStringList{});
    QCOMPARE(empty.window->rowCount(), 0);
    // The count is kept: rows added later show up.
    empty.model->AppendItemsList(MakeItems("xy"));
    QCOMPARE(empty.Shown(), QString("xy"));
}

void TstPartialModel::sourceCountChanges_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("shown");
    // Window over rows 2..5 of "abcdefghij".
    QTest::newRow("before") << 0 << true << "bcde";
    // With x at row 3 the source reads abcxdefghij, and rows 2 to 5 of it are c, x, d, e.
    QTest::newRow("inside") << 3 << true << "cxde";
    // Row 6 is just past the window (2 + 4), yet a change there still resets it; from row 7 on the
    // window stays silent.
    QTest::newRow("at the window's end") << 6 << true << "cdef";
    QTest::newRow("after") << 7 << false << "cdef";
    QTest::newRow("at the end") << 10 << false << "cdef";
}

void TstPartialModel::sourceCountChanges()
{
    QFETCH(int, row);
    QFETCH(bool, reset);
    QFETCH(QString, shown);
    Fixture f("abcdefghij", 4);
    f.window->SetFirstPartialModelRow(2);
    const QStringList resetLog{"aboutReset", "reset", "rowCountChanged"};
    WindowRecorder rec(f.window);
    QVERIFY(f.model->InsertItem(row, new KRVNTreeItem("x")));
    QCOMPARE(f.Shown(), shown);
    QCOMPARE(rec.log, reset ? resetLog : QStringList());
    rec.log.clear();
    QVERIFY(f.model->RemoveOne("x"));
    QCOMPARE(rec.log, reset ? resetLog : QStringList());
    QCOMPARE(f.Shown(), QString("cdef"));
    // Removing rows so that the window starts past the end empties it.
    f.model->Remove(1, 9);
    QCOMPARE(f.window->rowCount(), 0);
}

void TstPartialModel::sourceDataChanges()
{
    Fixture f("abcdefghij", 4);
    f.window->SetFirstPartialModelRow(2);
    WindowRecorder rec(f.window);
    f.model->FindItem(3)->SetName("changed");
    f.model->FindItem(9)->SetName("changed");
    f.model->FindItem(0)->SetName("changed");
    // Source row 3 is window row 1 (3 - 2); rows 9 and 0 are outside and send nothing.
    QCOMPARE(rec.log, QStringList{"dataChanged 1 1"});
    rec.log.clear();
    emit f.model->dataChanged(f.model->index(1), f.model->index(7));
    // The source range 1 to 7 is cut to the window's rows 2 to 5 and passed on as one notice per
    // row.
    QCOMPARE(rec.log, (QStringList{"dataChanged 0 0", "dataChanged 1 1", "dataChanged 2 2", "dataChanged 3 3"}));
}

void TstPartialModel::sourceReset()
{
    Fixture f("abcdef", 3);
    f.window->SetFirstPartialModelRow(3);
    WindowRecorder rec(f.window);
    f.model->MoveRow(0, 5);
    // Unlike an insert or removal in the source, a move resets the window without rowCountChanged.
    // The source becomes bcdefa, whose rows 3 to 5 are e, f, a.
    QCOMPARE(rec.log, (QStringList{"aboutReset", "reset"}));
    QCOMPARE(f.Shown(), QString("efa"));
}

QTEST_GUILESS_MAIN(TstPartialModel)
#include "tst_partialmodel.moc"
