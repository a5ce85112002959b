// The client machine's load as the system-monitor stand-in reports it to the toolbar's indicator:
// the readers of the kernel's counters over texts of their form, and the plug-in's reports over
// this machine's own.
#include <QtTest>

#include "ClientLoad.h"
#include "SitePlugins.h"

class TstSiteClientLoad : public QObject
{
    Q_OBJECT
private slots:
    void cpuTimes_data();
    void cpuTimes();
    void cpuPercent_data();
    void cpuPercent();
    void memoryPercent_data();
    void memoryPercent();
    void pluginReportsTheMachinesLoadWhileSignedIn();
};

void TstSiteClientLoad::cpuTimes_data()
{
    QTest::addColumn<QByteArray>("stat");
    QTest::addColumn<bool>("read");
    QTest::addColumn<quint64>("busy");
    QTest::addColumn<quint64>("total");
    // user nice system idle iowait irq softirq steal guest guest_nice: guest times are in user already
    QTest::newRow("a kernel's line") << QByteArray("cpu  100 5 50 800 45 0 5 0 70 0\ncpu0 50 2 25 400 20 0 2 0 0 0\n")
                                     << true << quint64(160) << quint64(1005);
    QTest::newRow("an old kernel's four counters") << QByteArray("cpu 10 0 10 80\n") << true << quint64(20) << quint64(100);
    QTest::newRow("three counters") << QByteArray("cpu 10 0 10\n") << false << quint64(0) << quint64(0);
    QTest::newRow("a core's line first") << QByteArray("cpu0 10 0 10 80\n") << false << quint64(0) << quint64(0);
    QTest::newRow("a word among the counters") << QByteArray("cpu 10 x 10 80\n") << false << quint64(0) << quint64(0);
    QTest::newRow("nothing") << QByteArray() << false << quint64(0) << quint64(0);
}

void TstSiteClientLoad::cpuTimes()
{
    QFETCH(QByteArray, stat);
    QFETCH(bool, read);
    QFETCH(quint64, busy);
    QFETCH(quint64, total);
    ClientLoad::CpuTimes times;
    QCOMPARE(ClientLoad::cpuTimes(stat, &times), read);
    if (read) {
        QCOMPARE(times.busy, busy);
        QCOMPARE(times.total, total);
    }
}

void TstSiteClientLoad::cpuPercent_data()
{
    QTest::addColumn<quint64>("busyBefore");
    QTest::addColumn<quint64>("totalBefore");
    QTest::addColumn<quint64>("busyAfter");
    QTest::addColumn<quint64>("totalAfter");
    QTest::addColumn<int>("percent");
    QTest::newRow("half busy") << quint64(100) << quint64(1000) << quint64(200) << quint64(1200) << 50;
    QTest::newRow("a third, rounded") << quint64(0) << quint64(0) << quint64(1) << quint64(3) << 33;
    QTest::newRow("all busy") << quint64(0) << quint64(0) << quint64(400) << quint64(400) << 100;
    QTest::newRow("no time passed") << quint64(100) << quint64(1000) << quint64(100) << quint64(1000) << 0;
    QTest::newRow("the counters went back") << quint64(100) << quint64(1000) << quint64(10) << quint64(100) << 0;
}

void TstSiteClientLoad::cpuPercent()
{
    QFETCH(quint64, busyBefore);
    QFETCH(quint64, totalBefore);
    QFETCH(quint64, busyAfter);
    QFETCH(quint64, totalAfter);
    QFETCH(int, percent);
    QCOMPARE(ClientLoad::cpuPercent({busyBefore, totalBefore}, {busyAfter, totalAfter}), percent);
}

void TstSiteClientLoad::memoryPercent_data()
{
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<int>("percent");
    QTest::newRow("a quarter available")
        << QByteArray("MemTotal:        1000 kB\nMemFree:          10 kB\nMemAvailable:     250 kB\n") << 75;
    QTest::newRow("all available") << QByteArray("MemAvailable: 800 kB\nMemTotal: 800 kB\n") << 0;
    QTest::newRow("no available line") << QByteArray("MemTotal: 1000 kB\nMemFree: 10 kB\n") << -1;
    QTest::newRow("more available than there is") << QByteArray("MemTotal: 100 kB\nMemAvailable: 200 kB\n") << -1;
    QTest::newRow("no memory") << QByteArray("MemTotal: 0 kB\nMemAvailable: 0 kB\n") << -1;
    QTest::newRow("words for numbers") << QByteArray("MemTotal: lots kB\nMemAvailable: some kB\n") << -1;
}

void TstSiteClientLoad::memoryPercent()
{
    QFETCH(QByteArray, meminfo);
    QFETCH(int, percent);
    QCOMPARE(ClientLoad::memoryPercent(meminfo), percent);
}

// Signed in, the plug-in reports this machine's load: memory in use is never none on a running
// machine, and both figures are percentages.
void TstSiteClientLoad::pluginReportsTheMachinesLoadWhileSignedIn()
{
    SiteSystemMonitorPlugin plugin;
    QSignalSpy reports(&plugin, &SiteSystemMonitorPlugin::clientResourceChanged);
    plugin.PluginServerConnected();
    QTRY_VERIFY_WITH_TIMEOUT(reports.size() >= 2, 15000);
    for (const QList<QVariant> &r : reports) {
        const int cpu = r.at(0).toInt(), memory = r.at(1).toInt();
        QVERIFY2(cpu >= 0 && cpu <= 100, qPrintable(QString::number(cpu)));
        QVERIFY2(memory > 0 && memory <= 100, qPrintable(QString::number(memory)));
    }
}

QTEST_GUILESS_MAIN(TstSiteClientLoad)
#include "tst_site_client_load.moc"
