// End to end: the real program, under the display of the run, with four readiness plug-ins and no
// client-settings plug-in, signs in to the loopback management server through the real sign-in form.
// The keys are typed into the form by the remote-control build of the test plug-in; what the page
// shows comes back through the program's log (the capture logger beside the program).
#include <QtTest>

#include <QTcpServer>

#include "LoopbackServer.h"
#include "ProgramSandbox.h"
#include "E2eTestPaths.h"

#include <csignal>

class TstSigninE2e : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rightPasswordReachesTheMainPanel();
    void wrongPasswordIsShownBesideTheUserName();
    void refusedConnectionIsShownAboveTheForm();

private:
    bool stage();
    void run(const QString& password, quint16 port = 0);
    QStringList uiErrors() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_capture;
    QProcess m_process;
    LoopbackServer m_server;
};

void TstSigninE2e::init()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("missing display: run under xvfb-run");
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(stage());
    m_server.setCredentials(QStringLiteral("admin"), QStringLiteral("secret"));
    m_server.setSignIn(LoopbackServer::SignIn::Check, 0);
    LoopbackServer::ReplyScript echo;
    echo.echoPayload = true;
    m_server.setDefaultReply(echo);
    if (m_server.port() == 0)
        QVERIFY2(m_server.listen(false), qPrintable(m_server.lastError()));
}

void TstSigninE2e::cleanup()
{
    if (m_process.state() != QProcess::NotRunning) {
        ::kill(m_process.processId(), SIGTERM);
        if (!m_process.waitForFinished(30000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_dir.reset();
}

// The program, the capture logger as its logging library, the outside QML modules and the five test
// plug-ins, in a temporary program folder.
bool TstSigninE2e::stage()
{
    m_program = ProgramSandbox::stageProgram(*m_dir, KESL2_PATH, CAPTURE_LOGGER_PATH, true);
    if (m_program.isEmpty())
        return false;
    const QString bin = QFileInfo(m_program).absolutePath();
    if (!ProgramSandbox::copyTree(QML_MODULES_DIR, bin + "/qml"))
        return false;
    const QStringList plugins = QDir(READINESS_PLUGIN_DIR).entryList({"librp_*.so"}, QDir::Files);
    if (plugins.size() != 5)
        return false;
    for (const QString& p : plugins)
        if (!QFile::copy(QString(READINESS_PLUGIN_DIR) + "/" + p, bin + "/plugin/" + p))
            return false;
    // The remote-control plug-in plays the site's scripted media: its library beside the program,
    // where the plug-in's run path finds it.
    const QString scripted = QStringLiteral("libkesl_scripted_media.so");
    if (!QFile::link(QFileInfo(KESL2_PATH).absolutePath() + "/" + scripted, bin + "/" + scripted))
        return false;
    m_capture = m_dir->filePath("capture.log");
    return true;
}

// Starts the program on the display and types address, port, user name and password into the
// form, then Enter.
void TstSigninE2e::run(const QString& password, quint16 port)
{
    QProcessEnvironment env = ProgramSandbox::environment(*m_dir, m_capture);
    env.remove("QT_QPA_PLATFORM");
    env.insert("KESL_E2E_KEYS", QStringLiteral("text:127.0.0.1|key:Tab|wait:300|text:%1|key:Tab|text:admin|key:Tab|"
                                               "text:%2|key:Return")
                                    .arg(port ? port : m_server.port())
                                    .arg(password));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(m_program, {"--nonsecure"});
    QVERIFY(m_process.waitForStarted(10000));
}

// Error and fatal records of the user interface ("UI" category).
QStringList TstSigninE2e::uiErrors() const
{
    return ProgramSandbox::records(m_capture).filter(QRegularExpression(R"(^[12] .*~#UI,)"));
}

void TstSigninE2e::rightPasswordReachesTheMainPanel()
{
    run(QStringLiteral("secret"));
    QTRY_VERIFY2_WITH_TIMEOUT(ProgramSandbox::captured(m_capture).contains("E2E state page=0 panel=1"),
                              qPrintable(ProgramSandbox::records(m_capture).filter("E2E").join('\n')), 60000);
    QVERIFY(m_server.signedInCount() >= 1);
    const QStringList records = ProgramSandbox::records(m_capture);
    QVERIFY(!records.filter("UIF - onMessengerConnected:0").isEmpty());
    QVERIFY2(uiErrors().isEmpty(), qPrintable(uiErrors().join('\n')));
    // the password went to the server, never to the log
    QVERIFY(!ProgramSandbox::captured(m_capture).contains("secret"));
}

void TstSigninE2e::wrongPasswordIsShownBesideTheUserName()
{
    run(QStringLiteral("wrong-one"));
    QTRY_VERIFY2_WITH_TIMEOUT(
        ProgramSandbox::captured(m_capture)
            .contains("E2E state page=1 panel=0 password=0 tipUser=[Failed to verify user name and password]"),
        qPrintable(ProgramSandbox::records(m_capture).filter("E2E").join('\n')), 60000);
    QCOMPARE(m_server.signedInCount(), 0);
    QVERIFY(!ProgramSandbox::records(m_capture).filter("UIF - onMessengerAuthenticationFailed:0").isEmpty());
    QVERIFY2(uiErrors().isEmpty(), qPrintable(uiErrors().join('\n')));
    QVERIFY(!ProgramSandbox::captured(m_capture).contains("wrong-one"));
}

void TstSigninE2e::refusedConnectionIsShownAboveTheForm()
{
    // a port nobody listens on: the link reports a socket error, then its end
    quint16 closed = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closed = probe.serverPort();
    }
    run(QStringLiteral("secret"), closed);
    QTRY_VERIFY2_WITH_TIMEOUT(
        ProgramSandbox::captured(m_capture).contains("E2E state page=1 panel=0 password=6 tipUser=[] "
                                                     "tipForm=[Failed to connect to server]"),
        qPrintable(ProgramSandbox::records(m_capture).filter("E2E").join('\n')), 60000);
    QVERIFY(!ProgramSandbox::records(m_capture).filter("UIF - onMessengerError:").isEmpty());
    QVERIFY(!ProgramSandbox::records(m_capture).filter("UIF - onMessengerDisconnected").isEmpty());
    QVERIFY2(uiErrors().isEmpty(), qPrintable(uiErrors().join('\n')));
}

QTEST_MAIN(TstSigninE2e)
#include "tst_signin_e2e.moc"
