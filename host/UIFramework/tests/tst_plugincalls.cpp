// In-process tests of what plug-ins reach through the framework wrapper: calls between plug-ins by
// id, the wrapper's forwarding and its null-handle refusals, the blocking sign-in against the
// loopback server, and the choice and loading of the UI translation. Log records are caught by a
// recording logger record put in place of the logging library's.
#include "HostTestPaths.h"

#include "KRVNFrameworkWrapper.h"
#include "LogModules.h"
#include "LoopbackServer.h"
#include "UIFramework.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

#include <cctype>
#include <cstdio>
#include <functional>
#include <vector>
#include <memory>

namespace {

// ---- recording logger ------------------------------------------------------------------------------

struct Record {
    // Taken from the low byte of the word given to the check; the tests filter on 2 for errors, 3
    // for information and 5 for call traces.
    int level;
    QString text;
};

QMutex g_lock; // held from a passing check to its write, as the logging library holds its own
QList<Record> g_records;
int g_pendingLevel = 0;
int g_handle = 1;

// Returns with g_lock held when the check passes, and fakeOutput() releases it. Each passing check
// therefore has to be followed by its output on the same thread; otherwise the next check or
// records() would block for good.
int32_t fakeCheck(void*, uint64_t word, void*, const char*, int32_t)
{
    g_lock.lock();
    g_pendingLevel = static_cast<int>(word & 0xFF);
    return LT_OK;
}

// Runs with the lock taken by fakeCheck(), which keeps g_pendingLevel matched to this text when
// several threads log. Text beyond 4095 characters is cut off by vsnprintf.
int32_t fakeOutput(void*, const char* format, va_list args)
{
    char buffer[4096];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    g_records.append({g_pendingLevel, QString::fromLocal8Bit(buffer)});
    g_lock.unlock();
    return LT_OK;
}

// Value-initialised first, so the members not set here are null or zero.
tLogTraceInterface g_fake = [] {
    tLogTraceInterface r{};
    r.handle = &g_handle;
    r.LT_LogTraceChk = fakeCheck;
    r.LT_LogTraceOutput = fakeOutput;
    return r;
}();

// Takes the same lock as the logger, so it waits until a record being written on another thread is
// complete.
void clearRecords()
{
    QMutexLocker lock(&g_lock);
    g_records.clear();
}

// "<level> <text>" of every record, in order.
QStringList records()
{
    QMutexLocker lock(&g_lock);
    QStringList out;
    // qAsConst keeps the loop from detaching the shared list.
    for (const Record& r : qAsConst(g_records))
        out << QString::number(r.level) + ' ' + r.text;
    return out;
}

// The pattern is anchored with the space included, so it picks level 2 and not a text that merely
// contains a 2.
QStringList errors()
{
    return records().filter(QRegularExpression("^2 "));
}

// ---- a plug-in to call ---------------------------------------------------------------------------------

const QString kIdA = QStringLiteral("AB00000000000000000000000000000A");
const QString kIdB = QStringLiteral("AB00000000000000000000000000000B");
const QString kSettingsId = QStringLiteral("F2D29658D9E045F78AE260CE97704C6A");

// A plug-in that lives inside the test program. It notes what reaches it in public members, so a
// test can tell whether a call arrived, with which values and on which thread, without relying on
// the log alone.
class CallPlugin : public PluginBase {
    Q_OBJECT
public:
    // With keepWrapper false the plug-in forgets the wrapper it is handed, which
    // translationSettingsWithoutWrapper() needs.
    CallPlugin(const QString& id, const QString& name, bool keepWrapper = true)
        : m_id(id), m_name(name), m_keepWrapper(keepWrapper)
    {
    }

    // Fills the base class fields when the host files the plug-in. The pluginID set here is what
    // tests compare to tell a filed plug-in from the one GetObjPtr() returns for an unknown id.
    bool InitialPluginBase(QQmlContext* context, void* hostHandle, FrameworkWrapperBase* wrapper) override
    {
        pluginName = m_name;
        pluginID = m_id;
        host = hostHandle;
        frameworkWrapper = m_keepWrapper ? wrapper : nullptr;
        return Init(context);
    }
    void EventProcessor(QString, long long, int, int, QVariant, const QString&) override {}
    void EventProcessorEx(QString, ConfigBase*, long long, int, int, QVariant, const QString&) override {}
    void CommandProcessor(QString, QVariant, void*, QString, QString, bool, const QString&) override {}
    void CommandProcessorEx(QString, ConfigBase*, QVariant, void*, QString, QString, bool, const QString&) override
    {
    }
    bool Init(QQmlContext*) override { return true; }

    Q_INVOKABLE int add(int a, int b)
    {
        // Kept so that invokeRunsInCallersThread() can compare it with the thread that made the
        // call.
        thread = QThread::currentThread();
        return a + b;
    }
    Q_INVOKABLE QString join(QString a0, QString a1, QString a2, QString a3, QString a4, QString a5, QString a6,
                             QString a7, QString a8, QString a9)
    {
        return QStringList{a0, a1, a2, a3, a4, a5, a6, a7, a8, a9}.join(',');
    }
    Q_INVOKABLE void mark(int value) { marks << value; }
    // The settings plug-in's two members.
    Q_INVOKABLE int language()
    {
        // Counted before answering, so a test can prove that the host did not ask at all.
        ++languageAsked;
        return languageAnswer;
    }
    // Appends instead of overwriting, so the tests see how often a code was stored and in which
    // order.
    Q_INVOKABLE void setLanguage(int code) { stored << code; }

