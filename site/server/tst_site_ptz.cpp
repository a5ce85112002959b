// The site's camera-control plug-in over the site server's answers: what a PTZ camera reports for
// the commands the server accepted reaches the plug-in's status signals, a refused one none.
#include <QtTest>

#include "SitePlugins.h"
#include "SiteProtocol.h"
#include "SiteServer.h"
#include "SitePtzTestPaths.h"

class TstSitePtz : public QObject
{
    Q_OBJECT
private slots:
    void statusFollowsTheAcceptedCommands_data();
    void statusFollowsTheAcceptedCommands();
};

void TstSitePtz::statusFollowsTheAcceptedCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("auto pan") << "startPan" << QVariantList() << QStringList{"panStarted"};
    QTest::newRow("auto pan stopped") << "stopPan" << QVariantList() << QStringList{"panStopped"};
    QTest::newRow("tracking") << "startTrack" << QVariantList() << QStringList{"trackStarted"};
    QTest::newRow("a patrol") << "startPatrol" << QVariantList{"PR_1"}
                              << QStringList{"patrolStarted", "patrolStatusChanged PR_1 true"};
    QTest::newRow("a patrol by its place") << "startPatrolName" << QVariantList{1, 2, "PR_2"}
                                           << QStringList{"patrolStarted", "patrolStatusChanged PR_2 true"};
    QTest::newRow("the patrol stopped") << "stopPatrol" << QVariantList{"PR_2"}
                                        << QStringList{"patrolStopped", "patrolStatusChanged PR_2 false"};
    QTest::newRow("home: nothing to report") << "moveToHome" << QVariantList() << QStringList();
    QTest::newRow("a patrol the camera has not") << "startPatrol" << QVariantList{"PR_9"} << QStringList();
}

void TstSitePtz::statusFollowsTheAcceptedCommands()
{
    QFETCH(QString, command);
    QFETCH(QVariantList, args);
    QFETCH(QStringList, heard);
    SiteDescription site;
    QCOMPARE(site.load(QString::fromUtf8(KESL_SITE_FILE)), QString());
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    QVariant reply;
    QVERIFY(server.answer({1, QStringLiteral("admin"), QString(), SiteProtocol::PtzCommand,
                           QVariantMap{{"nodeID", "C_4"}, {"stream", 1}, {"command", command}, {"args", args}}},
                          &reply));

    SiteCameraControlPlugin plugin;
    QStringList got;
    connect(&plugin, &SiteCameraControlPlugin::panStarted, [&] { got << "panStarted"; });
    connect(&plugin, &SiteCameraControlPlugin::panStopped, [&] { got << "panStopped"; });
    connect(&plugin, &SiteCameraControlPlugin::trackStarted, [&] { got << "trackStarted"; });
    connect(&plugin, &SiteCameraControlPlugin::trackStopped, [&] { got << "trackStopped"; });
    connect(&plugin, &SiteCameraControlPlugin::patrolStarted, [&] { got << "patrolStarted"; });
    connect(&plugin, &SiteCameraControlPlugin::patrolStopped, [&] { got << "patrolStopped"; });
    connect(&plugin, &SiteCameraControlPlugin::patrolStatusChanged, [&](const QVariant &id, const QVariant &on) {
        got << QStringLiteral("patrolStatusChanged %1 %2").arg(id.toString(), on.toBool() ? "true" : "false");
    });
    plugin.CommandProcessor(SiteProtocol::PtzCommand, reply, nullptr, QStringLiteral("0"), QString(), true, QString());
    QCOMPARE(got, heard);
    // a failed request reports nothing
    got.clear();
    plugin.CommandProcessor(SiteProtocol::PtzCommand, reply, nullptr, QStringLiteral("5"), QStringLiteral("lost"), true,
                            QString());
    QCOMPARE(got, QStringList());
}

QTEST_GUILESS_MAIN(TstSitePtz)
#include "tst_site_ptz.moc"
