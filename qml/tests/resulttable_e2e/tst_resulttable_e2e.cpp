// End to end: a copy of Kesl2 with the alarm-search plug-in and the topology stand-in in its plugin/
// folder signs in to the loopback server and shows the plug-in's result model in the result table.
// The first search is answered in two partial replies and a final one, 120 entries in all; the second
// is refused. The document reports what the table draws.
#include "AlarmSearchE2e.h"
#include "ResultTableE2ePaths.h"

#include <QtTest>

class TestResultTableEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void alarmResultsInTheTable();
};

namespace {
QVariantMap Entry(int n)
{
    return {{"alarmID", QStringLiteral("alarm-%1").arg(n, 3, 10, QLatin1Char('0'))}, {"alarmRelayPath", "relayA"},
            {"alarmTriggerType", "CamEvent"}, {"alarmTriggerEvent", "Motion"},
            {"timeStamp", qlonglong(n) * 1000}, {"offsetFromUTC", 0}, {"alarmName", QStringLiteral("Gate %1").arg(n)}};
}
} // namespace

void TestResultTableEndToEnd::alarmResultsInTheTable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString capture = dir.filePath("capture.log");
    const QString program = AlarmSearchE2e::stage(
        dir, {KESL2_PATH, CAPTURE_LOGGER_PATH, KRVNTREEMODEL_PATH, ALARM_PLUGIN_PATH, TOPOLOGY_PLUGIN_PATH});
    QVERIFY(!program.isEmpty());
    QVERIFY(ProgramSandbox::copyTree(QML_MODULES_DIR, dir.filePath("bin/qml")));

    LoopbackServer server;
    QVERIFY2(server.listen(), qPrintable(server.lastError()));
    int searches = 0;
    AlarmSearchE2e::onSearch(server, this, [&](const AlarmSearchE2e::Search& search) {
        if (++searches > 1) {
            server.sendReply(search.commandId, false, true, QString());
            return;
        }
        QList<QVariantList> parts{{}, {}, {}};
        for (int n = 1; n <= 120; ++n)
            parts[(n - 1) / 40] << Entry(n);
        AlarmSearchE2e::answer(server, search, parts);
    });

    qRegisterMetaType<QProcess::ExitStatus>();
    QProcess p;
    QProcessEnvironment env = ProgramSandbox::environment(dir, capture);
    // the table's window draws offscreen without OpenGL
    env.insert("QT_QUICK_BACKEND", "software");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QSignalSpy finished(&p, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    p.start(program, {"--qml", QUrl::fromLocalFile(QString(TEST_QML_DIR) + "/resulttable_e2e.qml").toString(),
                      "-n", "--host", "127.0.0.1", "--port", QString::number(server.port()), "--user", "admin",
                      "--pwd", "secret"});
    QVERIFY(finished.wait(90000));
    const QString output = QString::fromLocal8Bit(p.readAll());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(output));

    const QString tag = QStringLiteral("3 ~#Test,Table,3#~");
    const QStringList lines = ProgramSandbox::records(capture).filter(tag);
    const QString all = lines.join('\n');
    QCOMPARE(searches, 2);
    QVERIFY2(lines.contains(tag + "RESP 1 true"), qPrintable(all));
    // The first search's rows, each cell as served (the station name from the topology stand-in).
    const int first = lines.indexOf(tag + "ROWS 120");
    QVERIFY2(first >= 0, qPrintable(all));
    for (int n = 1; n <= 120; ++n) {
        const QString expected = QStringLiteral("%1ROW %2 Alpha|alarm-%3|Gate %4|1970/01/01 %5")
                                     .arg(tag)
                                     .arg(n - 1)
                                     .arg(n, 3, 10, QLatin1Char('0'))
                                     .arg(n)
                                     .arg(QTime(0, 0).addSecs(n).toString("hh:mm:ss"));
        QCOMPARE(lines.value(first + n), expected);
    }
    // The second search empties the table at once; refused, it leaves it empty.
    QVERIFY2(lines.contains(tag + "COUNTS 0"), qPrintable(lines.mid(first + 120).join(QLatin1Char('\n'))));
    QVERIFY2(lines.contains(tag + "RESP 2 false"), qPrintable(all));
    QCOMPARE(lines.filter(tag + "ROWS ").last(), tag + "ROWS 0");
    // No QML warning on the way, in the log or on the console.
    const QString log = ProgramSandbox::records(capture).join('\n');
    QVERIFY2(!log.contains(".qml:"), qPrintable(log));
    QVERIFY2(!output.contains(".qml:"), qPrintable(output));
}

QTEST_GUILESS_MAIN(TestResultTableEndToEnd)
#include "tst_resulttable_e2e.moc"