    QThread* thread = nullptr;
    QList<int> marks;
    QStringList notes;
    int languageAnswer = 31;
    int languageAsked = 0;
    QList<int> stored;

public slots:
    // Has to stay a slot with exactly this signature, because the tests connect to it by the text
    // that SLOT(note(QString)) produces.
    void note(const QString& text) { notes << text; }

signals:
    void pinged(const QString& text);

private:
    QString m_id;
    QString m_name;
    bool m_keepWrapper;
};

// Builds the launch values shared by the hosts in this file. No server address or port is set, so
// a test that finds one in the host knows a sign-in put it there.
ArgsInfo hostArgs()
{
    ArgsInfo a;
    a.loadType = 1;
    a.isStandalone = true;
    a.qmlFile.clear(); // no QML: the host object alone
    a.uiRemoteCtrlPort = ArgsInfo::kUrcpNotGiven;
    a.authType = QStringLiteral("basic");
    a.secureWebSocket = false; // the loopback server speaks plain ws
    return a;
}

// Returns the plain "Hello" when no installed translator knows the text. The English file answers
// "Hello (English)", so a loaded English file can be told from no file at all.
QString translated()
{
    return QCoreApplication::translate("TranslationTest", "Hello");
}

} // namespace

class TestPluginCalls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest calls init() and cleanup() around each test function and each data row, so every row
    // starts with a new host and new plug-ins.
    void init();
    void cleanup();

    void invokeWithReturnValue();
    void invokeQueuedRunsLater();
    void invokeNotFound_data();
    void invokeNotFound();
    void invokeUnknownMethod();
    void invokeRunsInCallersThread();
    void connectAndDisconnectSignals();
    void connectRefusals_data();
    void connectRefusals();

    void wrapperNullHost();
    void wrapperForwardingFailures();
    void messengerInfoAndStandalone();

    void blockingSignIn_data();
    void blockingSignIn();
    void blockingSignInRefusedAtOnce();
    void blockingSignInWaitIsBounded();
    void blockingSignInOnlyOnGuiThread();
    void blockingSignInHostDestroyedWhileWaiting();

    void languageTables_data();
    void languageTables();
    void translationFromCommandLine();
    void translationFromSettings();
    void translationWithoutSettingsPlugin();
    void translationSettingsWithoutWrapper();
    void translationFileMissing();

private:
    // Files `plugin` in the host's table under its id.
    void file(CallPlugin& plugin, const QString& id);
    // The translation folder as the host takes it: relative to the program's folder.
    static QString qmFolder();

    // Plug-ins hold the wrapper as the SDK's interface (whose declarations carry the default arguments).
    FrameworkWrapperBase& api() { return m_wrapper; }

    // Declared first and so destroyed last: the host and the plug-ins hold pointers to it.
    KRVNFrameworkWrapper m_wrapper;
    std::unique_ptr<CallPlugin> m_a, m_b, m_settings;
    std::unique_ptr<UIFramework> m_host;
};

// Stops the run early when the translation files were not built; otherwise the translation tests
// would fail with misleading texts.
void TestPluginCalls::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QString(TEST_QM_DIR) + "/Persian.qm"), TEST_QM_DIR);
}

void TestPluginCalls::init()
{
    // The logger is put in place before the host is built, so nothing the host writes from its
    // constructor on goes to the real library.
    g_ptTraceInfoUIFramework = &g_fake;
    g_nGivenModIdUIFramework = 2049;
    // The setting is static and outlives a host, so it is put back here and in cleanup() in case a
    // test that changed it failed half way.
    KRVNFrameworkWrapper::SetStartMessengerBlockWaitMs(0);
    m_a.reset(new CallPlugin(kIdA, QStringLiteral("pluginA")));
    m_b.reset(new CallPlugin(kIdB, QStringLiteral("pluginB")));
    m_host.reset(new UIFramework(hostArgs(), &m_wrapper));
    file(*m_a, kIdA);
    file(*m_b, kIdB);
    // Drops the records of building the host and filing the plug-ins, because many tests compare
    // the complete list.
    clearRecords();
}

void TestPluginCalls::cleanup()
{
    m_host.reset(); // before the plug-ins it lists
    m_a.reset();
    m_b.reset();
    m_settings.reset();
    // Cleared only after the host and the plug-ins are gone, so records written by their
    // destructors still find a logger.
    g_ptTraceInfoUIFramework = nullptr;
    KRVNFrameworkWrapper::SetStartMessengerBlockWaitMs(0);
}

// A failed check returns from this helper only; the test function goes on, though QtTest has
// already marked it as failed.
void TestPluginCalls::file(CallPlugin& plugin, const QString& id)
{
    QVERIFY(m_host->InitPluginInstanceAndStoreInfo(&plugin, id, true));
    QCOMPARE(m_host->GetObjPtr(id), static_cast<PluginBase*>(&plugin));
}

// SetTranslation() puts the program's folder in front of what it is given, so an absolute path
// would not work here.
QString TestPluginCalls::qmFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).relativeFilePath(TEST_QM_DIR);
}

// ---- calls between plug-ins --------------------------------------------------------------------------

