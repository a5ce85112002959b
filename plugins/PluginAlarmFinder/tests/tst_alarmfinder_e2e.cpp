// End to end: a copy of Kesl2 with the alarm-search plug-in and a topology stand-in in its plugin/
// folder signs in to the loopback server; a test QML searches two stations, the server answers each
// request with two partial replies and a final one, and the QML reports the rows its view shows.
#include "AlarmSearchE2e.h"
#include "PluginTestPaths.h"

#include <QtTest>

// Checks a search across a process boundary. The server handler notes the relay path of each
// request and answers it at once, while the child's QML writes its results as log records to a
// capture file. Once the child has exited, the noted paths and captured lines are compared with
// fixed expectations.
class TestAlarmFinderEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void searchTwoStations();
};

namespace {
QVariantMap Entry(const QString& relay, int n)
{
    // n counts seconds: n = 3 gives 3000 ms, and the 3600 s offset turns that into 01:00:03 in the
    // expected row.
    return {{"alarmID", QStringLiteral("%1-%2").arg(relay).arg(n)}, {"alarmRelayPath", relay},
            {"alarmTriggerType", "CamEvent"}, {"alarmTriggerEvent", "Motion"},
            {"timeStamp", qlonglong(n) * 1000}, {"offsetFromUTC", 3600}, {"alarmName", "Gate%201"}};
}
} // namespace

void TestAlarmFinderEndToEnd::searchTwoStations()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString capture = dir.filePath("capture.log");
    const QString program = AlarmSearchE2e::stage(
        dir, {KESL2_PATH, CAPTURE_LOGGER_PATH, KRVNTREEMODEL_PATH, ALARM_PLUGIN_PATH, TOPOLOGY_PLUGIN_PATH});
    QVERIFY(!program.isEmpty());

    LoopbackServer server;
    QVERIFY2(server.listen(), qPrintable(server.lastError()));
    QStringList relays;
    AlarmSearchE2e::onSearch(server, this, [&](const AlarmSearchE2e::Search& search) {
        const QString relay = search.payload.value("relayPath").toString();
        relays << relay;
        // Five entries in parts of 2, 2 and 1; answer() marks just the last part as finishing, so
        // two stations give 10 rows.
        AlarmSearchE2e::answer(server, search, {{Entry(relay, 1), Entry(relay, 2)}, {Entry(relay, 3), Entry(relay, 4)},
                                                {Entry(relay, 5)}});
    });

    QProcess p;
    p.setProcessEnvironment(ProgramSandbox::environment(dir, capture));
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QSignalSpy finished(&p, SIGNAL(finished(int, QProcess::ExitStatus)));
    p.start(program, {"--qml", QUrl::fromLocalFile(QString(TEST_QML_DIR) + "/alarm_search_e2e.qml").toString(),
                      "-n", "--host", "127.0.0.1", "--port", QString::number(server.port()), "--user", "admin",
                      "--pwd", "secret"});
    // Waiting on the spy runs the event loop, which the search handler needs to answer the child.
    // A program that fails to start emits no finished signal, so that case ends here as a timeout.
    QVERIFY(finished.wait(90000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    const QStringList lines = ProgramSandbox::records(capture);
    const QString all = lines.join('\n');
    QCOMPARE(relays, (QStringList{"relayA", "relayB"}));
    QVERIFY2(lines.contains("3 ~#Test,Alarm,3#~SEARCH true"), qPrintable(all));
    QCOMPARE(lines.filter("#~RESP ").size(), 1);
    QVERIFY2(lines.contains("3 ~#Test,Alarm,3#~RESP true rows=10"), qPrintable(all));
    const QStringList rows = lines.filter("#~ROW ");
    // Ten rows in total plus the ten distinct matches below rule out a duplicate or stray row;
    // their order is not checked.
    QCOMPARE(rows.size(), 10);
    for (const QString& relay : QStringList{"relayA", "relayB"}) {
        const QString ip = relay == QLatin1String("relayA") ? "10.1.0.1" : "10.1.0.2";
        const QString name = relay == QLatin1String("relayA") ? "Alpha" : "Beta";
        // The second arg() puts n in both places of %4; the literal 0 before the last one limits n
        // to a single digit.
        for (int n = 1; n <= 5; ++n)
            QVERIFY2(rows.contains(QStringLiteral("3 ~#Test,Alarm,3#~ROW %1/%2/%3/%1-%4/Motion detection/"
                                                  "1970/01/01 01:00:0%4")
                                       .arg(relay, ip, name)
                                       .arg(n)),
                     qPrintable(all));
    }
}

QTEST_GUILESS_MAIN(TestAlarmFinderEndToEnd)
#include "tst_alarmfinder_e2e.moc"