void TestPluginCalls::invokeWithReturnValue()
{
    int sum = 0;
    QVERIFY(api().InvokePluginMthRet(m_host.get(), kIdB, "add", Q_RETURN_ARG(int, sum), Q_ARG(int, 2),
                                         Q_ARG(int, 40)));
    QCOMPARE(sum, 42); // filled before the call returned

    // All ten argument slots reach the target in order.
    QString joined;
    // Ten different values, so two swapped slots would show up in the joined text.
    const QString s[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    QVERIFY(api().InvokePluginMthRet(m_host.get(), kIdA, "join", Q_RETURN_ARG(QString, joined),
                                         Q_ARG(QString, s[0]), Q_ARG(QString, s[1]), Q_ARG(QString, s[2]),
                                         Q_ARG(QString, s[3]), Q_ARG(QString, s[4]), Q_ARG(QString, s[5]),
                                         Q_ARG(QString, s[6]), Q_ARG(QString, s[7]), Q_ARG(QString, s[8]),
                                         Q_ARG(QString, s[9])));
    QCOMPARE(joined, QStringLiteral("0,1,2,3,4,5,6,7,8,9"));
    QVERIFY(errors().isEmpty());
    // The two records carry different function names, and the texts are compared exactly as they
    // are logged.
    QVERIFY(records().contains("5 InvokePluginMthRet, Enter") && records().contains("5 InvokePluginMethodRet, Leave"));
}

void TestPluginCalls::invokeQueuedRunsLater()
{
    // A queued call is only posted to the plug-in's thread. The true result therefore says that
    // the call was accepted, not that it ran; the event loop inside QTRY_COMPARE delivers it.
    QVERIFY(api().InvokePluginMth(m_host.get(), kIdA, "mark", Qt::QueuedConnection, Q_ARG(int, 7)));
    QVERIFY(m_a->marks.isEmpty()); // posted, not run
    QTRY_COMPARE(m_a->marks, QList<int>{7});
    // A direct call runs at once.
    QVERIFY(api().InvokePluginMth(m_host.get(), kIdA, "mark", Qt::DirectConnection, Q_ARG(int, 8)));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(m_a->marks, (QList<int>{7, 8}));
}

void TestPluginCalls::invokeNotFound_data()
{
    QTest::addColumn<QString>("id");
    // The id contains letters, so the lower-case form is a different string; ids are matched
    // exactly.
    QTest::newRow("case differs") << kIdA.toLower();
    QTest::newRow("unknown") << QStringLiteral("00000000000000000000000000000000");
    QTest::newRow("empty") << QString();
}

void TestPluginCalls::invokeNotFound()
{
    QFETCH(QString, id);
    // A value that add() would not return for 1 and 2, so a result written by a failed call would
    // be noticed.
    int sum = -1;
    QVERIFY(!api().InvokePluginMthRet(m_host.get(), id, "add", Q_RETURN_ARG(int, sum), Q_ARG(int, 1),
                                          Q_ARG(int, 2)));
    QCOMPARE(sum, -1);
    QVERIFY(!api().InvokePluginMth(m_host.get(), id, "mark", Qt::DirectConnection, Q_ARG(int, 1)));
    // Each refused call leaves two records, first the host's reason and then the wrapper's own
    // failure. The order follows the two calls above.
    QCOMPARE(errors(), (QStringList{"2 InvokePluginMethodRet, Plugin ID or Object ID not found!",
                                    "2 InvokePluginMthRet, InvokePluginMethodRet failed",
                                    "2 InvokePluginMethod, Plugin ID or Object ID not found!",
                                    "2 InvokePluginMth, InvokePluginMethod failed"}));
    // The look-up added nothing: the id stays unknown.
    QCOMPARE(m_host->GetObjPtr(id)->pluginID, QString());
    // Asks the host directly, after GetObjPtr() has looked the id up as well: neither kind of
    // look-up may file an entry that a later call would find.
    QVERIFY(!m_host->InvokePluginMethodRet(id, "add", Q_RETURN_ARG(int, sum), Q_ARG(int, 1), Q_ARG(int, 2)));
}

void TestPluginCalls::invokeUnknownMethod()
{
    int sum = -1;
    // Has to be announced before the call that causes it; QtTest also fails the test if the
    // message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such method"));
    QVERIFY(!api().InvokePluginMthRet(m_host.get(), kIdA, "subtract", Q_RETURN_ARG(int, sum), Q_ARG(int, 1)));
    // Wrong argument types are Qt's refusal as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such method"));
    // The argument types must match the method's own: the text "1" is not converted to an int.
    QVERIFY(!api().InvokePluginMthRet(m_host.get(), kIdA, "add", Q_RETURN_ARG(int, sum), Q_ARG(QString, "1"),
                                          Q_ARG(int, 2)));
    // Neither refused call may have written to the return slot.
    QCOMPARE(sum, -1);
    // No method name at all: refused, not a crash.
    QVERIFY(!api().InvokePluginMth(m_host.get(), kIdA, nullptr, Qt::DirectConnection));
    // Only the wrapper's record: the host adds none of its own for Qt's refusals.
    QCOMPARE(errors(), (QStringList{"2 InvokePluginMthRet, InvokePluginMethodRet failed",
                                    "2 InvokePluginMthRet, InvokePluginMethodRet failed",
                                    "2 InvokePluginMth, InvokePluginMethod failed"}));
}

void TestPluginCalls::invokeRunsInCallersThread()
{
    int sum = 0;
    bool ok = false;
    // The plug-in belongs to the test's thread, yet the call from this second thread has to run at
    // once, without any help from the test's event loop, which stands still during wait().
    std::unique_ptr<QThread> caller(QThread::create([&] {
        ok = api().InvokePluginMthRet(m_host.get(), kIdA, "add", Q_RETURN_ARG(int, sum), Q_ARG(int, 3),
                                          Q_ARG(int, 4));
    }));
    caller->start();
    // The wait also orders the memory accesses: ok, sum and the plug-in's thread are read only
    // after the caller has ended.
    QVERIFY(caller->wait(10000));
    QVERIFY(ok);
    QCOMPARE(sum, 7);
    // Comparing the pointers is valid because the thread object still exists, held by the
    // unique_ptr, even though the thread has finished.
    QCOMPARE(m_a->thread, caller.get());
}

void TestPluginCalls::connectAndDisconnectSignals()
{
    QVERIFY(api().ConnPluginSig(m_host.get(), kIdA, SIGNAL(pinged(QString)), kIdB, SLOT(note(QString)),
                                    Qt::DirectConnection));
    // Sender and receiver the same plug-in.
    QVERIFY(api().ConnPluginSig(m_host.get(), kIdA, SIGNAL(pinged(QString)), kIdA, SLOT(note(QString)),
                                    Qt::AutoConnection));
    // Both connections deliver inside the emit: one is direct, and the automatic one joins objects
    // of the same thread. No event loop is needed before the notes are compared.
    emit m_a->pinged("one");
    QCOMPARE(m_b->notes, QStringList{"one"});
    QCOMPARE(m_a->notes, QStringList{"one"});

    // Cuts only the link to the second plug-in; the first one's connection to itself has to go on
    // working.
    QVERIFY(api().DisconnPluginSig(m_host.get(), kIdA, SIGNAL(pinged(QString)), kIdB));
    emit m_a->pinged("two");
    QCOMPARE(m_b->notes, QStringList{"one"});
    QCOMPARE(m_a->notes, (QStringList{"one", "two"}));
    // With a null signal: everything from the sender to the receiver.
    QVERIFY(api().DisconnPluginSig(m_host.get(), kIdA, nullptr, kIdA));
    emit m_a->pinged("three");
    QCOMPARE(m_a->notes, (QStringList{"one", "two"}));

    // Never connected: nothing to cut, still true.
    QVERIFY(api().DisconnPluginSig(m_host.get(), kIdB, SIGNAL(pinged(QString)), kIdA));
    // The disconnect that found nothing must not have been logged as an error either.
    QVERIFY(errors().isEmpty());
}

void TestPluginCalls::connectRefusals_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("qtWarning");
    // When an id is unknown the host gives its own reason and the wrapper adds the failure. When
    // Qt refuses the connection, only the wrapper's record appears, as in the shorter list below.
    const QStringList notFound{"2 ConnectPluginSignal, Plugin ID not found!",
                               "2 ConnPluginSig, ConnectPluginSignal failed"};
    const QStringList refused{"2 ConnPluginSig, ConnectPluginSignal failed"};
    // The SIGNAL macro puts a "2" in front of the signature and SLOT a "1". Without that code Qt
    // cannot tell what the text stands for and refuses it.
    QTest::newRow("signal without its code prefix")
        << kIdA << QByteArray("pinged(QString)") << kIdB << QByteArray(SLOT(note(QString))) << refused
        << "Use the SIGNAL macro";
    // The signature has the right form, but the plug-in has no slot of that name, so the refusal
    // comes from Qt's look-up in the receiver.
    QTest::newRow("no such slot") << kIdA << QByteArray(SIGNAL(pinged(QString))) << kIdB
                                  << QByteArray(SLOT(missing(QString))) << refused << "No such slot";
    QTest::newRow("sender unknown") << kIdA.toLower() << QByteArray(SIGNAL(pinged(QString))) << kIdB
                                    << QByteArray(SLOT(note(QString))) << notFound << "";
    QTest::newRow("receiver unknown") << kIdA << QByteArray(SIGNAL(pinged(QString))) << "nobody"
                                      << QByteArray(SLOT(note(QString))) << notFound << "";
    QTest::newRow("both unknown: one record")
        << "x" << QByteArray(SIGNAL(pinged(QString))) << "y" << QByteArray(SLOT(note(QString))) << notFound << "";
}

void TestPluginCalls::connectRefusals()
{
    QFETCH(QString, sender);
    QFETCH(QByteArray, signal);
    QFETCH(QString, receiver);
    QFETCH(QByteArray, method);
    QFETCH(QStringList, expected);
    QFETCH(QString, qtWarning);
    // Rows refused by the host never reach Qt, and announcing a message that does not come would
    // fail the test.
    if (!qtWarning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(qtWarning));
    QVERIFY(!api().ConnPluginSig(m_host.get(), sender, signal.constData(), receiver, method.constData(),
                                 Qt::AutoConnection));
    QCOMPARE(errors(), expected);
    // The return value alone would not prove it: emitting shows that no connection was left
    // behind.
    emit m_a->pinged("x");
    QVERIFY(m_b->notes.isEmpty());

    clearRecords();
    // GetObjPtr() still returns an object for an unknown id, but with an empty pluginID, so
    // comparing the ids tells whether the plug-in is filed.
    const bool known =
        m_host->GetObjPtr(sender)->pluginID == sender && m_host->GetObjPtr(receiver)->pluginID == receiver;
    // A text without the leading code digit makes Qt warn on disconnecting as well, but only when
    // both ids are known and the call gets as far as Qt.
    if (known && !std::isdigit(static_cast<unsigned char>(signal.at(0))))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Use the SIGNAL macro to unbind"));
    // The result depends only on the ids. With both known it is true even if there was no
    // connection to cut or Qt rejected the signal text.
    QCOMPARE(api().DisconnPluginSig(m_host.get(), sender, signal.constData(), receiver), known);
    if (!known)
        QCOMPARE(errors(), (QStringList{"2 DisconnectPluginSignal, Plugin ID not found!",
                                        "2 DisconnPluginSig, DisconnectPluginSignal failed"}));
}

// ---- the wrapper -------------------------------------------------------------------------------------

void TestPluginCalls::wrapperNullHost()
{
    FrameworkWrapperBase& w = api();
    // Start values that differ from what a working call would write, so the checks after the loop
    // show that no output was touched.
    int out = -1;
    QString text = QStringLiteral("untouched");
    unsigned long port = 7;
    ConfigPluginServer config;
    // The name does double duty: it labels a failure and is built into the expected records, so it
    // must equal the function name that the wrapper logs.
    struct Call {
        QString name;
        std::function<bool()> call;
    };
    const std::vector<Call> calls{
        {"SendCmd", [&] { return w.SendCmd(nullptr, kIdA, "r", QVariant(), nullptr, false, QString()); }},
        {"SendCmdEx", [&] { return w.SendCmdEx(nullptr, kIdA, &config, "r", QVariant(), nullptr); }},
        {"SubscribeEvtEx", [&] { return w.SubscribeEvtEx(nullptr, kIdA, &config, "AllEvent"); }},
        {"InvokePluginMthRet",
         [&] {
             return w.InvokePluginMthRet(nullptr, kIdA, "add", Q_RETURN_ARG(int, out), Q_ARG(int, 1), Q_ARG(int, 2));
         }},
        {"InvokePluginMth",
         [&] { return w.InvokePluginMth(nullptr, kIdA, "mark", Qt::DirectConnection, Q_ARG(int, 1)); }},
        {"ConnPluginSig",
         [&] {
             return w.ConnPluginSig(nullptr, kIdA, SIGNAL(pinged(QString)), kIdB, SLOT(note(QString)),
                                    Qt::AutoConnection);
         }},
        {"DisconnPluginSig", [&] { return w.DisconnPluginSig(nullptr, kIdA, SIGNAL(pinged(QString)), kIdB); }},
        {"GetMessengerInfo", [&] { return w.GetMessengerInfo(nullptr, &text, &port, &text, &text, &text); }},
        {"IsStandalone", [&] { return w.IsStandalone(nullptr); }},
        {"StartMessengerBlock", [&] { return w.StartMessengerBlock(nullptr, "127.0.0.1", 1, "u", "p", "basic"); }},
    };
    // The list is compared as a whole, so the null host must be noticed between Enter and Leave,
    // with one error and nothing further logged. For SendCmd that is "5 SendCmd, Enter", "2
    // SendCmd, UIFramework is NULL", "5 SendCmd, Leave".
    for (const Call& c : calls) {
        clearRecords();
        QVERIFY2(!c.call(), qPrintable(c.name));
        QCOMPARE(records(), (QStringList{"5 " + c.name + ", Enter", "2 " + c.name + ", UIFramework is NULL",
                                         "5 " + c.name + ", Leave"}));
    }
    QCOMPARE(out, -1);
    QCOMPARE(text, QStringLiteral("untouched"));
    QCOMPARE(port, 7ul);
    // The direct call to "mark" would have left a value here at once.
    QVERIFY(m_a->marks.isEmpty());
}

void TestPluginCalls::wrapperForwardingFailures()
{
    // Not signed in: the request and the subscription are refused by the host.
    QVERIFY(!api().SendCmd(m_host.get(), kIdA, "GetSomething", QVariant(), nullptr, false, QString()));
    QVERIFY2(errors().contains("2 SendCmd, SendCommand failed"), qPrintable(records().join('\n')));
    // The wrapper's failure must be the last error; what the host logs before it is left open.
    QCOMPARE(errors().last(), QStringLiteral("2 SendCmd, SendCommand failed"));

    // A configuration of another type is refused before anything else.
    struct Other : ConfigBase {
        // A type text the host does not handle; the check goes by this text.
        Other() { SetType("XXXX"); }
    } other;
    clearRecords();
    QVERIFY(!api().SendCmdEx(m_host.get(), kIdA, &other, "GetSomething", QVariant(), nullptr));
    QCOMPARE(errors(), (QStringList{"2 SendCommandEx, Config type not support!", "2 SendCmdEx, SendCommandEx failed"}));
    clearRecords();
    QVERIFY(!api().SubscribeEvtEx(m_host.get(), kIdA, &other, "AllEvent"));
    // The spelling SubscriveEventEx is part of the logged text, so it has to be matched letter for
    // letter.
    QCOMPARE(errors(), (QStringList{"2 SubscriveEventEx, Config type not support!",
                                    "2 SubscribeEvtEx, SubscriveEventEx failed"}));
}

void TestPluginCalls::messengerInfoAndStandalone()
{
    // A null output pointer means that the caller does not want that value; even with all five
    // null the call succeeds.
    QVERIFY(api().GetMessengerInfo(m_host.get(), nullptr, nullptr, nullptr, nullptr, nullptr));
    QCOMPARE(records(), (QStringList{"5 GetMessengerInfo, Enter", "5 GetMessengerInfo, Leave"}));

    // A second host whose values differ from those of hostArgs(), so an answer taken from the
    // wrong host would be noticed.
    ArgsInfo args = hostArgs();
    args.host = "10.0.0.9";
    args.port = 443;
    args.username = "op";
    args.password = "pw";
    args.authType = "ad";
    args.isStandalone = false;
    UIFramework other(args, &m_wrapper);
    unsigned long port = 0;
    // The outputs are independent of each other: a single one can be asked for while the others
    // stay null.
    QVERIFY(api().GetMessengerInfo(&other, nullptr, &port, nullptr, nullptr, nullptr));
    QCOMPARE(port, 443ul);
    QString host, user, password, auth;
    QVERIFY(api().GetMessengerInfo(&other, &host, &port, &user, &password, &auth));
    QCOMPARE(QStringList({host, user, password, auth}), QStringList({"10.0.0.9", "op", "pw", "ad"}));
    // Values changed later (as a sign-in changes them) are what it reports.
    other.SetHost("10.0.0.10");
    // The largest 16-bit port, which must come back unchanged through the wider unsigned long.
    other.SetPort(65535);
    other.SetUsername("op2");
    other.SetPassword("pw2");
    other.SetAuthType("basic");
    QVERIFY(api().GetMessengerInfo(&other, &host, &port, &user, &password, &auth));
    QCOMPARE(port, 65535ul);
    QCOMPARE(QStringList({host, user, password, auth}), QStringList({"10.0.0.10", "op2", "pw2", "basic"}));

    // Two hosts share one wrapper here, so the answer has to come from the handle passed in and
    // not from anything the wrapper remembers.
    QCOMPARE(api().IsStandalone(&other), false);
    QCOMPARE(api().IsStandalone(m_host.get()), true);
}

void TestPluginCalls::blockingSignIn_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("refusedPort");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("status"); // the connection status the server reports
    QTest::newRow("connected") << "secret" << false << true << 0;
    QTest::newRow("connected, other status") << "secret" << false << true << 4;
    QTest::newRow("wrong password") << "wrong" << false << false << 0;
    QTest::newRow("refused port") << "secret" << true << false << 0;
}

void TestPluginCalls::blockingSignIn()
{
    QFETCH(QString, password);
    QFETCH(bool, refusedPort);
    QFETCH(bool, expected);
    QFETCH(int, status);
    LoopbackServer server;
    QVERIFY2(server.listen(false), qPrintable(server.lastError()));
    server.setCredentials("admin", "secret");
    // Makes the server compare the credentials and report the row's status after a successful
    // sign-in.
    server.setSignIn(LoopbackServer::SignIn::Check, status);
    quint16 port = server.port();
    if (refusedPort) {
        QTcpServer probe; // a port that was free a moment ago and has nobody listening now
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    // The spies are attached before the call because the outcome is signalled while
    // StartMessengerBlock() is still waiting.
    QSignalSpy connectedSpy(m_host.get(), &UIFramework::messengerConnected);
    QSignalSpy failedSpy(m_host.get(), &UIFramework::messengerAuthenticationFailed);
    QSignalSpy errorSpy(m_host.get(), &UIFramework::messengerError);

    QCOMPARE(api().StartMessengerBlock(m_host.get(), "127.0.0.1", port, "admin", password, "basic"), expected);
    QCOMPARE(connectedSpy.count(), expected ? 1 : 0);
    if (expected) // any connection counts, whatever its status
        QCOMPARE(int(connectedSpy.at(0).at(0).value<FrameworkCommon::ConnectedStatus>()), status);
    // A wrong password reaches a server that answers, so it counts as a failed authentication; a
    // refused port never gets that far and shows as a socket error instead.
    QCOMPARE(failedSpy.count(), !expected && !refusedPort ? 1 : 0);
    // At least one, since the check does not depend on how many errors a single refused connection
    // raises.
    QVERIFY(refusedPort ? errorSpy.count() >= 1 : errorSpy.isEmpty());
    // This holds for the failing rows too: the values are stored whether or not the sign-in
    // succeeds.
    QCOMPARE(m_host->GetPort(), port); // the values were taken over by the host
    QCOMPARE(m_host->GetPassword(), password);
    QVERIFY(!m_host->GetPasswordHashed());
    // Exactly one of each, so the call is traced once on the way in and once on the way out on
    // success and failure alike.
    QCOMPARE(records().filter("StartMessengerBlock, Enter").size(), 1);
    QCOMPARE(records().filter("StartMessengerBlock, Leave").size(), 1);

    if (expected) {
        // Signed in: the forwarded request and subscription are accepted, without an error record.
        clearRecords();
        // The counterpart of wrapperForwardingFailures(), where the same request is refused
        // because nobody has signed in.
        QVERIFY(api().SendCmd(m_host.get(), kIdA, "GetSomething", QVariantMap{{"a", 1}}, nullptr, false, QString()));
        ConfigPluginServer config(kIdB, QString(), false);
        QVERIFY(api().SubscribeEvtEx(m_host.get(), kIdA, &config, "SomeEvent"));
        QVERIFY2(errors().isEmpty(), qPrintable(errors().join('\n')));
    }

    // Later link signals no longer reach the finished wait (it would write to a dead stack frame).
    QSignalSpy gone(m_host.get(), &UIFramework::messengerDisconnected);
    // The disconnect may be signalled inside this call or later from the event loop, so the check
    // accepts a signal already counted as well as one still to come.
    m_host->stopMessenger();
    if (expected)
        QVERIFY(gone.count() == 1 || gone.wait(5000));
    // Emitted by hand because the real link is already down; both signals are among the outcomes
    // that the wait had to listen for.
    emit m_host->messengerError(QAbstractSocket::RemoteHostClosedError);
    emit m_host->messengerConnected(FrameworkCommon::ConnStatusOthers);
    // Gives deliveries that were queued a chance to run while the test is still watching.
    QTest::qWait(10);
}

void TestPluginCalls::blockingSignInRefusedAtOnce()
{
    // An address that makes no URL: the attempt never starts and no outcome will come.
    QElapsedTimer clock;
    // The time shows that the call returned by itself: had it entered the wait with no outcome to
    // come, it would have stayed there.
    clock.start();
    QVERIFY(!api().StartMessengerBlock(m_host.get(), "bad host", 443, "admin", "secret", "basic"));
    QVERIFY(clock.elapsed() < 2000);
    QVERIFY(errors().contains("2 StartMessengerBlock, startMessenger failed"));

    // While an attempt is in progress a second one cannot start either.
    LoopbackServer server;
    QVERIFY(server.listen(false));
    // Keeps the first attempt open, so the second meets one that is neither connected nor failed.
    server.setSignIn(LoopbackServer::SignIn::NeverAnswer);
    // The plain form returns as soon as the attempt is under way and does not wait for its
    // outcome.
    QVERIFY(m_host->startMessenger("127.0.0.1", server.port(), "admin", "secret", "basic"));
    clock.restart();
    QVERIFY(!api().StartMessengerBlock(m_host.get(), "127.0.0.1", server.port(), "admin", "secret", "basic"));
    QVERIFY(clock.elapsed() < 2000);
    // The refused second call must not be relied on to end the first attempt, which is still open
    // here.
    m_host->stopMessenger();
}

void TestPluginCalls::blockingSignInWaitIsBounded()
{
    // A server that takes the connection and never answers the WebSocket handshake: without a bound
    // the wait would last as long as the socket.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // Short enough for a quick test; the same number appears in the expected record below.
    KRVNFrameworkWrapper::SetStartMessengerBlockWaitMs(400);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!api().StartMessengerBlock(m_host.get(), "127.0.0.1", silent.serverPort(), "admin", "secret",
                                           "basic"));
    // The lower limit proves that the call really waited and leaves 50 ms for an imprecise timer.
    // The upper one proves that the bound ended the wait.
    QVERIFY(clock.elapsed() >= 350 && clock.elapsed() < 5000);
    QVERIFY(errors().contains("2 StartMessengerBlock, no answer from the server within 400 ms"));

    // The abandoned attempt was stopped: a new one can start and succeed.
    KRVNFrameworkWrapper::SetStartMessengerBlockWaitMs(0);
    LoopbackServer server;
    QVERIFY(server.listen(false));
    // Succeeds only if the attempt that timed out is no longer in progress, since a second attempt
    // is refused while one is open, as blockingSignInRefusedAtOnce() shows.
    QVERIFY(api().StartMessengerBlock(m_host.get(), "127.0.0.1", server.port(), "admin", "secret", "basic"));
    m_host->stopMessenger();
}

void TestPluginCalls::blockingSignInOnlyOnGuiThread()
{
    LoopbackServer server;
    QVERIFY(server.listen(false));
    // Starts as true, so the check below fails if the thread never stored an answer.
    bool result = true;
    std::unique_ptr<QThread> caller(QThread::create([&] {
        result = api().StartMessengerBlock(m_host.get(), "127.0.0.1", server.port(), "admin", "secret", "basic");
    }));
    caller->start();
    // The GUI thread runs no event loop while it waits here, so the call has to return without
    // needing one.
    QVERIFY(caller->wait(10000));
    QVERIFY(!result);
    QCOMPARE(errors(), QStringList{"2 StartMessengerBlock, not called on the GUI thread"});
    QCOMPARE(m_host->GetPort(), quint16(0)); // nothing was started or taken over
}

void TestPluginCalls::blockingSignInHostDestroyedWhileWaiting()
{
    // Something run by the wait's event loop destroys the host: the wait ends at once and does not
    // touch the host again.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // Far above the 10 seconds checked below, so an early return can only come from the host's
    // destruction and not from this bound.
    KRVNFrameworkWrapper::SetStartMessengerBlockWaitMs(20000);
    // Nothing else runs an event loop in this test, so the timer fires inside the wait, with
    // StartMessengerBlock() still on the stack.
    QTimer::singleShot(100, this, [this] { m_host.reset(); });
    QElapsedTimer clock;
    clock.start();
    // Copied beforehand because m_host is emptied during the call; the pointer must not be used
    // after that.
    UIFramework* host = m_host.get();
    QVERIFY(!api().StartMessengerBlock(host, "127.0.0.1", silent.serverPort(), "admin", "secret", "basic"));
    QVERIFY(!m_host);
    QVERIFY(clock.elapsed() < 10000);
    // The reason is logged through the wrapper, which outlives the host.
    QVERIFY(errors().contains("2 StartMessengerBlock, UIFramework was destroyed while waiting"));
}

// ---- translations ---------------------------------------------------------------------------------------

void TestPluginCalls::languageTables_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("qm");
    QTest::newRow("English") << "English" << 31 << "English";
    QTest::newRow("Chinese (Traditional)") << "Chinese (Traditional)" << 25 << "TradChinese";
    QTest::newRow("Chinese (Simplified)") << "Chinese (Simplified)" << 0 << "SimpleChinese";
    QTest::newRow("French") << "French" << 37 << "French";
    QTest::newRow("Italian") << "Italian" << 58 << "Italian";
    QTest::newRow("German") << "German" << 42 << "German";
    QTest::newRow("Spanish") << "Spanish" << 111 << "Spanish";
    QTest::newRow("Japanese") << "Japanese" << 59 << "Japanese";
    QTest::newRow("Czech") << "Czech" << 28 << "Czech";
    QTest::newRow("Portuguese") << "Portuguese" << 91 << "Portuguese";
    QTest::newRow("Russian") << "Russian" << 96 << "Russian";
    // The name of the language and that of its file differ here, so the file cannot be derived
    // from the string; it is found through the code 89.
    QTest::newRow("Farsi") << "Farsi" << 89 << "Persian";
    QTest::newRow("User Defined") << "User Defined" << 360 << "UserDefine";
    // Names are matched with their case. "english" matches nothing and gets 31 only because that
    // is the fallback, the same code as for an unknown language.
    QTest::newRow("lower case") << "english" << 31 << "English";
    QTest::newRow("unknown") << "Klingon" << 31 << "English";
    // The file for Korean exists under code 66, but that code can only come from the settings
    // plug-in, never from a string.
    QTest::newRow("Korean has no string") << "Korean" << 31 << "English";
}

void TestPluginCalls::languageTables()
{
    QFETCH(QString, language);
    QFETCH(int, code);
    QFETCH(QString, qm);
    // The two tables are used one after the other: "Farsi" gives 89, and 89 gives "Persian".
    QCOMPARE(UIFramework::GetLanguageCodeFromString(language), code);
    QCOMPARE(UIFramework::GetQmFileName(code), qm);
    QCOMPARE(UIFramework::GetQmFileName(66), QStringLiteral("Korean"));
    // An unknown code falls back to English, just as an unknown string does.
    QCOMPARE(UIFramework::GetQmFileName(12345), QStringLiteral("English"));
}

void TestPluginCalls::translationFromCommandLine()
{
    // Filed under the fixed id by which the host looks for its settings plug-in; the tests that
    // leave this out cover a host without one.
    m_settings.reset(new CallPlugin(kSettingsId, QString()));
    file(*m_settings, kSettingsId);
    clearRecords();
    m_host->SetTranslation("Farsi", qmFolder());
    // The string was turned into its code before it was stored, and stored once.
    QCOMPARE(m_settings->stored, QList<int>{89});
    QCOMPARE(m_settings->languageAsked, 0); // never asked when the command line names one
    QCOMPARE(translated(), QString::fromUtf8("سلام"));
    const QString folder = QCoreApplication::applicationDirPath() + '/' + qmFolder();
    // Only level 3 is compared, since the call to the plug-in adds trace records of level 5 in
    // between.
    const QStringList info = records().filter(QRegularExpression("^3 "));
    QCOMPARE(info, (QStringList{"3 SetTranslation, language string: Farsi",
                                "3 SetLanguageCodeToSetting, Set language code to setting success ? 1",
                                "3 SetTranslation, load language qm file path: " + folder +
                                    ", name: Persian, load success ? 1, install success ? 1"}));
    // Shows that the code was stored through the wrapper's call and not by the host reaching the
    // plug-in directly.
    QVERIFY(records().contains("5 InvokePluginMth, Enter"));

    // A string that matches none is stored as English, replacing what the plug-in kept.
    m_host->SetTranslation("english", qmFolder());
    QCOMPARE(m_settings->stored, (QList<int>{89, 31}));
    QCOMPARE(translated(), QStringLiteral("Hello (English)"));
}

void TestPluginCalls::translationFromSettings()
{
    m_settings.reset(new CallPlugin(kSettingsId, QString()));
    // Korean has no language string, so this translation can only have come from the code that the
    // plug-in answers.
    m_settings->languageAnswer = 66;
    file(*m_settings, kSettingsId);
    clearRecords();
    // An empty language string makes the host ask the settings plug-in.
    m_host->SetTranslation(QString(), qmFolder());
    QCOMPARE(m_settings->languageAsked, 1);
    // A code that was read from the settings is not written back to them.
    QVERIFY(m_settings->stored.isEmpty());
    QCOMPARE(translated(), QString::fromUtf8("안녕하세요"));
    const QStringList info = records().filter(QRegularExpression("^3 "));
    // The code is fetched and reported before the file is loaded; the load record is checked
    // separately because it contains the path.
    QCOMPARE(info.mid(0, 2), (QStringList{"3 GetLanguageCodeFromSetting, Get language code from setting success ? 1",
                                          "3 SetTranslation, language code is: 66"}));
    QVERIFY(info.last().endsWith("name: Korean, load success ? 1, install success ? 1"));

    // A code the host does not know gives the English file.
    m_settings->languageAnswer = 4242;
    // The plug-in is asked again on each call, so a changed answer takes effect without a new
    // host.
    m_host->SetTranslation(QString(), qmFolder());
    QCOMPARE(translated(), QStringLiteral("Hello (English)"));
}

void TestPluginCalls::translationWithoutSettingsPlugin()
{
    m_host->SetTranslation(QString(), qmFolder());
    QCOMPARE(translated(), QStringLiteral("Hello (English)"));
    const QStringList info = records().filter(QRegularExpression("^3 "));
    // Being first, this record also shows that the default 31 was taken without an attempt to read
    // the settings.
    QCOMPARE(info.first(), QStringLiteral("3 SetTranslation, language code is: 31"));
    QVERIFY(records().filter("GetLanguageCodeFromSetting").isEmpty());

    // With a language string nothing is stored, nothing is written of it, and the table is unchanged.
    clearRecords();
    m_host->SetTranslation("Farsi", qmFolder());
    QCOMPARE(translated(), QString::fromUtf8("سلام"));
    QVERIFY(records().filter("SetLanguageCodeToSetting").isEmpty());
    // Fails because the id is still not filed: looking for the settings plug-in in the calls above
    // must not have added an entry.
    QVERIFY(!m_host->InvokePluginMethod(kSettingsId, "setLanguage", Qt::DirectConnection, Q_ARG(int, 1)));
    QCOMPARE(errors(), QStringList{"2 InvokePluginMethod, Plugin ID or Object ID not found!"});
}

void TestPluginCalls::translationSettingsWithoutWrapper()
{
    // The last argument makes the plug-in drop its wrapper. The host finds it under the settings
    // id but has no wrapper to call it through.
    m_settings.reset(new CallPlugin(kSettingsId, QString(), false));
    m_settings->languageAnswer = 66;
    file(*m_settings, kSettingsId);
    clearRecords();
    m_host->SetTranslation(QString(), qmFolder());
    // The plug-in's answer of 66 would have given Korean; since it cannot be asked, the host
    // reports the failure and goes on with 31.
    QCOMPARE(m_settings->languageAsked, 0);
    QVERIFY(records().contains("3 GetLanguageCodeFromSetting, Get language code from setting success ? 0"));
    QVERIFY(records().contains("3 SetTranslation, language code is: 31"));
    m_host->SetTranslation("German", qmFolder());
    // The failed store is only recorded and nothing reaches the plug-in.
    QVERIFY(records().contains("3 SetLanguageCodeToSetting, Set language code to setting success ? 0"));
    QVERIFY(m_settings->stored.isEmpty());
}

void TestPluginCalls::translationFileMissing()
{
    // Persian is loaded first, so that a translator left unchanged by the failed load would show
    // up in the text below.
    m_host->SetTranslation("Farsi", qmFolder());
    QCOMPARE(translated(), QString::fromUtf8("سلام"));
    // No German file: the translator is emptied and installed all the same (Qt calls installing an
    // empty translator a failure, though it takes it).
    m_host->SetTranslation("German", qmFolder());
    // The untranslated source text, so neither the previous language nor the English file is used
    // when a file is missing.
    QCOMPARE(translated(), QStringLiteral("Hello"));
    QVERIFY(records().last().endsWith("name: German, load success ? 0, install success ? 0"));
    // The default folder below the program holds no files in the test tree.
    m_host->SetTranslation("Farsi", "language");
    QCOMPARE(translated(), QStringLiteral("Hello"));
    QVERIFY(records().last().startsWith("3 SetTranslation, load language qm file path: " +
                                        QCoreApplication::applicationDirPath() + "/language, name: Persian"));
}

// Creates an application object on the main thread, which makes this the GUI thread that
// StartMessengerBlock() insists on.
QTEST_MAIN(TestPluginCalls)
#include "tst_plugincalls.moc"
