// End to end against the local site: the real program with the stand-in plug-ins of bin/plugin,
// the loopback management server and media server serving the site description, under the display
// of the run. Keys are typed into the real sign-in form by the remote-control build of the test
// plug-in, which also reports what the panel's QML reads of the site; everything comes back through
// the program's log (the capture logger beside the program).
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimeZone>

#include "CameraServer.h"
#include "LocalSite.h"
#include "E2eTestPaths.h"
#include "MapsStubFolder.h"
#include "SiteStorage.h"

#include <algorithm>
#include <cmath>
#include <csignal>

namespace {

const QString kAdminPassword = QStringLiteral("Adm1n-pass");

// A view's probe document in this suite's folder.
QString probe(const char* name)
{
    return QString::fromUtf8(KESL_E2E_DIR) + QLatin1Char('/') + QLatin1String(name);
}

// The distance of two colours, channel by channel.
int distance(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// The colours of the site's clips of cameras C_1 and C_2.
const QColor kCamera1Clip("#c83c28");
const QColor kCamera2Clip("#3ca050");
// The ground colour of the site's Overview map.
const QColor kOverviewMap("#4a5560");

// Waits until the screen shows `colour` (within `tolerance`) at the point a probe's line captured in
// groups `x` and `x + 1`, grabbing it again while a loaded machine has not drawn it yet; fails the
// case (check QTest::currentTestFailed()) when it does not within `timeoutMs` (generous: a sanitizer build
// beside other work has drawn a picture five seconds after the probe saw it in place, and a bookmark's
// snapshot, ready in the program, came on screen only at a 20-s deadline while eight cases and four
// builds ran beside it). It reads the one pixel it checks, not the whole screen (6 MB through the
// display server the program draws on, at every try).
void expectScreenColour(const QRegularExpressionMatch& line, int x, const QColor& colour, int tolerance = 40,
                        int timeoutMs = 60000)
{
    QVERIFY2(line.hasMatch(), "no probe line to read the point from");
    const QPoint at(line.captured(x).toInt(), line.captured(x + 1).toInt());
    QColor seen;
    QTRY_VERIFY2_WITH_TIMEOUT(
        distance(seen = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0),
                 colour) < tolerance,
        qPrintable(QStringLiteral("%1 at %2,%3 where %4 was expected; the line: %5")
                       .arg(seen.name())
                       .arg(at.x())
                       .arg(at.y())
                       .arg(colour.name(), line.captured(0))),
        timeoutMs);
}

// The rows of the screen, from a rectangle's top, where the rectangle shows white (min, max; -1, -1
// when none): C_1's clip draws its frame number in white at the top left of its picture.
QPair<int, int> whiteRows(const QImage& screen, const QRect& rect)
{
    int first = -1, last = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            if (qMin(c.red(), qMin(c.green(), c.blue())) > 200) {
                if (first < 0)
                    first = y - rect.top();
                last = y - rect.top();
                break;
            }
        }
    return {first, last};
}

// A probe's place "x,y,width,height".
QRect placeOf(const QString& place)
{
    const QStringList p = place.split(QLatin1Char(','));
    return p.size() == 4 ? QRect(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt()) : QRect();
}

// The status line the media server on `port` answers a live stream request of `camera` with, as
// `user` (empty when nothing came within 10 s).
QByteArray liveStatus(quint16 port, const QString& camera, const QString& user, const QString& password)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return QByteArray();
    socket.write(QStringLiteral("GET /Media/Live/Normal?camera=%1&streamindex=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Authorization: Basic %2\r\n\r\n")
                     .arg(camera, QString::fromLatin1((user + ":" + password).toUtf8().toBase64()))
                     .toLatin1());
    // The status line, however long a loaded machine takes to send it (the connection staying open).
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine() && socket.state() == QAbstractSocket::ConnectedState && waited.elapsed() < 10000)
        socket.waitForReadyRead(100);
    return socket.readLine();
}

// Writes the point "x,y" (or the two of a drag, "x1,y1,x2,y2") into `file` at once, where the
// remote control waits for it (its "clickfile:" and "dragfile:" steps).
void writePoint(const QString& file, const QStringList& coordinates)
{
    QFile point(file + ".part");
    QVERIFY(point.open(QIODevice::WriteOnly));
    point.write(coordinates.join(QLatin1Char(',')).toUtf8());
    point.close();
    QVERIFY(QFile::rename(file + ".part", file));
}

// The site description with C_1 (of the root station) raising the alarm "Door input" for two
// seconds every `everySeconds`, `atSecond` into each period.
void raiseDoorInputOnC1(QJsonObject& site, int everySeconds, int atSecond)
{
    QJsonArray cameras = site.value("cameras").toArray();
    for (int i = 0; i < cameras.size(); ++i) {
        QJsonObject c = cameras[i].toObject();
        if (c.value("id") != "C_1" || !c.value("station").toString().isEmpty())
            continue;
        QJsonObject media = c.value("media").toObject();
        QJsonArray events = media.value("events").toArray();
        events.append(QJsonObject{{"type", "alarm"}, {"everySeconds", everySeconds}, {"atSecond", atSecond},
                                  {"lengthSeconds", 2}, {"raises", "Door input"}});
        media.insert("events", events);
        c.insert("media", media);
        cameras[i] = c;
    }
    site.insert("cameras", cameras);
}

} // namespace

class TstLocalSiteE2e : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void signsInAndShowsTheSite();
    void wrongPasswordIsShownBesideTheUserName();
    void lostLinkKeepsTheFormAndSignsInAgain();
    void commandLineSignInThatFailsLeavesItsServerInTheForm();
    void fastTypingFillsTheFormInOrderWithTheCardStill();
    void userSeesOnlyTheCamerasItMay();
    void everyCameraTheTreeShowsConnectedPlays();
    void mediaServerServesEachUserItsCameras_data();
    void mediaServerServesEachUserItsCameras();
    void timelineShowsTheServersTime();
    void timelinePanelShowsTheServersDateUnderACamera();
    void layoutCellsPlayWhatTheUserMayAndComeBack();
    void savedViewShowsTheOperatorsRefusedCamerasCoveredAndTheOthersLive();
    void mapBrowserListsTheSitesMaps();
    void onlineMapShowsTheSitesKeyAndAMarker();
    void settingsPageTreeShowsTheSitesDevices();
    void mapCanvasShowsTheSitesMap();
    void overlayDrawsTheCamerasRuleAndItsAlarm();
    void effectsDewarpTheSitesFisheyeCamera();
    void fisheyeCameraOfTheTreeSwitchesToItsRegions();
    void fisheyeCameraOfTheTreeSteersItsArea();
    void multisensorCameraOfTheTreeShowsItsPanoramaOverThreeRegions();
    void wheelOverALiveCellZoomsItsPictureDigitally();
    void smallButtonsOfALiveCellRunTheWiperAndSwitchToPlaybackAndBack();
    void tourMadeInTheLiveTabIsKeptByTheSiteAndTours();
    void tourWhoseSaveTheSiteNeverAnswersEndsInAWarning();
    void toolbarShowsTheClientMachinesLoad();
    void liveMenuOffersTheSitesDataOfTheBoundCamera();
    void liveTreeSwitchesTheSitesOutputAndShowsItsInput();
    void ptzPanelOfALiveCellReachesTheSitesCameraControl();
    void layoutChooserListsAndAddsTheSitesLayouts();
    void videoPanelFillsAndSwapsTheSitesCameras();
    void sidePanelTreeFiltersAndPlaysTheSitesCamera();
    void liveCellAsksTheMediaServerForTheStreamItsSizeFits();
    void scheduleShowsTheSitesTemplate();
    void smartSearchSetUpStartsASearchOfTheChosenCamera();
    void lostDatabaseFolderIsChosenAgainAmongTheServersVolumes();
    void setUpWizardAddsTheSitesFoundCameras();
    void emptySiteLeadsThroughTheDatabasePathIntoTheSetUpWizard();
    void setUpWizardDeletesASavedTemplateOnTheSite();
    void dashboardOfTheToolbarShowsTheSitesStationsAndTheClickedOnesHealth();
    void timelineListsTheRecordingAndATilePlaysIt();
    void playButtonPlaysTheCellFromTheRecording();
    void snapshotButtonSavesTheCellsPictureIntoTheExportFolder();
    void bookmarkStarAddsListsAndDeletesOnTheSite();
    void timelineExportWritesTheRecordedClip();
    void posSearchOfTheLiveTabPagesTheSitesTransactionsAndPlaysOne();
    void savedViewsListTheSitesViewAndADoubleClickAppliesIt();
    void clipPlayerNextPlaysTheSecondRecordingAndEscCloses();
    void bookmarkSearchListsDeletesAndPlaysTheSitesBookmarks();
    void eventSearchDetailPanelShowsAndPlaysTheRecordedEvent();
    void thumbnailSearchShowsTheRecordingAndPlaysASnapshot();
    void gpsMapShowsTheSitesReceiversAndAClickFocusesOne();
    void gpsReceiverPlaysItsRecordedDayBackFromItsBoundCameraWindow();
    void gpsReceiverReportingLiveMovesItsMarkerOnTheOnlineMap();
    void alarmListMarksTheSitesAlarmFalse();
    void liveAlarmOfTheSitesScheduleShowsAndIsMuted();
    void alarmTabExportsTheRaisedAlarmsRecordedVideo();
    void generalEventSearchFindsTheSitesEventsAndOpensOne();
    void smartSearchShowsTheRecordingsActivitiesAndPlaysOne();
    void smartSearchTabFromTheLauncherShowsEveryResultItCounts();
    void smartSearchIIListsTheSitesCrossingsPageByPageAndPlaysOne();
    void livePlaybackTabPlaysTheCameraLiveThenItsRecording();
    void timelineUnderThePointerSpeedsZoomsFiltersSelectsAndGoesLive();
    void playbackShowsTheTillsReceiptAtTheMomentItWasRungUp();
    void securityEventSearchListsTheAgentsEventsAndDrawsTheirTrend();
    void standalonePlayListPlaysTheAddedRecordingFilesOneAfterTheOther();
    void protectedRecordingFileAsksItsPasswordAndPlaysOnceOpened();
    void emapTabPlaysTheClickedCameraInAFloatingWindow();
    void emapSectionOfTheLiveTabShowsTheSitesMapsInCells();
    void mergeHandleOfTheSelectedCellMergesItWithItsNeighbour();
    void displayInformationEditorAddsTheResolutionToTheCellsBar();
    void onlineMapOutOfReachSaysSoInItsPage();
    void onlineMapTabLoadsTheMapFromTheSitesStandIn();
    void alarmSearchThroughTheCriteriaFindsTheSitesAlarmAndShowsItsHistory();
    void dataIntegrationFindsARecordAndPlaysItsCamera();
    void logSearchListsTheServersLogsWithNames();
    void operationsOfTheProgramJoinTheSitesLog();
    void tabsOpenedAndClosedTwentyTimesGiveTheirMemoryBack();
    // analytics metadata and recorded rules
    void analyticsOverlayDrawsTheRulesAndTheTrackedObjectLiveAndPlayedBack();
    // handling a live alarm in the alarm list: its pictures, a note, a status
    void liveAlarmIsHandledWithANoteAndAStatusOverItsCamerasPicture();

private:
    // Once the log has "<what> at=x,y" (or "at=x1,y1,x2,y2", a drag's two points), writes that point
    // where the remote control waits for it (its "clickfile:" and "dragfile:" steps); fails the case (check QTest::currentTestFailed()) when `stuck` comes
    // first or nothing within `timeoutMs`.
    void pointFromLog(const QString& what, const QString& stuck, const QString& file, int timeoutMs = 60000);
    // A click of the remote control's steps: the probe's line before " at=x,y" (a pattern) and the
    // file the remote control waits for.
    struct Click {
        QString what;
        QString file;
    };
    // pointFromLog() for each click in turn, up to the first that fails (check
    // QTest::currentTestFailed()), whose failure shows the lines of the log starting with `lines`.
    void pointsFromLog(const QList<Click>& clicks, const QString& stuck, const QString& lines);
    // The remote control's steps of the road to a cell of the live and playback tab playing back
    // C_1 from the site recorder's recording (the probe's PlaybackRoad.qml, its lines starting with
    // "E2E qml <word>"): the launcher's Liveview, the tree's "Camera 1", the toolbar's search, the
    // timeline's play.
    QString roadSteps(const QString& word) const;
    // Clicks along that road as its lines come and looks at the cell: C_1's picture live, then played
    // back from the timeline's time; `played` gets the road's line of the cell played back ("... centre=x,y"
    // in groups 3 and 4). Fails the case (check QTest::currentTestFailed()) when the road is stuck.
    void followRoad(const QString& word, QRegularExpressionMatch* played = nullptr);
    // Waits for ThumbnailProbe.qml's grid of `step` seconds (`shown` gets its line) and checks it
    // against the older recordings of C_1 in `storage`: the first snapshot has a picture (C_1's
    // colours on the screen), the first empty cell shows the placeholder; a snapshot at a time the
    // recordings hold (a second clear of their ends) has a picture, and none outside them does.
    void expectThumbnailGrid(const QString& storage, int step, QRegularExpressionMatch* shown);
    // The road of ThumbnailProbe.qml to the thumbnail search: followRoad() to the cell playing back
    // the first older recording of C_1, a click on the cell's thumbnail button (`button`, its file),
    // then the search's grid a minute apart from the time the cell showed (`minutes` gets its line):
    // expectThumbnailGrid(), its second cell empty. Fails the case (check QTest::currentTestFailed()).
    void openThumbnailSearch(const QString& storage, const QString& button, QRegularExpressionMatch* minutes);
    bool stage();
    bool startManagementServer(quint16 port = 0, const QString& site = QString::fromUtf8(KESL_SITE_FILE),
                               const QStringList& more = {});
    bool startMediaServer(quint16 port = 0, const QStringList& more = {});
    // The site's servers again on a storage folder, and its recorder recording C_1 alone there (the
    // fixture's servers and that camera, none of its fixed recordings), with `more` arguments; returns
    // once the recorder records; `fixture` gets the fixture it recorded from; `events`, when given,
    // replaces the camera's schedule of events. Fails the case (check QTest::currentTestFailed()) if
    // it cannot.
    void recordC1(const QString& storage, const QStringList& more = {}, QJsonObject* fixture = nullptr,
                  const QJsonArray& events = {});
    // Waits until C_1's recording under way in `storage` holds `ms` of data, as the engine lists it
    // (a loaded machine records slower than the wall clock runs); fails the case after a deadline.
    void waitRecorded(const QString& storage, qint64 ms);
    // Waits until the recorder has written an event of C_1 into `storage`; fails the case after a deadline.
    void waitRecordedEvent(const QString& storage);
    // The smart search tab driven by pointer as a user does, with the probe `probeFile` (the tab's
    // SmartSearchTabProbe.qml or one that holds it): the launcher's "Smart search II" opens the tab on
    // the tree's first camera (C_1), three clicks on its video and one on the first point again close a
    // region, the search button searches, then the steps of `more`. Once the search is done, the
    // header's count and the page agree: the page shows a tile for each result it counts (up to a page
    // of sixteen), each with its still (C_1's picture on the screen), the header reads "1 result" for
    // one. `results` gets the probe's line of the page. Fails the case (check
    // QTest::currentTestFailed()) if not.
    void searchFromTheLauncher(const char* probeFile, const QString& more, QRegularExpressionMatch* results);
    // Serves the stand-in maps script on 127.0.0.1 and writes the probe `name` with its address.
    void serveMaps(CameraServer& maps, const char* name, QString* probePath);
    // The site description with its server in another zone, served in place of the default one.
    bool serveSiteInZone(const QString& zone);
    // The site description as `change` leaves it (the default one, or `source`), served in place of
    // the default one (with the management server's `more` arguments).
    bool serveSiteChanged(const QString& name, const std::function<void(QJsonObject&)>& change,
                          const QStringList& more = {}, const QString& source = QString::fromUtf8(KESL_SITE_FILE));
    void run(const QString& user, const QString& password, const QString& probeCamera, const QString& tail = {},
             const QString& qmlProbe = {});
    // The standalone player (--std: no sign-in form, its steps start with the panel) started in
    // `folder` with the remote control's `keys` and the probe document `qmlProbe`; the program's
    // working folder then stays `folder` until the case sets it back.
    bool runStandalone(const QString& folder, const QString& keys, const QString& qmlProbe);
    // Signs in as admin and opens the e-map tab's online map as a user does: the launcher's "E-Map
    // view", then a double click on the site's "Online Map" in the tab's map browser. Fails the case
    // (check QTest::currentTestFailed()) when a step cannot be found.
    void openOnlineMapTab();
    QString log() const { return ProgramSandbox::captured(m_capture); }
    // The lines of the log that contain `what` (a probe's lines: "E2E qml <probe's word>").
    QString linesOf(const QString& what) const
    {
        return log().split(QLatin1Char('\n')).filter(what).join(QLatin1Char('\n'));
    }
    QString stateLines() const
    {
        return ProgramSandbox::records(m_capture).filter(QRegularExpression("^\\d E2E ")).join('\n');
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_capture;
    QProcess m_process;
    LocalSite::ServerProcess m_media;
    QProcess m_recorder;
    std::unique_ptr<LocalSite::ServerProcess> m_site;
    QString m_cells; // KESL_E2E_CELLS of the next run
    QStringList m_arguments; // the next run's program arguments after the usual ones
    QString m_keys; // the next run's key script in place of the sign-in form's (when not empty)
    QString m_password; // the next run's KESL2_PASSWORD (when not empty)
    QMap<QString, QString> m_env; // more of the next run's environment
};

void TstLocalSiteE2e::init()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("missing display: run under xvfb-run");
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(stage());
    QVERIFY2(startMediaServer(), qPrintable(m_media.output()));
    QVERIFY(startManagementServer());
    m_cells.clear();
    m_arguments.clear();
    m_keys.clear();
    m_password.clear();
    m_env.clear();
}

bool TstLocalSiteE2e::startMediaServer(quint16 port, const QStringList& more)
{
    return m_media.start(KESL_MEDIA_SERVER, QStringList{"--site", KESL_SITE_FILE, "--clips",
                                                        qEnvironmentVariable("KESL_STREAM_CLIPS"), "--address",
                                                        "127.0.0.1", "--port", QString::number(port)} +
                                                more);
}

bool TstLocalSiteE2e::startManagementServer(quint16 port, const QString& site, const QStringList& more)
{
    m_site.reset(new LocalSite::ServerProcess);
    return m_site->start(KESL_LOOPBACK_SERVER, QStringList{"--site", site, "--port", QString::number(port),
                                                            "--media-port", QString::number(m_media.port())} +
                                                   more);
}

bool TstLocalSiteE2e::serveSiteInZone(const QString& zone)
{
    return serveSiteChanged(QStringLiteral("site-zoned.json"), [&zone](QJsonObject& site) {
        QJsonObject server = site.value("server").toObject();
        server.insert("timeZone", zone);
        site.insert("server", server);
    });
}

bool TstLocalSiteE2e::serveSiteChanged(const QString& name, const std::function<void(QJsonObject&)>& change,
                                       const QStringList& more, const QString& source)
{
    QFile described(source);
    if (!described.open(QIODevice::ReadOnly))
        return false;
    QJsonObject site = QJsonDocument::fromJson(described.readAll()).object();
    change(site);
    QFile changed(m_dir->filePath(name));
    if (!changed.open(QIODevice::WriteOnly))
        return false;
    changed.write(QJsonDocument(site).toJson());
    changed.close();
    m_site->stop();
    return startManagementServer(0, changed.fileName(), more);
}

void TstLocalSiteE2e::cleanup()
{
    if (m_process.state() != QProcess::NotRunning) {
        ::kill(m_process.processId(), SIGTERM);
        if (!m_process.waitForFinished(30000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    if (m_recorder.state() != QProcess::NotRunning) {
        m_recorder.terminate();
        if (!m_recorder.waitForFinished(10000))
            m_recorder.kill();
        m_recorder.waitForFinished(5000);
    }
    if (m_site)
        m_site->stop();
    m_media.stop();
    m_dir.reset();
}

bool TstLocalSiteE2e::stage()
{
    m_program = LocalSite::stageProgram(*m_dir, KESL2_PATH, CAPTURE_LOGGER_PATH, REMOTE_CONTROL_PLUGIN);
    m_capture = m_dir->filePath("capture.log");
    return !m_program.isEmpty();
}

// Starts the program and types address, port, user name and password into the form, then Enter,
// then the steps of `tail`; `qmlProbe` names a QML document the test plug-in makes in the program's
// engine once the main panel shows.
bool TstLocalSiteE2e::runStandalone(const QString& folder, const QString& keys, const QString& qmlProbe)
{
    QProcessEnvironment env = LocalSite::environment(*m_dir, m_capture, m_site->port(), "admin", kAdminPassword, QString());
    env.insert("KESL_E2E_KEYS", keys);
    env.insert("KESL_E2E_QML", qmlProbe);
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(folder);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(m_program, LocalSite::arguments(m_program) << "--std");
    return m_process.waitForStarted(10000);
}

void TstLocalSiteE2e::run(const QString& user, const QString& password, const QString& probeCamera,
                          const QString& tail, const QString& qmlProbe)
{
    QProcessEnvironment env =
        LocalSite::environment(*m_dir, m_capture, m_site->port(), user, password, probeCamera, tail);
    if (!qmlProbe.isEmpty())
        env.insert("KESL_E2E_QML", qmlProbe);
    if (!m_cells.isEmpty())
        env.insert("KESL_E2E_CELLS", m_cells);
    if (!m_keys.isEmpty())
        env.insert("KESL_E2E_KEYS", m_keys);
    if (!m_password.isEmpty())
        env.insert("KESL2_PASSWORD", m_password);
    for (auto e = m_env.cbegin(); e != m_env.cend(); ++e)
        env.insert(e.key(), e.value());
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(m_program, LocalSite::arguments(m_program) + m_arguments);
    QVERIFY(m_process.waitForStarted(10000));
}

void TstLocalSiteE2e::signsInAndShowsTheSite()
{
    run("admin", kAdminPassword, "C_1");
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E probe snapshot"), qPrintable(stateLines()), 90000);

    // The main panel within 10 s of the Return key.
    const QRegularExpressionMatch shown = QRegularExpression(R"(E2E state page=0 panel=1 .* ms=(\d+))").match(log());
    QVERIFY2(shown.hasMatch(), qPrintable(stateLines()));
    QVERIFY2(shown.captured(1).toInt() <= 10000, qPrintable(shown.captured(0)));
    QVERIFY2(!log().contains("Can not retrieve"), qPrintable(log()));

    // The topology the panel reads: the site's four stations and twenty-four listed cameras.
    QVERIFY2(log().contains("E2E probe topology stations=4 cameras=24"), qPrintable(stateLines()));
    // The QML opens the camera at the site's media server, with the signed-in user.
    QVERIFY2(log().contains(QStringLiteral("E2E probe stream camera=C_1 address=127.0.0.1:%1 user=admin")
                                .arg(m_media.port())),
             qPrintable(stateLines()));
    // A live snapshot of it has the colour of its clip.
    const QRegularExpressionMatch snap =
        QRegularExpression(R"(E2E probe snapshot id=probe source=image://camera_snapshot/\S+ size=640x360 centre=(#\w+))")
            .match(log());
    QVERIFY2(snap.hasMatch(), qPrintable(stateLines()));
    QVERIFY2(distance(QColor(snap.captured(1)), kCamera1Clip) < 40, qPrintable(snap.captured(0)));
    // An unknown camera is answered empty and logged; members the site does not back say so once.
    QVERIFY(log().contains("TopologyMgtPlugin.getCameraStatus: unknown camera C_404"));
    QVERIFY(log().contains("is not backed by the local site yet"));
    // The password went to the servers, never to the log.
    QVERIFY(!log().contains(kAdminPassword));
}

void TstLocalSiteE2e::wrongPasswordIsShownBesideTheUserName()
{
    run("admin", "wrong-one", QString());
    QTRY_VERIFY2_WITH_TIMEOUT(
        log().contains("E2E state page=1 panel=0 password=0 tipUser=[Failed to verify user name and password]"),
        qPrintable(stateLines()), 60000);
    QVERIFY(!log().contains("panel=1"));
}

void TstLocalSiteE2e::lostLinkKeepsTheFormAndSignsInAgain()
{
    const QString restarted = m_dir->filePath("restarted");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|waitfile:%1|wait:300|text:%2|key:Return").arg(restarted, kAdminPassword));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E state page=0 panel=1"), qPrintable(stateLines()), 60000);

    // The server stops mid-session: back to the form, address, port and user kept, with the tip.
    const quint16 port = m_site->port();
    m_site->stop();
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains(QStringLiteral("E2E state page=1 panel=0 password=0 tipUser=[] "
                                                            "tipForm=[Connection to the server was lost] "
                                                            "form=[127.0.0.1:%1 admin]")
                                                 .arg(port)),
                              qPrintable(stateLines()), 30000);
    QVERIFY(!log().contains("Failed to connect to server"));
    // The keys of the password typed next reach its box: the main panel's sign-out, which removes
    // its tabs after the page showed, must not take the focus away from the form.
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains(QRegularExpression("E2E state page=1 panel=0 .* focus=\\S*inptBoxPassword")),
                              qPrintable(stateLines()), 10000);
    QTest::qWait(1000);
    QVERIFY2(stateLines().split('\n').last().contains("<inptBoxPassword"), qPrintable(stateLines()));

    // The server comes back on its port: signing in again with the password alone works.
    QVERIFY(startManagementServer(port));
    QFile mark(restarted);
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.close();
    // the newest lines: the first sign-in's are above them (a failure message keeps its first 1,000 characters)
    QTRY_VERIFY2_WITH_TIMEOUT(log().count("E2E state page=0 panel=1") >= 2, qPrintable(stateLines().right(900)), 60000);
    QVERIFY(!log().contains("Can not retrieve"));
}

// Started with the site's address, port and user on the command line and a wrong password: the
// sign-in fails into the form, which shows what the command line gave beside the failure; the user
// moves to the password, types the right one and signs in.
void TstLocalSiteE2e::commandLineSignInThatFailsLeavesItsServerInTheForm()
{
    const QString failed = m_dir->filePath("failed");
    m_arguments = QStringList{"--host", "127.0.0.1", "--port", QString::number(m_site->port()), "--user", "admin"};
    m_password = QStringLiteral("wrong-one");
    m_keys = QStringLiteral("waitfile:%1|key:Tab|type:%2|key:Return").arg(failed, kAdminPassword);
    run(QString(), QString(), QString());
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("tipUser=[Failed to verify user name and password]"),
                              qPrintable(stateLines()), 60000);
    QVERIFY2(log().contains(QStringLiteral("E2E state page=1 panel=0 password=0 tipUser=[Failed to verify user name "
                                           "and password] tipForm=[] form=[127.0.0.1:%1 admin]")
                                .arg(m_site->port())),
             qPrintable(stateLines()));
    QFile mark(failed);
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.close();
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E state page=0 panel=1"), qPrintable(stateLines()), 60000);
}

// The whole form typed as a fast typist does (a key each 50 ms, Tab between the fields): every key
// reaches its field (the port typed over the form's 8888, each character of the password), the
// focus goes address, port, user name, password, and the card does not move while it is filled.
void TstLocalSiteE2e::fastTypingFillsTheFormInOrderWithTheCardStill()
{
    const QString typed = m_dir->filePath("typed");
    m_keys = QStringLiteral("type:127.0.0.1|key:Tab|type:%1|key:Tab|type:admin|key:Tab|type:%2|waitfile:%3|key:Return")
                 .arg(m_site->port())
                 .arg(kAdminPassword, typed);
    run(QString(), QString(), QString());
    const QString filled = QStringLiteral("password=%1 tipUser=[] tipForm=[] form=[127.0.0.1:%2 admin] focus=inputText<inputClip<inptBoxPassword")
                               .arg(kAdminPassword.size())
                               .arg(m_site->port());
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains(filled) || log().contains(QStringLiteral("password=%1 ").arg(kAdminPassword.size())),
                              qPrintable(stateLines()), 60000);
    QTest::qWait(500); // what a slower machine still had queued
    QVERIFY2(log().contains(filled), qPrintable(stateLines().right(900)));
    // The focus went from field to field in the form's order.
    const QStringList states = stateLines().split('\n');
    QStringList order;
    for (const QString& line : states) {
        const QRegularExpressionMatch focus = QRegularExpression(R"(focus=\S*?(inptBox\w+))").match(line);
        if (focus.hasMatch() && (order.isEmpty() || order.last() != focus.captured(1)))
            order << focus.captured(1);
    }
    QCOMPARE(order.join(','), QStringLiteral("inptBoxIP,inptBoxPort,inptBoxUser,inptBoxPassword"));
    // The card stays where it is while the password is typed: it moved when the password got its
    // first character. (Earlier lines may come while the window still takes its size on a busy
    // machine, so only the lines with the focus in the password field count.)
    QSet<QString> tops;
    for (const QString& line : states)
        if (line.contains(" card=") && line.contains("focus=inputText<inputClip<inptBoxPassword"))
            tops << QRegularExpression(R"(card=(-?\d+))").match(line).captured(1);
    QVERIFY2(tops.size() == 1, qPrintable(stateLines().right(900)));
    QFile mark(typed);
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.close();
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E state page=0 panel=1"), qPrintable(stateLines()), 60000);
}

void TstLocalSiteE2e::userSeesOnlyTheCamerasItMay()
{
    // The operator may see C_1, C_2 and S_2/C_1 only: the topology lists those, and a camera
    // outside them gets neither a stream nor a snapshot.
    run("operator", "0perator", "C_3");
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E probe snapshot"), qPrintable(stateLines()), 90000);
    QVERIFY2(log().contains("E2E probe topology stations=4 cameras=3"), qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E probe snapshot id=probe source= size="), qPrintable(stateLines()));
    QVERIFY(log().contains("centre=none"));
    QVERIFY(log().contains("no camera for snapshot_probe"));
}

// What the tree and the cells show agree: each camera the program's topology shows connected
// gets its live stream from the site's media server (a cell of a camera listed connected that the
// media server has no stream for says "Disconnected" and asks again and again).
void TstLocalSiteE2e::everyCameraTheTreeShowsConnectedPlays()
{
    run("admin", kAdminPassword, "C_1");
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E probe connected="), qPrintable(stateLines()), 90000);
    const QStringList connected =
        QRegularExpression(R"(E2E probe connected=(\S*))").match(log()).captured(1).split(',', Qt::SkipEmptyParts);
    QVERIFY2(connected.contains("C_1") && connected.size() >= 5, qPrintable(connected.join(',')));
    QStringList unserved;
    for (const QString& camera : connected) {
        const QByteArray line = liveStatus(m_media.port(), camera, "admin", kAdminPassword);
        if (!line.startsWith("HTTP/1.1 200 "))
            unserved << camera + ": " + QString::fromLatin1(line.trimmed());
    }
    QVERIFY2(unserved.isEmpty(), qPrintable(unserved.join('\n')));
}

// The media server of the site serves a camera only to the users who may see it.
void TstLocalSiteE2e::mediaServerServesEachUserItsCameras_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<int>("status");
    QTest::newRow("operator, its camera") << "operator" << "0perator" << "C_1" << 200;
    QTest::newRow("operator, another camera") << "operator" << "0perator" << "C_3" << 404;
    QTest::newRow("administrator") << "admin" << kAdminPassword << "C_3" << 200;
    QTest::newRow("wrong password") << "operator" << "wrong" << "C_1" << 401;
}

void TstLocalSiteE2e::mediaServerServesEachUserItsCameras()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, camera);
    QFETCH(int, status);
    const QByteArray line = liveStatus(m_media.port(), camera, user, password);
    QVERIFY2(line.startsWith("HTTP/1.1 " + QByteArray::number(status) + " "), line.constData());
}

// The timeline in the program, against a site whose server runs on Berlin time: its slices and
// labels follow the server's clock through the change of 31 March 2024 (01:58 CET, then 03:00 CEST),
// and the date shows above the server's midnight, not the computer's.
void TstLocalSiteE2e::timelineShowsTheServersTime()
{
    QVERIFY(serveSiteInZone("Europe/Berlin"));

    run("admin", kAdminPassword, QString(), QString(), probe("TimelineProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml timeline midnight"), qPrintable(stateLines()), 90000);
    QVERIFY2(log().contains("E2E qml timeline change span=720000 labels=01:50:00,01:52:00,01:54:00,01:56:00,"
                            "01:58:00,03:00:00,03:02:00,03:04:00,03:06:00,03:08:00,03:10:00 dates=[]"),
             qPrintable(stateLines()));
    // 20:00 UTC is 22:00 in Berlin: midnight there is 22:00 UTC, the slice that carries the date
    // (in the program's short date format)
    QVERIFY2(QRegularExpression(R"(E2E qml timeline midnight labels=22:00:00,23:00:00,00:00:00,01:00:00,02:00:00 )"
                                R"(dates=\[00:00:00=[^\],]*2[^\],]*\])")
                 .match(log())
                 .hasMatch(),
             qPrintable(log().section("E2E qml", 1)));
}

// The timeline panel under a playing camera in the real window, against a site whose server runs
// 14 hours ahead of UTC: in live mode it stands at the server's whole hour, and its date and time
// fields show the server's date, a day ahead of UTC's for most of the day.
void TstLocalSiteE2e::timelinePanelShowsTheServersDateUnderACamera()
{
    const QTimeZone zone("Pacific/Kiritimati");
    QVERIFY(zone.isValid());
    QVERIFY(serveSiteInZone(QString::fromLatin1(zone.id())));

    run("admin", kAdminPassword, QString(), QString(), probe("TimelinePanelProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml timeline panel paused"), qPrintable(stateLines()), 90000);
    const QRegularExpressionMatch live =
        QRegularExpression(R"(E2E qml timeline panel camera=(\d) shown=1 under=1 state=4 at=(\d+) date=(\S+) time=(\S+))")
            .match(log());
    QVERIFY2(live.hasMatch(), qPrintable(stateLines()));
    QCOMPARE(live.captured(1).toInt(), 2); // the camera plays
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(live.captured(2).toLongLong(), zone);
    QCOMPARE(live.captured(3), at.toString("yyyy/MM/dd"));
    QCOMPARE(live.captured(4), at.toString("hh:mm:ss"));
    QVERIFY2(live.captured(4).endsWith(":00:00"), qPrintable(live.captured(0)));
    // 10:07:30 UTC is 00:07:30 of the next day on the server
    QVERIFY2(log().contains("E2E qml timeline panel paused date=2024/05/02 time=00:07:30"), qPrintable(stateLines()));
}

// Layout cells in the real window (the probe puts them over the panel): the operator's camera plays
// its clip and is bound to its tills, a camera the operator may not see is refused, never asked for
// and bound to nothing; when the media server goes and comes back on its port, the cell plays
// again, asked again 5 s after it showed stopped. Over the playing cell its information bar: the
// live badge in the live colour with the recording mark (C_1 records), the camera's name and the
// server's time of the frame; the refused cell shows its no-permission cover. The cells' widgets say
// what each may do with its picture.
void TstLocalSiteE2e::layoutCellsPlayWhatTheUserMayAndComeBack()
{
    m_cells = QStringLiteral("C_1,C_3");
    run("operator", "0perator", QString());
    const QRegularExpression line(R"(E2E cell C_1 state=(\d) permission=(\d) pos=1 centre=(\S+) ms=(\d+))");
    struct Line { int state, permission; QString centre; qint64 ms; };
    auto lines = [&] {
        QList<Line> all;
        for (auto it = line.globalMatch(log()); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            all.append({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), m.captured(4).toLongLong()});
        }
        return all;
    };
    // The first line at or after `from` ms in that state (-1: connecting or playing).
    auto first = [&](int state, qint64 from) {
        for (const Line &l : lines())
            if ((l.state == state || (state == -1 && l.state != 0)) && l.ms >= from)
                return l;
        return Line{-1, -1, QString(), -1};
    };

    QTRY_VERIFY2_WITH_TIMEOUT(first(2, 0).ms >= 0, qPrintable(stateLines()), 90000);
    const Line shown = first(2, 0);
    QCOMPARE(shown.permission, 1);
    QVERIFY2(distance(QColor(shown.centre), kCamera1Clip) < 40, qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E cell C_3 state=0 permission=0 pos=0 centre=none"), qPrintable(stateLines()));
    const QRegularExpression bar(R"(E2E bar C_1 cover=normal badge=LIVE mark=1 badgeColour=(#\w+) barColour=#25282b )"
                                 R"(texts=\[Camera 1\|[^|\]]*\d\d:\d\d:\d\d\])");
    const auto barLines = [&] { return ProgramSandbox::records(m_capture).filter("E2E bar").join('\n'); };
    QTRY_VERIFY2_WITH_TIMEOUT(bar.match(log()).hasMatch(), qPrintable(barLines()), 10000);
    QVERIFY2(distance(QColor(bar.match(log()).captured(1)), QColor("#3cb371")) < 30, qPrintable(barLines()));
    QVERIFY2(log().contains("E2E bar C_3 cover=authFailed"), qPrintable(barLines()));
    // The playing cell offers zoom and snapshot, no bookmark (live) and its switch to playback; the
    // refused cell offers nothing to do with a picture it does not have.
    const auto widgetLines = [&] { return ProgramSandbox::records(m_capture).filter("E2E widgets").join('\n'); };
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E widgets C_1 loaded=1 zoom=1 snapshot=1 bookmark=0 playType=1"),
                              qPrintable(widgetLines()), 10000);
    QVERIFY2(log().contains("E2E widgets C_3 loaded=1 zoom=0 snapshot=0 bookmark=0"), qPrintable(widgetLines()));

    const quint16 port = m_media.port();
    m_media.stop();
    QTRY_VERIFY2_WITH_TIMEOUT(first(0, shown.ms).ms >= 0, qPrintable(stateLines()), 30000);
    const Line stopped = first(0, shown.ms);
    QVERIFY2(startMediaServer(port), qPrintable(m_media.output()));
    QTRY_VERIFY2_WITH_TIMEOUT(first(2, stopped.ms).ms >= 0, qPrintable(stateLines()), 30000);
    // Asked again (connecting, or already playing when the report came) 5 s after it showed stopped.
    QVERIFY2(first(-1, stopped.ms).ms >= stopped.ms + 4500, qPrintable(stateLines()));
    QVERIFY2(distance(QColor(first(2, stopped.ms).centre), kCamera1Clip) < 40, qPrintable(stateLines()));
    // The refused cell never tried.
    QVERIFY2(!log().contains(QRegularExpression("E2E cell C_3 state=[12]")), qPrintable(stateLines()));
}

// A saved view with cameras the signed-in user may not see, on the user's road: the site's operator
// (Camera 1 and Camera 2 only) opens the launcher's Liveview, the side panel's "View" tab and
// double-clicks the site's view "Entrance" (Camera 1 to Camera 4, 2 x 2): Camera 1 and Camera 2
// play, while Camera 3 and Camera 4 show the no-permission cover with its text. A view's cells show
// their information: Camera 1's top bar has the "LIVE" badge in the live colour, the camera's name
// and the time.
void TstLocalSiteE2e::savedViewShowsTheOperatorsRefusedCamerasCoveredAndTheOthersLive()
{
    const QString launcher = m_dir->filePath("rc-launcher"), views = m_dir->filePath("rc-views"),
                  row = m_dir->filePath("rc-row");
    run("operator", "0perator", QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|dblclickfile:%3").arg(launcher, views, row),
        probe("RefusedCellProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml refused"); };
    pointsFromLog({{"E2E qml refused launcher", launcher},
                   {"E2E qml refused views tab", views},
                   {"E2E qml refused view row", row}},
                  "E2E qml refused stuck", "E2E qml refused");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression applied(R"(E2E qml refused applied covers=(.*) bar=(.*) badge=(\S*) badgeAt=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(applied.match(log()).hasMatch() || log().contains("E2E qml refused stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch m = applied.match(log());
    QVERIFY2(m.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(m.captured(1), QStringLiteral("C_1:normal,C_2:normal,C_3:authFailed:No permission (Camera),"
                                           "C_4:authFailed:No permission (Camera)"));
    QCOMPARE(m.captured(2), QStringLiteral("status;Camera 1;<time>"));
    QCOMPARE(m.captured(3), QStringLiteral("LIVE"));
    // the live colour of the badge
    expectScreenColour(m, 4, QColor("#3cb371"), 30);
}

// The map browser in the program lists the site's areas and maps, asked of the site's e-map
// plug-in and answered by its server.
void TstLocalSiteE2e::mapBrowserListsTheSitesMaps()
{
    run("operator", "0perator", QString(), QString(), probe("EMapProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml emap area"), qPrintable(stateLines()), 90000);
    QVERIFY2(log().contains("E2E qml emap top count=4 empty=false maps=Campus,Warehouse,Overview,Online Map"),
             qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml emap area /Campus maps=North Building,Parking,Site Plan"), qPrintable(stateLines()));
}

void TstLocalSiteE2e::serveMaps(CameraServer& maps, const char* name, QString* probePath)
{
    const QString folder = m_dir->filePath("maps");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(MapsStubFolder::fill(folder, QString::fromUtf8(KESL_MAPS_STUB_DIR)));
    maps.setFolder(QStringLiteral("/maps/"), folder);
    QVERIFY(maps.listen());
    QFile source(probe(name));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QFile written(m_dir->filePath(QString::fromUtf8(name)));
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(source.readAll().replace(
        "@MAPS_SCRIPT_ADDRESS@", QStringLiteral("http://127.0.0.1:%1/maps/maps.js").arg(maps.port()).toUtf8()));
    *probePath = written.fileName();
    // beside it, what the probes share for finding items
    const QString shared = m_dir->filePath(QStringLiteral("ProbeItems.js"));
    QVERIFY(QFile::exists(shared) || QFile::copy(probe("ProbeItems.js"), shared));
}

// The online map with the site's key: the page loads the stand-in maps script the test serves on
// 127.0.0.1 (the site has no map provider) and shows a marker put on from QML.
void TstLocalSiteE2e::onlineMapShowsTheSitesKeyAndAMarker()
{
    CameraServer maps;
    QString probePath;
    serveMaps(maps, "OnlineMapProbe.qml", &probePath);
    if (QTest::currentTestFailed())
        return;

    run("operator", "0perator", QString(), QString(), probePath);
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml onlinemap ready"), qPrintable(stateLines()), 90000);
    QVERIFY2(log().contains("E2E qml onlinemap ready key=site-map-key markers=C_1 label=Lobby"), qPrintable(stateLines()));
    bool scriptServed = false;
    for (const CameraServer::Request& r : maps.requests())
        scriptServed |= r.path == QLatin1String("/maps/maps.js") && r.query.endsWith(QLatin1String("&key=site-map-key"));
    QVERIFY(scriptServed);
}

// A settings page's device tree in the program shows the site's topology as the signed-in user
// may see it, answered by the site's topology plug-in; the page asks before dropping a change.
void TstLocalSiteE2e::settingsPageTreeShowsTheSitesDevices()
{
    run("operator", "0perator", QString(), QString(), probe("ConfigPageProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml config ask="), qPrintable(stateLines()), 90000);
    // The operator's cameras and the stations above them, the removed cameras and the folders.
    const QRegularExpressionMatch tree = QRegularExpression("E2E qml config tree rows=13 ([^\\n]*)").match(log());
    QVERIFY2(tree.hasMatch(), qPrintable(stateLines()));
    const QStringList rows = tree.captured(1).split(',');
    QCOMPARE(rows.size(), 13);
    for (const char* shown : {"Root Station=icon_global_Station", "Camera 1=icon_global_camera",
                              "Station 10=icon_global_Station_redundant_Disconnected_dark", "S2 Camera 1=icon_global_camera_Disconnected",
                              "Old Camera 90=icon_global_camera_Disconnected"})
        QVERIFY2(rows.contains(QLatin1String(shown)), qPrintable(tree.captured(0)));
    QVERIFY2(log().contains("E2E qml config ask=true apply=true"), qPrintable(stateLines()));
}

// The map canvas in the program opens the site's Overview map: the site draws its picture and
// hands out its items document; the operator's logical tree keeps the two cameras and the camera
// inputs and outputs the operator may see, links always show, and the output's state and name
// come from the site's topology.
void TstLocalSiteE2e::mapCanvasShowsTheSitesMap()
{
    run("operator", "0perator", QString(), QString(), probe("EMapCanvasProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml emap canvas"), qPrintable(stateLines()), 90000);
    QVERIFY2(log().contains("E2E qml emap canvas /Overview picture=1600x1200 "
                            "items=C_1,C_2,C_1_DI_1,C_1_DO_1,/Campus/North Building/Floor 1/Lobby,/Overview "
                            "fov=C_1:1,C_2:2,/Campus/North Building/Floor 1/Lobby:3,/Overview:3 "
                            "output=Camera 1 output:true"),
             qPrintable(stateLines()));
}

// The analytics overlay over a live camera: the camera's rule, asked of the site's camera-proxy
// plug-in and answered by its server as the camera's XML, is drawn over the video in the idle
// colour; crossings reported by the stream trigger it, and it is idle again once they stop.
void TstLocalSiteE2e::overlayDrawsTheCamerasRuleAndItsAlarm()
{
    run("operator", "0perator", QString(), QString(), probe("OverlayProbe.qml"));
    const QRegularExpression shown(R"(E2E qml overlay camera=(\d) rules=\[([^\]]*)\] line=(\S+))");
    QTRY_VERIFY2_WITH_TIMEOUT(shown.match(log()).hasMatch(), qPrintable(stateLines()), 90000);
    const QRegularExpressionMatch m = shown.match(log());
    QCOMPARE(m.captured(1).toInt(), 2); // playing
    QCOMPARE(m.captured(2), QStringLiteral("LineDetection:Entrance line"));
    QList<QPoint> line;
    for (const QString &p : m.captured(3).split(';'))
        line.append(QPoint(p.section(',', 0, 0).toInt(), p.section(',', 1, 1).toInt()));
    // The line shows in a colour when some pixel around each of its points has it.
    const auto lineIs = [&](const QColor &colour) {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        for (const QPoint &p : line) {
            bool found = false;
            for (int dx = -2; dx <= 2 && !found; ++dx)
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    found = distance(screen.pixelColor(p + QPoint(dx, dy)), colour) < 60;
            if (!found)
                return false;
        }
        return true;
    };
    // The rule on the screen, read from grabs of the program's window: the crossings start as soon as
    // the probe has reported, so the line is first seen in the triggered colour (it stays so until
    // 1500 ms after the last of 3 s of crossings), then in the idle colour once they have stopped.
    QTRY_VERIFY2_WITH_TIMEOUT(lineIs(QColor("#ff5500")), "the triggered rule is not on the screen", 60000);
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml overlay quiet"), qPrintable(stateLines()), 60000);
    QTRY_VERIFY2_WITH_TIMEOUT(lineIs(QColor("#20f4d4")), "the idle rule is not on the screen", 60000);
    QVERIFY2(log().contains("E2E qml overlay crossing triggered=true"), qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml overlay quiet triggered=false"), qPrintable(stateLines()));
}

// The weekly schedule in the program: the site's recording templates, listed by its
// schedule-template plug-in and answered by its server; the first one drawn on the week grid and
// written back unchanged.
// The effects layer in the program: the media server tells the ceiling fisheye camera's lens in its
// stream's answer, and a rectilinear view at the horizon draws the sky beyond the lens black and the
// lens's rings (yellow and blue) below.
void TstLocalSiteE2e::effectsDewarpTheSitesFisheyeCamera()
{
    run("admin", kAdminPassword, QString(), QString(), probe("EffectsProbe.qml"));
    const QRegularExpression shown(R"(E2E qml effects playing=(\w+) fisheye=(\w+) layout=(\S+) radius=(\S+) )"
                                   R"(sky=(-?\d+),(-?\d+) ground=(-?\d+),(-?\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(shown.match(log()).hasMatch(), qPrintable(stateLines()), 90000);
    const QRegularExpressionMatch m = shown.match(log());
    QCOMPARE(m.captured(1), QStringLiteral("true"));
    QCOMPARE(m.captured(2), QStringLiteral("true"));
    QCOMPARE(m.captured(3), QStringLiteral("Quad-View"));
    QCOMPARE(m.captured(4), QStringLiteral("340"));
    const QPoint sky(m.captured(5).toInt(), m.captured(6).toInt());
    const QPoint ground(m.captured(7).toInt(), m.captured(8).toInt());
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY2(distance(screen.pixelColor(sky), Qt::black) < 30, qPrintable(screen.pixelColor(sky).name()));
    // The clip's rings, (230, 200, 40) and (30, 60, 200), around the point (it may lie on an edge).
    bool ring = false;
    for (int dx = -3; dx <= 3 && !ring; ++dx)
        for (int dy = -3; dy <= 3 && !ring; ++dy) {
            const QColor g = screen.pixelColor(ground + QPoint(dx, dy));
            ring = distance(g, QColor(230, 200, 40)) < 60 || distance(g, QColor(30, 60, 200)) < 60;
        }
    QVERIFY2(ring, qPrintable(screen.pixelColor(ground).name()));
}

// The fisheye camera in the program's live tab: the launcher's "Liveview" opens the tab, the tree's
// filter finds the site's ceiling fisheye camera by its name and a double click plays it in the first
// cell, the whole circle shown ("1O"). The cell's fisheye button opens the modes' pop-up: "1O3R"
// shows four views with the regions outlined on the circle.
void TstLocalSiteE2e::fisheyeCameraOfTheTreeSwitchesToItsRegions()
{
    const QString launcher = m_dir->filePath("fe-launcher"), filter = m_dir->filePath("fe-filter"),
                  row = m_dir->filePath("fe-row"), button = m_dir->filePath("fe-button"), regions = m_dir->filePath("fe-regions");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|text:Fisheye Ceiling|dblclickfile:%3|clickfile:%4|clickfile:%5")
            .arg(launcher, filter, row, button, regions),
        probe("FisheyeModesProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml fisheye"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml fisheye launcher at=") || log().contains("E2E qml fisheye stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml fisheye launcher", launcher},
                   {"E2E qml fisheye filter", filter},
                   {"E2E qml fisheye row", row},
                   {R"(E2E qml fisheye live node=C_20 layout=1O views=\d+ button)", button},
                   {"E2E qml fisheye modes 1O3R", regions}},
                  "E2E qml fisheye stuck", "E2E qml fisheye");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml fisheye regions") || log().contains("E2E qml fisheye stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml fisheye regions layout=1O3R views=4 outlines=true playing=true drawing=false"),
             qPrintable(probeLines()));
}

// Area PTZ of the fisheye camera in the program's live tab: played from the tree as above, the cell
// offers the area PTZ button the site's topology gives the camera. Switched on (an operation the
// site keeps), a circle dragged on the picture reaches the site's server as the camera's area PTZ,
// at the centre and radius drawn.
void TstLocalSiteE2e::fisheyeCameraOfTheTreeSteersItsArea()
{
    const QString launcher = m_dir->filePath("fe-launcher"), filter = m_dir->filePath("fe-filter"),
                  row = m_dir->filePath("fe-row"), pptz = m_dir->filePath("fe-pptz"), drag = m_dir->filePath("fe-drag");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|text:Fisheye Ceiling|dblclickfile:%3|clickfile:%4|dragfile:%5")
            .arg(launcher, filter, row, pptz, drag),
        probe("FisheyeTabProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml fisheye"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml fisheye launcher at=") || log().contains("E2E qml fisheye stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml fisheye launcher", launcher},
                   {"E2E qml fisheye filter", filter},
                   {"E2E qml fisheye row", row},
                   {R"(E2E qml fisheye live node=C_20 layout=1O views=\d+ pptz)", pptz}},
                  "E2E qml fisheye stuck", "E2E qml fisheye");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression dragLine(R"(E2E qml fisheye drawing=pptzDrawCircle drag=(\d+),(\d+),(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(dragLine.match(log()).hasMatch() || log().contains("E2E qml fisheye stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch d = dragLine.match(log());
    QVERIFY2(d.hasMatch(), qPrintable(probeLines()));
    writePoint(drag, {d.captured(1), d.captured(2), d.captured(3), d.captured(4)});
    if (QTest::currentTestFailed())
        return;
    // switching area PTZ on is an operation the site keeps
    QTRY_VERIFY2_WITH_TIMEOUT(m_site->output().contains("operation PPTZControl(true; C_20) by admin"),
                              qPrintable(m_site->output()), 30000);
    const QRegularExpression drawnLine(R"(E2E qml fisheye drawn centre=([\d.]+),([\d.]+) radius=(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(drawnLine.match(log()).hasMatch() || log().contains("E2E qml fisheye stuck"),
                              qPrintable(probeLines()), 30000);
    const QRegularExpressionMatch drawn = drawnLine.match(log());
    QVERIFY2(drawn.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(drawn.captured(3), QStringLiteral("40"));
    // the circle reaches the site's server as the camera's area PTZ
    const QRegularExpression steered(QStringLiteral(R"(ptz C_20 stream 0 setPanoramicPTZ\(([^)]*)\) by admin)"));
    QTRY_VERIFY2_WITH_TIMEOUT(steered.match(m_site->output()).hasMatch(), qPrintable(m_site->output()), 30000);
    const QStringList area = steered.match(m_site->output()).captured(1).split(';');
    QVERIFY2(area.contains("radius=40") && area.contains("x=" + drawn.captured(1)) && area.contains("y=" + drawn.captured(2))
                 && area.contains("stretch=true"),
             qPrintable(area.join(';')));
    QVERIFY2(!log().contains("setPanoramicPTZ is not backed"), qPrintable(log()));
}

// The multi-sensor camera in the program's live tab: the tree's filter finds the site's camera by
// its name and a double click plays it in the first cell as the plain panorama. The cell's
// multi-sensor button, shown under the pointer, opens the modes' pop-up: "1P3R" shows the panorama
// over three regions at their starting pans; with the pointer on the panorama, each region's
// outline is drawn on it (on the screen).
void TstLocalSiteE2e::multisensorCameraOfTheTreeShowsItsPanoramaOverThreeRegions()
{
    const QString launcher = m_dir->filePath("ms-launcher"), filter = m_dir->filePath("ms-filter"),
                  row = m_dir->filePath("ms-row"), button = m_dir->filePath("ms-button"), mode = m_dir->filePath("ms-mode"),
                  panorama = m_dir->filePath("ms-panorama");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|text:Multi-sensor Camera|dblclickfile:%3|clickfile:%4|clickfile:%5"
                       "|hoverfile:%6")
            .arg(launcher, filter, row, button, mode, panorama),
        probe("MultisensorTabProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml multisensor"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml multisensor launcher at=")
                                  || log().contains("E2E qml multisensor stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml multisensor launcher", launcher},
                   {"E2E qml multisensor filter", filter},
                   {"E2E qml multisensor row", row},
                   {"E2E qml multisensor live node=C_24 mode=1P views=0 button", button},
                   {"E2E qml multisensor modes 1P3R", mode}},
                  "E2E qml multisensor stuck", "E2E qml multisensor");
    if (QTest::currentTestFailed())
        return;
    pointFromLog(QRegularExpression::escape("E2E qml multisensor regions layout=1P3R views=4 outlines=true "
                                            "pans=[0,-0.5,0,0.5] playing=true panorama"),
                 "E2E qml multisensor stuck", panorama);
    if (QTest::currentTestFailed())
        return;
    // With the pointer on the panorama, each region's outline is drawn on it: white, or blue for the
    // one under the pointer, around every point of its edge on the panorama.
    const QRegularExpression outlinesLine(R"(E2E qml multisensor outlines (.*))");
    QTRY_VERIFY2_WITH_TIMEOUT(outlinesLine.match(log()).hasMatch() || log().contains("E2E qml multisensor stuck"),
                              qPrintable(probeLines()), 60000);
    const QStringList outlines = outlinesLine.match(log()).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(outlines.size(), 3);
    const auto drawn = [](const QImage& screen, const QString& outline) {
        const QStringList points = outline.section(QLatin1Char(':'), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& p : points) {
            const QPoint at(p.section(QLatin1Char(','), 0, 0).toInt(), p.section(QLatin1Char(','), 1, 1).toInt());
            bool found = false;
            for (int dx = -2; dx <= 2 && !found; ++dx)
                for (int dy = -2; dy <= 2 && !found; ++dy) {
                    const QColor c = screen.pixelColor(at + QPoint(dx, dy));
                    found = distance(c, Qt::white) < 60 || distance(c, QColor("#44a8f6")) < 60;
                }
            if (!found)
                return false;
        }
        return points.size() >= 6;
    };
    for (const QString& outline : outlines)
        QTRY_VERIFY2_WITH_TIMEOUT(drawn(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), outline),
                                  qPrintable(outline), 10000);
}

// Digital zoom of a live cell in the program's live tab: Camera 1 played from the tree as above;
// two notches of the wheel up over the cell open the zoom, four more take it to 200 %; a drag in the
// overview to its top-left corner moves the region there. The cell then shows the top-left
// quarter of the picture stretched over it: the clip's frame number, at its top left, stands twice
// as far down and twice as tall as before, the rest of the picture in the clip's colour.
void TstLocalSiteE2e::wheelOverALiveCellZoomsItsPictureDigitally()
{
    const QString launcher = m_dir->filePath("dz-launcher"), filter = m_dir->filePath("dz-filter"),
                  row = m_dir->filePath("dz-row"), cell = m_dir->filePath("dz-cell"),
                  overview = m_dir->filePath("dz-overview");
    QString wheel;
    for (int i = 0; i < 6; ++i)
        wheel += QStringLiteral("|wheelfile:") + cell;
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|text:Camera 1|dblclickfile:%3").arg(launcher, filter, row)
            + wheel + QStringLiteral("|dragfile:") + overview,
        probe("DigitalZoomTabProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml zoom"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml zoom launcher at=") || log().contains("E2E qml zoom stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml zoom launcher", launcher}, {"E2E qml zoom filter", filter}, {"E2E qml zoom row", row}},
                  "E2E qml zoom stuck", "E2E qml zoom");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression liveLine(R"(E2E qml zoom live node=C_1 stream=(\d+) picture=(\S+) cell at=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(liveLine.match(log()).hasMatch() || log().contains("E2E qml zoom stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch live = liveLine.match(log());
    QVERIFY2(live.hasMatch(), qPrintable(probeLines()));
    // the frame number in the picture's top-left corner (a quarter of its width and height: the
    // analytics overlay of the camera's rule lies below), before the zoom
    const QRect picture = placeOf(live.captured(2));
    QVERIFY2(picture.width() > 100 && picture.height() > 100, qPrintable(live.captured(0)));
    // The frame number's rows over a few frames: its digits change with each frame, and the rows their
    // edges whiten move by a row or two with the digits' shapes (rows 8-49 to 8-51 at this size). The
    // zoomed picture must fall within that spread, doubled.
    QPair<int, int> top{INT_MAX, -1}, bottom{INT_MAX, -1}; // each edge's lowest and highest row
    int looks = 0;
    const auto look = [&] {
        const QPair<int, int> rows = whiteRows(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                               QRect(picture.topLeft(), picture.size() / 4));
        if (rows.first > 0) {
            top = {qMin(top.first, rows.first), qMax(top.second, rows.first)};
            bottom = {qMin(bottom.first, rows.second), qMax(bottom.second, rows.second)};
            ++looks;
        }
        return looks >= 4;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(look(), "no frame number at the top left of the cell's picture", 30000);
    writePoint(cell, {live.captured(3), live.captured(4)});
    if (QTest::currentTestFailed())
        return;
    pointFromLog("E2E qml zoom zoomed percentage=200 overview", "E2E qml zoom stuck", overview);
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression cornerLine(
        R"(E2E qml zoom corner launched=true percentage=200 stream=(\d+) layer=(\d+x\d+) shown=true view=(\S+))");
    QTRY_VERIFY2_WITH_TIMEOUT(cornerLine.match(log()).hasMatch() || log().contains("E2E qml zoom stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch corner = cornerLine.match(log());
    QVERIFY2(corner.hasMatch(), qPrintable(probeLines()));
    // the same stream's picture before and after; the zoom samples the picture at the stream's size
    QCOMPARE(corner.captured(1), live.captured(1));
    QCOMPARE(corner.captured(2), QStringLiteral("640x360"));
    const QRect view = placeOf(corner.captured(3));
    // The picture's rows from its top, doubled and taken to the view's height.
    const auto zoomed = [&](int row) { return qRound(2.0 * row * view.height() / picture.height()); };
    QPair<int, int> after;
    const auto enlarged = [&] {
        // that corner at twice the size
        after = whiteRows(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QRect(view.topLeft(), view.size() / 2));
        return after.first >= zoomed(top.first) - 4 && after.first <= zoomed(top.second) + 4 &&
               after.second >= zoomed(bottom.first) - 4 && after.second <= zoomed(bottom.second) + 4;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(enlarged(),
                              qPrintable(QStringLiteral("the frame number's rows %1-%2, at 200 % %3..%4-%5..%6 were "
                                                        "expected (%7..%8-%9..%10 before)")
                                             .arg(after.first)
                                             .arg(after.second)
                                             .arg(zoomed(top.first))
                                             .arg(zoomed(top.second))
                                             .arg(zoomed(bottom.first))
                                             .arg(zoomed(bottom.second))
                                             .arg(top.first)
                                             .arg(top.second)
                                             .arg(bottom.first)
                                             .arg(bottom.second)),
                              10000);
    // the rest in the clip's colour, once the percentage shown for a moment in the middle faded
    QColor middle;
    QTRY_VERIFY2_WITH_TIMEOUT(
        distance(middle = QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(view.center()),
                 kCamera1Clip) < 40,
        qPrintable(middle.name()), 10000);
}

// The small buttons of a live cell in the program's live tab: Camera 4 played from the tree as
// above. Its wiper button, shown under the pointer, runs the camera's wiper at the site's server
// (once per click, nothing comes back); the play-type button ("Replay") switches the cell to
// playback, where the camera has no recording ("No recording") and the button offers "Live now",
// which switches it back to the live picture.
void TstLocalSiteE2e::smallButtonsOfALiveCellRunTheWiperAndSwitchToPlaybackAndBack()
{
    const QString launcher = m_dir->filePath("cb-launcher"), filter = m_dir->filePath("cb-filter"),
                  row = m_dir->filePath("cb-row"), wiper = m_dir->filePath("cb-wiper"),
                  replay = m_dir->filePath("cb-replay"), live = m_dir->filePath("cb-live");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|text:Camera 4|dblclickfile:%3|clickfile:%4|clickfile:%5|clickfile:%6")
            .arg(launcher, filter, row, wiper, replay, live),
        probe("CellButtonsTabProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml buttons"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml buttons launcher at=") || log().contains("E2E qml buttons stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml buttons launcher", launcher},
                   {"E2E qml buttons filter", filter},
                   {"E2E qml buttons row", row},
                   {"E2E qml buttons live node=C_4 wiper tip=Wiper blade enabled=true", wiper}},
                  "E2E qml buttons stuck", "E2E qml buttons");
    if (QTest::currentTestFailed())
        return;
    const QString wiped = QStringLiteral("ptz C_4 stream 0 setWasherStatusOn() by admin");
    QTRY_VERIFY2_WITH_TIMEOUT(m_site->output().contains(wiped), qPrintable(m_site->output()), 30000);
    pointsFromLog({{"E2E qml buttons play type tip=Replay live=true", replay},
                   {"E2E qml buttons playback tip=Live now live=false cover=No recording", live}},
                  "E2E qml buttons stuck", "E2E qml buttons");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression again(R"(E2E qml buttons live again tip=Replay cover=none centre=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(again.match(log()).hasMatch() || log().contains("E2E qml buttons stuck"),
                              qPrintable(probeLines()), 60000);
    expectScreenColour(again.match(log()), 1, QColor("#c8b43c"));
    // one run per click
    QCOMPARE(m_site->output().count(wiped), 1);
}

// Camera tours in the program's live tab: the launcher's "Liveview" opens the tab, the toolbar's tour
// button the tour panel with the site's tour; its add button opens the detail panel, a click on the
// saved view "Entrance" adds it, and the detail panel's add button, with the name it offers, has the
// site's server keep the tour: the panel lists it. A click on its tile starts
// the tour, which shows the view's four cameras (C_1's picture in the first cell).
void TstLocalSiteE2e::tourMadeInTheLiveTabIsKeptByTheSiteAndTours()
{
    const QString launcher = m_dir->filePath("tour-launcher"), button = m_dir->filePath("tour-button"),
                  add = m_dir->filePath("tour-add"), view = m_dir->filePath("tour-view"), save = m_dir->filePath("tour-save"),
                  tile = m_dir->filePath("tour-tile");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4|clickfile:%5|clickfile:%6")
            .arg(launcher, button, add, view, save, tile),
        probe("TourProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml tour"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml tour launcher at=") || log().contains("E2E qml tour stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml tour launcher", launcher},
                   {"E2E qml tour button", button},
                   {"E2E qml tour listed names=Entrance round add", add},
                   {"E2E qml tour detail view", view},
                   {"E2E qml tour views=1 name=Tour Name save", save},
                   {R"(E2E qml tour saved names=Entrance round,Tour Name views=\S+ tile)", tile}},
                  "E2E qml tour stuck", "E2E qml tour");
    if (QTest::currentTestFailed())
        return;
    // the new tour shows the view for the panel's default five seconds
    QVERIFY2(log().contains(R"(views=[{"viewDuration":5,"viewID":"V_1"}] tile)"), qPrintable(probeLines()));
    const QRegularExpression touring(R"(E2E qml tour touring=true cells=C_1:true,C_2:true,C_3:true,C_4:true centre=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(touring.match(log()).hasMatch() || log().contains("E2E qml tour stuck"), qPrintable(probeLines()),
                              60000);
    QVERIFY2(touring.match(log()).hasMatch(), qPrintable(probeLines()));
    expectScreenColour(touring.match(log()), 1, kCamera1Clip);
    QVERIFY2(!log().contains("ViewManagerPlugin: tour"), qPrintable(log()));
}

// The same tour made against a management server that takes the save and never answers it: the
// detail panel's button spins until its deadline (30 s), then stops with a warning that the server
// did not answer, and can be pressed again; the site keeps no new tour.
void TstLocalSiteE2e::tourWhoseSaveTheSiteNeverAnswersEndsInAWarning()
{
    m_site->stop();
    QVERIFY(startManagementServer(0, QString::fromUtf8(KESL_SITE_FILE), {"--unanswered", "SiteTourChange"}));
    const QString launcher = m_dir->filePath("tour-launcher"), button = m_dir->filePath("tour-button"),
                  add = m_dir->filePath("tour-add"), view = m_dir->filePath("tour-view"), save = m_dir->filePath("tour-save");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4|clickfile:%5")
            .arg(launcher, button, add, view, save),
        probe("TourProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml tour"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml tour launcher at=") || log().contains("E2E qml tour stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml tour launcher", launcher},
                   {"E2E qml tour button", button},
                   {"E2E qml tour listed names=Entrance round add", add},
                   {"E2E qml tour detail view", view},
                   {"E2E qml tour views=1 name=Tour Name save", save}},
                  "E2E qml tour stuck", "E2E qml tour");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression ended(R"(E2E qml tour save ended waited=(\d+) tip=\[([^\]]*)\] enabled=(\w+) names=\[([^\]]*)\])");
    QTRY_VERIFY2_WITH_TIMEOUT(ended.match(log()).hasMatch() || log().contains("E2E qml tour stuck"), qPrintable(probeLines()),
                              120000);
    const QRegularExpressionMatch m = ended.match(log());
    QVERIFY2(m.hasMatch(), qPrintable(probeLines()));
    // not at once: the button waited for the answer up to its deadline
    QVERIFY2(m.captured(1).toInt() >= 25, qPrintable(m.captured(0)));
    QCOMPARE(m.captured(2), QStringLiteral("The server did not answer. Please try again."));
    QCOMPARE(m.captured(3), QStringLiteral("true"));
    QCOMPARE(m.captured(4), QStringLiteral("Entrance round"));
}

// The toolbar's client indicator in the program shows the load of the machine it runs on, as the
// site's system-monitor plug-in reads it: memory in use is never none on a running machine.
void TstLocalSiteE2e::toolbarShowsTheClientMachinesLoad()
{
    run("admin", kAdminPassword, QString(), QString(), probe("ClientLoadProbe.qml"));
    const QRegularExpression shown(R"(E2E qml load cpu=(\d+)% memory=(\d+)%)");
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml load"), qPrintable(stateLines()), 120000);
    const QRegularExpressionMatch m = shown.match(log());
    QVERIFY2(m.hasMatch(), qPrintable(linesOf("E2E qml load")));
    QVERIFY2(m.captured(1).toInt() <= 100, qPrintable(m.captured(0)));
    QVERIFY2(m.captured(2).toInt() > 0 && m.captured(2).toInt() <= 100, qPrintable(m.captured(0)));
}

// The data sub-menu in the program's live tab: the site's data source names C_1 in its records, so
// the live menu of a cell playing C_1 offers "Data brennix" (the site's data-source model binds the
// camera); resting on it opens the sub-menu, whose "Show data" switches the cell's data on.
void TstLocalSiteE2e::liveMenuOffersTheSitesDataOfTheBoundCamera()
{
    const QString launcher = m_dir->filePath("dp-launcher"), filter = m_dir->filePath("dp-filter"),
                  row = m_dir->filePath("dp-row"), picture = m_dir->filePath("dp-picture"), data = m_dir->filePath("dp-data"),
                  show = m_dir->filePath("dp-show");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|text:Camera 1|dblclickfile:%3|rclickfile:%4|hoverfile:%5"
                       "|clickfile:%6")
            .arg(launcher, filter, row, picture, data, show),
        probe("DataPanelProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml datapanel"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml datapanel launcher at=") || log().contains("E2E qml datapanel stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml datapanel launcher", launcher},
                   {"E2E qml datapanel filter", filter},
                   {"E2E qml datapanel row", row},
                   {"E2E qml datapanel live picture", picture},
                   {"E2E qml datapanel menu entries=\\S.* data", data},
                   {"E2E qml datapanel sub show", show}},
                  "E2E qml datapanel stuck", "E2E qml datapanel");
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(QRegularExpression("E2E qml datapanel menu entries=[^\\n]*Data brennix").match(log()).hasMatch(),
             qPrintable(probeLines()));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml datapanel chosen") || log().contains("E2E qml datapanel stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml datapanel chosen show=true menu=false"), qPrintable(probeLines()));
}

// Digital outputs and inputs in the program's live tab: the launcher's "Liveview" opens the tab,
// whose device tree lists the site's camera output high; a click on its button has the site's
// server set it low, and the row shows it low, with no failure; the camera's input rises when the
// site's alarm schedule raises it (second 12 of each minute).
void TstLocalSiteE2e::liveTreeSwitchesTheSitesOutputAndShowsItsInput()
{
    const QString launcher = m_dir->filePath("out-launcher"), button = m_dir->filePath("out-button");
    run("admin", kAdminPassword, QString(), QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2").arg(launcher, button),
        probe("OutputProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml output"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml output launcher at=") || log().contains("E2E qml output stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml output launcher", launcher}, {"E2E qml output rows output=high button", button}},
                  "E2E qml output stuck", "E2E qml output");
    if (QTest::currentTestFailed())
        return;
    // what the probe saw, the server printed and the device plug-in logged
    const auto switching = [&] { return probeLines() + '\n' + m_site->output().right(600) + linesOf("DeviceManagerPlugin"); };
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml output switched") || log().contains("E2E qml output stuck"),
                              qPrintable(switching()), 100000);
    QVERIFY2(log().contains("E2E qml output switched output=low failed= icon="), qPrintable(switching()));
    QVERIFY2(m_site->output().contains("output C_1_DO_1 low by admin"), qPrintable(m_site->output()));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml output input=") || log().contains("E2E qml output stuck"),
                              qPrintable(probeLines()), 120000);
    QVERIFY2(log().contains("E2E qml output input=high output=low"), qPrintable(probeLines()));
    QVERIFY2(!log().contains("DeviceManagerPlugin.setDO is not backed"), qPrintable(log()));
}

// PTZ in the program's live tab: the launcher's "Liveview" opens the tab, whose tree plays the site's
// PTZ camera C_4 ("Camera 4", which admin may see) in the first cell; the site says its PTZ starts
// off, and the cell offers its PTZ button, which opens the PTZ panel. Its Home button reaches the
// site's server; its Presets button opens the pop-up that lists the site's presets sorted by name,
// and a click on "Entrance" moves the camera to that preset on the server and closes the pop-up.
void TstLocalSiteE2e::ptzPanelOfALiveCellReachesTheSitesCameraControl()
{
    const QString launcher = m_dir->filePath("ptz-launcher"), filter = m_dir->filePath("ptz-filter"),
                  row = m_dir->filePath("ptz-row"), button = m_dir->filePath("ptz-button"), home = m_dir->filePath("ptz-home"),
                  presets = m_dir->filePath("ptz-presets"), entrance = m_dir->filePath("ptz-entrance");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|text:Camera 4|dblclickfile:%3|clickfile:%4|clickfile:%5"
                       "|clickfile:%6|clickfile:%7")
            .arg(launcher, filter, row, button, home, presets, entrance),
        probe("PTZProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml ptz"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml ptz launcher at=") || log().contains("E2E qml ptz stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml ptz launcher", launcher},
                   {"E2E qml ptz filter", filter},
                   {"E2E qml ptz row", row},
                   {"E2E qml ptz live node=C_4 default=false checked=false panel=false button", button},
                   {"E2E qml ptz panel shown=true checked=true control=true home", home},
                   {"E2E qml ptz presets button", presets},
                   {"E2E qml ptz presets popup=preset names=Car park,Entrance,Gate entrance", entrance}},
                  "E2E qml ptz stuck", "E2E qml ptz");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml ptz chosen") || log().contains("E2E qml ptz stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml ptz chosen popup=[] panel=true"), qPrintable(probeLines()));
    // the server's own record of what reached it, in order
    QTRY_VERIFY2_WITH_TIMEOUT(m_site->output().contains("moveToPreset("), qPrintable(m_site->output()), 30000);
    const QString server = m_site->output();
    const int movedHome = server.indexOf(QRegularExpression(R"(ptz C_4 stream \d+ moveToHome\(\) by admin)"));
    const int preset = server.indexOf(QRegularExpression(R"(ptz C_4 stream \d+ moveToPreset\(PS_2\) by admin)"));
    QVERIFY2(movedHome >= 0 && preset > movedHome, qPrintable(server));
    // answered by the site, none refused
    for (const char *member : {"moveToHome", "getPreset", "getPTZSettings", "moveToPreset"})
        QVERIFY2(!log().contains(QStringLiteral("CameraControlPlugin.%1 is not backed").arg(member)), member);
    QVERIFY2(!log().contains(QRegularExpression(R"(CameraControlPlugin: \w+ of \S+ refused)")), qPrintable(log()));
}

// The layout chooser in the program's live tab: the launcher's "Liveview" opens the tab, whose
// toolbar's layout button opens the chooser with the site's families; a click on the 3 x 3 layout
// closes it and the video panel shows nine cells. Opened again, it shows 3 x 3 chosen; its add button
// has the site's server keep the layout as a custom one, which shows chosen; its name typed anew and
// Enter rename it on the server, and its picture dragged onto the delete target deletes it there.
void TstLocalSiteE2e::layoutChooserListsAndAddsTheSitesLayouts()
{
    const QString launcher = m_dir->filePath("lc-launcher"), button = m_dir->filePath("lc-button"),
                  nine = m_dir->filePath("lc-nine"), again = m_dir->filePath("lc-again"), add = m_dir->filePath("lc-add"),
                  name = m_dir->filePath("lc-name"), drag = m_dir->filePath("lc-drag");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4|clickfile:%5|clickfile:%6"
                       "|key:Ctrl+A|text:Garage|key:Return|dragfile:%7")
            .arg(launcher, button, nine, again, add, name, drag),
        probe("LayoutChooserProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml chooser"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml chooser launcher at=") || log().contains("E2E qml chooser stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml chooser launcher", launcher},
                   {"E2E qml chooser button", button},
                   {R"(E2E qml chooser families=Equal:1,4,9,16\|Focus:1\+5 custom=0 cells=4 nine)", nine},
                   {"E2E qml chooser chose=L_9 panel cells=9 button cells=9 button", again},
                   {"E2E qml chooser open selected=L_9 chosen=true add", add},
                   {"E2E qml chooser added selected=C_sN name=layout cells=9 chosen=true custom=1 control=C_sN name", name}},
                  "E2E qml chooser stuck", "E2E qml chooser");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression dragLine(R"(E2E qml chooser renamed name=Garage box=Garage drag=(\d+),(\d+),(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(dragLine.match(log()).hasMatch() || log().contains("E2E qml chooser stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch d = dragLine.match(log());
    QVERIFY2(d.hasMatch(), qPrintable(probeLines()));
    writePoint(drag, d.capturedTexts().mid(1));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml chooser deleted") || log().contains("E2E qml chooser stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml chooser deleted custom=0 cells=9"), qPrintable(probeLines()));
    // the server's own record of the changes it kept, in order
    const QRegularExpression kept(R"(layout add (C_s\d+) \[layout\] cells=9 by admin\n(?:.*\n)*)"
                                  R"(layout update \1 \[Garage\] cells=9 by admin\n(?:.*\n)*)"
                                  R"(layout remove \1 \[Garage\] cells=9 by admin\n)");
    QTRY_VERIFY2_WITH_TIMEOUT(kept.match(m_site->output()).hasMatch(), qPrintable(m_site->output()), 30000);
    QCOMPARE(m_site->output().count(QRegularExpression("^layout ", QRegularExpression::MultilineOption)), 3);
}

// The video panel in the program over the site's cameras: C_1 and C_2 fill two cells, a drag of cell
// 0's content onto cell 1 swaps them and both go on playing (each cell's centre on the screen has
// the other camera's clip colour now), and saving the layout as a custom one is answered by the
// site's server and confirmed on the status badge.
void TstLocalSiteE2e::videoPanelFillsAndSwapsTheSitesCameras()
{
    run("admin", kAdminPassword, QString(), QString(), probe("VideoPanelProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml video swapped"), qPrintable(stateLines()), 90000);
    QVERIFY2(log().contains("E2E qml video filled C_1,C_2 playing=true,true"), qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml video dragging small=false picture=true swap=true hovered=1"),
             qPrintable(stateLines()));
    const QRegularExpressionMatch m =
        QRegularExpression(R"(E2E qml video swapped C_2,C_1 playing=true,true selected=1 focus=true )"
                           R"(centres=(\d+),(\d+);(\d+),(\d+))")
            .match(log());
    QVERIFY2(m.hasMatch(), qPrintable(stateLines()));
    expectScreenColour(m, 1, kCamera2Clip);
    expectScreenColour(m, 3, kCamera1Clip);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml video badge SavedLayout"), qPrintable(stateLines()), 20000);
    QVERIFY2(log().contains("E2E qml video layout answered success=true focus=true"), qPrintable(stateLines()));
}

// The tab's side panel in the program: its device tree lists the site's station folders and
// cameras; keys typed into the window filter it to the cameras named "camera 2"; a double click on
// "Camera 2" plays it in the video panel's first cell, which shows the camera's clip colour.
void TstLocalSiteE2e::sidePanelTreeFiltersAndPlaysTheSitesCamera()
{
    const QString ready = m_dir->filePath("side-ready");
    const QString point = m_dir->filePath("side-point");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|waitfile:%1|text:camera 2|dblclickfile:%2").arg(ready, point),
        probe("SidePanelProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml side ready"), qPrintable(stateLines()), 90000);
    QVERIFY2(log().contains("E2E qml side tree top=Inputs and outputs,Root Station,Station 1,Station 2,Station 3,"
                            "Station 10 cameras=24"),
             qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml side ready focus=true"), qPrintable(stateLines()));
    QFile mark(ready);
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.close();

    pointFromLog("E2E qml side row", "E2E qml side row at=none", point, 30000);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(log().contains("E2E qml side filtered text=camera 2 rows=Root Station,Camera 2,Station 1,S1 Camera 2,"
                            "Station 2,S2 Camera 2,Station 3,S3 Camera 2"),
             qPrintable(stateLines()));

    const QRegularExpression played(R"(E2E qml side played C_2 playing=true centre=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(played.match(log()).hasMatch(), qPrintable(stateLines()), 30000);
    expectScreenColour(played.match(log()), 1, kCamera2Clip);
}

// The stream a live cell of the program's live tab plays follows its size: Camera 1 (the site's
// 640x360 and 320x180 streams) double-clicked in the tree plays in a cell; the layout button and the
// chooser's 4 x 4 make the cell small, and the site's media server is asked for the camera's second
// stream; the chooser's 1 x 1 makes it large, and the server is asked for the first again. The cell's
// live menu then shows "Viewing quality" on "Auto", and its sub-menu the automatic choice checked,
// with the first stream as the one it took; a click on the second stream turns the automatic choice
// off, closes the menu, and the server is asked for that stream though the cell stays large.
void TstLocalSiteE2e::liveCellAsksTheMediaServerForTheStreamItsSizeFits()
{
    const QStringList steps{"clickfile", "clickfile", "dblclickfile", "clickfile", "clickfile",
                            "clickfile", "clickfile", "rclickfile", "hoverfile", "clickfile"};
    QStringList files;
    QString script = QStringLiteral("|waitpanel");
    for (int i = 0; i < steps.size(); ++i) {
        files << m_dir->filePath(QStringLiteral("as-%1").arg(i));
        script += QStringLiteral("|%1:%2").arg(steps[i], files[i]);
        if (i == 1)
            script += QStringLiteral("|text:Camera 1");
    }
    run("admin", kAdminPassword, QString(), script, probe("AutoStreamProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml autostream"); };
    // the stream of C_1 the media server served last (0: none yet)
    const auto served = [this] {
        int last = 0;
        const QRegularExpression line(R"(^live C_1 stream (\d+) for admin$)", QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(m_media.output()); it.hasNext();)
            last = it.next().captured(1).toInt();
        return last;
    };
    const QString stuck = QStringLiteral("E2E qml autostream stuck");
    pointsFromLog({{"E2E qml autostream launcher", files[0]},
                   {"E2E qml autostream filter", files[1]},
                   {"E2E qml autostream row", files[2]},
                   {"E2E qml autostream live cells=\\d+ size=\\S+ button", files[3]},
                   {"E2E qml autostream chooser L_16", files[4]}},
                  stuck, "E2E qml autostream");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression sixteen(R"(E2E qml autostream sixteen cells=16 size=(\d+)x(\d+) button at=)");
    QTRY_VERIFY2_WITH_TIMEOUT(sixteen.match(log()).hasMatch() || log().contains(stuck), qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch small = sixteen.match(log());
    QVERIFY2(small.hasMatch(), qPrintable(probeLines()));
    // a cell smaller than the second stream takes it, the smallest stream larger than the cell
    QVERIFY2(small.captured(1).toInt() * small.captured(2).toInt() < 320 * 180, qPrintable(small.captured(0)));
    QTRY_VERIFY2_WITH_TIMEOUT(served() == 2, qPrintable(m_media.output()), 30000);
    pointsFromLog({{"E2E qml autostream sixteen cells=16 size=\\S+ button", files[5]},
                   {"E2E qml autostream chooser L_1", files[6]}},
                  stuck, "E2E qml autostream");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression one(R"(E2E qml autostream one cells=1 size=(\d+)x(\d+) picture at=)");
    QTRY_VERIFY2_WITH_TIMEOUT(one.match(log()).hasMatch() || log().contains(stuck), qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch large = one.match(log());
    QVERIFY2(large.hasMatch(), qPrintable(probeLines()));
    // nothing larger than the cell: the largest stream
    QVERIFY2(large.captured(1).toInt() * large.captured(2).toInt() > 640 * 360, qPrintable(large.captured(0)));
    QTRY_VERIFY2_WITH_TIMEOUT(served() == 1, qPrintable(m_media.output()), 30000);
    pointsFromLog({{"E2E qml autostream one cells=1 size=\\S+ picture", files[7]},
                   {"E2E qml autostream menu hint=Auto quality", files[8]}},
                  stuck, "E2E qml autostream");
    if (QTest::currentTestFailed())
        return;
    pointFromLog("E2E qml autostream sub entries=.* second", stuck, files[9]);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(log().contains("E2E qml autostream sub entries=1. 640*360[bold];2. 320*180 auto=Auto streaming size[checked] "
                            "second"),
             qPrintable(probeLines()));
    // the stream chosen plays, whatever the cell's size
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml autostream chose") || log().contains(stuck),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml autostream chose cells=1 size=" + large.captured(1) + "x" + large.captured(2)
                            + " stream=2 auto=false menu=false"),
             qPrintable(probeLines()));
    QTRY_VERIFY2_WITH_TIMEOUT(served() == 2, qPrintable(m_media.output()), 30000);
}

void TstLocalSiteE2e::scheduleShowsTheSitesTemplate()
{
    run("operator", "0perator", QString(), QString(), probe("SchedulePageProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml schedule code="), qPrintable(stateLines()), 90000);
    QVERIFY2(log().contains(QStringLiteral("E2E qml schedule code=0 names=Office hours,Nights "
                                           "regions=1-6/8-18/0,0-7/22-24/1 invalid=false colour=#2f87c2 same=true")),
             qPrintable(stateLines()));
}

// The smart search set-up: the criteria panel's tree of the site's cameras chooses C_1, the set-up
// panel plays it live from the site's media server, and the search button starts smart search I
// with the drawn region's cells through the site's motion-search plug-in, which keeps the criteria
// it was given and reports the search running until the server's answer comes.
void TstLocalSiteE2e::smartSearchSetUpStartsASearchOfTheChosenCamera()
{
    run("admin", "Adm1n-pass", QString(), QString(), probe("SmartSearchProbe.qml"));
    const QRegularExpression shown(
        R"(E2E qml smartsearch camera=(\S*) playing=(\d) cells=(\d+) kept=(\d+) same=(\w+) span=(\d+) state=(\w+))");
    QTRY_VERIFY2_WITH_TIMEOUT(shown.match(log()).hasMatch(), qPrintable(stateLines()), 90000);
    const QRegularExpressionMatch m = shown.match(log());
    QCOMPARE(m.captured(1), QStringLiteral("C_1"));
    QCOMPARE(m.captured(2).toInt(), 2); // playing
    QVERIFY2(m.captured(3).toInt() > 100 && m.captured(3).toInt() < 4096, qPrintable(m.captured(0)));
    QCOMPARE(m.captured(4), m.captured(3));
    QCOMPARE(m.captured(5), QStringLiteral("true"));
    // the last hour (start and end are read a moment apart)
    QVERIFY2(m.captured(6).toLongLong() >= 3600000LL && m.captured(6).toLongLong() < 3605000LL, qPrintable(m.captured(0)));
    QCOMPARE(m.captured(7), QStringLiteral("searching"));
}

// The site's server lost the drive of its database folder (E:, gone from its volumes): as the
// administrator signs in, the program's database-path dialog opens and asks for another folder.
// Its folder button opens the new-storage panel over the volumes the site's recording-management
// plug-in got from the server, without the NAS tab or the recovery box; the system volume's folder
// comes back with the dialog's own "\Database" name, and Apply is refused: that folder holds files
// already. The data volume's folder is taken: the dialog goes and the server keeps it.
void TstLocalSiteE2e::lostDatabaseFolderIsChosenAgainAmongTheServersVolumes()
{
    QVERIFY(serveSiteChanged("lost-database.json", [](QJsonObject& site) {
        QJsonObject server = site.value("server").toObject();
        server.insert("databasePath", "E:\\Database");
        server.insert("nonEmptyFolders", QJsonArray{"C:\\Database"});
        site.insert("server", server);
    }));
    QStringList f;
    for (const char* name : {"folder", "row", "add", "apply", "again", "row2", "add2", "apply2"})
        f << m_dir->filePath(QStringLiteral("dbpath-") + QLatin1String(name));
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4|clickfile:%5|clickfile:%6"
                       "|clickfile:%7|clickfile:%8")
            .arg(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]),
        probe("StorageProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml dbpath dialog") || log().contains("E2E qml dbpath stuck"),
                              qPrintable(stateLines().right(1500)), 120000);
    const QString chooser = "size=768x527 rows=C:/,D:/ tabs=false recovery=false row";
    pointsFromLog({{"E2E qml dbpath dialog size=455x303 message=Failed to load database path. All of the data will not be "
                    "stored. Set up a new path to resume or close the application. apply=false folder",
                    f[0]},
                   {"E2E qml dbpath chooser " + chooser, f[1]},
                   {"E2E qml dbpath row current=0 add", f[2]},
                   {R"(E2E qml dbpath chosen path=C:\\Database size=455x303 apply)", f[3]},
                   {R"(E2E qml dbpath refused warning=Selected folder is not empty.\|Please select another folder. open=true folder)",
                    f[4]},
                   {"E2E qml dbpath chooser again " + chooser, f[5]},
                   {"E2E qml dbpath row current=1 add", f[6]},
                   {R"(E2E qml dbpath chosen path=D:\\Database size=455x303 apply)", f[7]}},
                  "E2E qml dbpath stuck", "E2E qml dbpath");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml dbpath taken") || log().contains("E2E qml dbpath stuck"),
                              qPrintable(linesOf("E2E qml dbpath")), 60000);
    QVERIFY2(log().contains("E2E qml dbpath taken databasePath=D:\\Database"), qPrintable(linesOf("E2E qml dbpath")));
}

// The set-up wizard in the program searches the site's network: the device page lists the cameras
// the site's device-search plug-in got from the server, sorted by IP, with their statuses; an RTSP
// camera added by its streaming URL joins them, chosen; a brand filter and "check all" choose the
// ONVIF camera, and Next asks to authorise it first (the site refused its credentials). A wrong
// password keeps it locked; its own password authorises it and the wizard goes on. Neither
// password reaches the log. The recording-options page lists the site's schedule templates with the
// schedule the site applies now checked; continuous recording is chosen, and on the data volume alone
// (the default leaves the system volume out). The construction page moves the site's recording group
// from the system volume's folder to the data volume's, inserts the camera into it and applies the
// continuous schedule: the wizard finishes, the site lists the camera, recording, and applies
// continuous recording now.
void TstLocalSiteE2e::setUpWizardAddsTheSitesFoundCameras()
{
    run("admin", kAdminPassword, QString(), QString(), probe("AutoSetupProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml autosetup site") || log().contains("E2E qml autosetup construction")
                                  || log().contains("E2E qml autosetup stuck"),
                              qPrintable(stateLines()), 90000);
    QVERIFY2(log().contains("E2E qml autosetup page step=1 headline=Add device found=3 rows="
                            "192.168.10.21:1:krvn,192.168.10.40:3:rtsp,192.168.10.5:2:onvif"),
             qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml autosetup manual ip=192.168.10.77 port=8554 url=live/ch1 canAdd=true"),
             qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml autosetup added chosen=FD_m1 rows=192.168.10.21:1:krvn,192.168.10.40:3:rtsp,"
                            "192.168.10.5:2:onvif,192.168.10.77:6:rtsp current=192.168.10.77"),
             qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml autosetup filtered rows=192.168.10.5:2:onvif chosen=FD_2 bar=Add 1 devices "
                            "batch=1 opened=true"),
             qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml autosetup refused batch=FD_2:2"), qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml autosetup authorised step=2 page=false"), qPrintable(stateLines()));
    // the site's templates after the built-ins, the one the site applies now checked (an earlier
    // set-up's "Nights"), the countdown running; the administrator's choice stops it
    QVERIFY2(log().contains("E2E qml autosetup options templates=Nights|Office hours checked=Nights type=2 counting=true"),
             qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml autosetup chosen type=0 name=Continuous recordings dirty=true"),
             qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml autosetup finished tick=true page=false "
                            "groups=1:D:\\Recordings:C_1|C_2|C_26"),
             qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml autosetup site camera=C_26 connected=true recording=true cameras=25 schedule=0"),
             qPrintable(linesOf("E2E qml autosetup site")));
    QVERIFY(!log().contains("Wr0ng-pass"));
    QVERIFY(!log().contains("0nvif-Cam"));
}

// The first sign-in to the empty site (no station, no camera, no database path), as a user meets
// it: the main panel asks for the database folder first, over the set-up wizard, listing the site's
// volumes; a click on the data volume chooses its folder, Next has the site's server take it (the
// server info the program reads back names it) and the page goes; the wizard shows its device page
// with the cameras the site's network holds. A camera the search does not reach is added by its
// address (typed into the manual panel, Return): the site's server probes it and it joins the list,
// chosen and waiting for its credentials. A device list imported through the file dialog (its path
// typed) names a camera the search found already, which is chosen too, and a line that is no
// device's, which the wizard reports. Next asks for the added camera's credentials (the listed one
// is authorised already): a wrong password keeps it refused,
// its own moves on to the recording options, where the site has no template yet. A new template is
// drawn on the week grid (Monday to Friday, 08:00 to 18:00), named and added: the site keeps it and
// the page chooses it; its pencil opens it again, renamed it stays the one chosen and the site
// keeps the new name. The NAS button opens the network-storage form (no NAS server known yet): the
// site's storage takes the logon typed, its root lists its folders, "Recordings" is opened and
// selected, and it joins the volumes chosen beside the data volume, the gauge of its disk as high
// as the share of the storage the site reports used (the pixels above and below its top on the
// screen agree). Ready to use adds both folders
// to the site's recording group, inserts the camera and applies the template's schedule: the wizard
// finishes and goes, the site lists the camera in the group and applies that schedule.
void TstLocalSiteE2e::emptySiteLeadsThroughTheDatabasePathIntoTheSetUpWizard()
{
    m_site->stop();
    QVERIFY(startManagementServer(0, QString::fromUtf8(KESL_EMPTY_SITE_FILE)));
    QStringList f;
    for (const char *name : {"volume", "next", "add", "manual", "choose", "batch", "password", "template", "draw",
                             "name", "save", "nas", "form", "folder", "select", "ready", "import", "dialog", "edit",
                             "rename", "apply"})
        f << m_dir->filePath(QStringLiteral("empty-") + QLatin1String(name));
    // a device list: the camera the search found already and a line that is no device's
    const QString list = m_dir->filePath("devices.csv");
    QFile csv(list);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("IP,Port,Brand,Model,MAC\n192.168.10.21,80,KORVANE,KV-2120,00:1A:2B:10:00:21\n192.168.10.999,80,KORVANE,,\n");
    csv.close();
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|waitfile:%4|text:192.168.20.31|key:Return"
                       "|clickfile:%17|waitfile:%18|text:%19|key:Return"
                       "|clickfile:%5|waitfile:%6|text:admin|key:Tab|text:Wr0ng-pass|key:Return"
                       "|clickfile:%7|key:Ctrl+A|text:L0bby-Cam|key:Return|clickfile:%8|dragfile:%9|clickfile:%10"
                       "|text:Weekdays|clickfile:%11|clickfile:%20|clickfile:%21|key:Ctrl+A|text:Office days|clickfile:%22"
                       "|clickfile:%12|waitfile:%13|text:192.168.20.50|key:Tab|key:Tab"
                       "|text:nas|key:Tab|text:N4s-pass|key:Return|clickfile:%14|clickfile:%15|clickfile:%16")
            .arg(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8])
            .arg(f[9], f[10], f[11], f[12], f[13], f[14], f[15], f[16], f[17])
            .arg(list, f[18], f[19], f[20]),
        probe("EmptySiteProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml emptysite database") || log().contains("E2E qml emptysite stuck"),
                              qPrintable(stateLines().right(1500)), 120000);
    pointsFromLog({{"E2E qml emptysite database headline=Set up database volumes=C:/Database,D:/Database "
                    "wizardUnder=true volume",
                    f[0]},
                   {"E2E qml emptysite chosen path=D:/Database next", f[1]},
                   {"E2E qml emptysite wizard step=1 headline=Add device rows=192.168.10.21:krvn,192.168.10.40:rtsp,"
                    "192.168.10.5:onvif databasePath=D:/Database add",
                    f[2]},
                   {"E2E qml emptysite manual port=80 brand=0 ready", f[3]},
                   // probed: waiting for its credentials (6)
                   {"E2E qml emptysite added chosen=FD_m1 rows=192.168.10.21:1,192.168.10.40:3,192.168.10.5:2,"
                    "192.168.20.31:6 import",
                    f[16]},
                   {"E2E qml emptysite import title=Import devices from device list ready", f[17]},
                   // the listed camera found already and authorised: chosen, no further question for it
                   {"E2E qml emptysite imported chosen=FD_1\\|FD_m1 rows=192.168.10.21:1,192.168.10.40:3,192.168.10.5:2,"
                    "192.168.20.31:6 note=Failed to import 1 devices next",
                    f[4]},
                   {"E2E qml emptysite batch title=Authorize 1 selected devices rows=192.168.20.31:6 ready", f[5]},
                   {"E2E qml emptysite refused rows=192.168.20.31:2 password", f[6]},
                   {R"(E2E qml emptysite options step=2 devicePage=false templates=Continuous recordings\*\|Events only)"
                    R"(\|None\|Customize new)",
                    f[7]},
                   {"E2E qml emptysite editor title=Add a schedule template dirty=true draw", f[8]},
                   {"E2E qml emptysite drawn regions=1-6/8-18/Continuous name", f[9]},
                   {"E2E qml emptysite named name=Weekdays add", f[10]},
                   {R"(E2E qml emptysite saved templates=Continuous recordings\|Events only\|None\|Customize\|Weekdays\* )"
                    "type=2 regions=1-6/8-18/Continuous edit",
                    f[18]},
                   {"E2E qml emptysite edit title=Edit schedule template name=Weekdays regions=1-6/8-18/Continuous rename",
                    f[19]},
                   {"E2E qml emptysite renamed name=Office days apply", f[20]},
                   {R"(E2E qml emptysite updated templates=Continuous recordings\|Events only\|None\|Customize\|Office days\* )"
                    R"(type=2 regions=1-6/8-18/Continuous volumes=C:,D:\* nas)",
                    f[11]},
                   // no NAS server known yet: the form
                   {"E2E qml emptysite nas state=addServer title=New NAS storage domain=Host ready", f[12]},
                   {R"(E2E qml emptysite nas path=\\\\192.168.20.50 folders=Backup,Recordings up=false servers=1 open)", f[13]},
                   {R"(E2E qml emptysite nas path=\\\\192.168.20.50\\Recordings folders=Site A up=true servers=1 select)", f[14]}},
                  "E2E qml emptysite stuck", "E2E qml emptysite");
    if (QTest::currentTestFailed())
        return;
    // the folder's disk shows how much of the storage is used, as the site measures it: the gauge's
    // height that share of its 28-pixel track, blue below four fifths used; on the screen, the track
    // shows two pixels above the gauge's top and the gauge two pixels below it
    const QString volumes = R"(E2E qml emptysite volumes=C:,D:\*,\\\\192.168.20.50\\Recordings\* ready=Ready to use )";
    const QRegularExpression gauge(volumes + R"(gauge=([\d.]+) track=(\d+),(\d+) ready)");
    QTRY_VERIFY2_WITH_TIMEOUT(gauge.match(log()).hasMatch() || log().contains("E2E qml emptysite stuck"),
                              qPrintable(linesOf("E2E qml emptysite")), 60000);
    const QRegularExpressionMatch shown = gauge.match(log());
    QVERIFY2(shown.hasMatch(), qPrintable(linesOf("E2E qml emptysite")));
    QFile empty(QString::fromUtf8(KESL_EMPTY_SITE_FILE));
    QVERIFY(empty.open(QIODevice::ReadOnly));
    const QJsonObject nas = QJsonDocument::fromJson(empty.readAll()).object().value("networkStorage").toArray()[0].toObject();
    const double used = 1.0 - nas.value("availableKb").toDouble() / nas.value("sizeKb").toDouble();
    QVERIFY2(used > 0.1 && used < 0.8, "the site's storage is to be partly used, below the orange share");
    QCOMPARE(shown.captured(1), QString::number(28 * used, 'f', 2));
    const int top = shown.captured(3).toInt() + 28 - qRound(28 * used);
    const auto onTrack = [&shown](int y) {
        return QRegularExpression(R"((\d+),(\d+))").match(QStringLiteral("%1,%2").arg(shown.captured(2).toInt() + 3).arg(y));
    };
    expectScreenColour(onTrack(top - 2), 1, QColor("#44494e"), 20);
    if (QTest::currentTestFailed())
        return;
    expectScreenColour(onTrack(top + 2), 1, QColor("#3598db"), 20);
    if (QTest::currentTestFailed())
        return;
    pointFromLog(volumes + "gauge=[\\d.]+ track=\\d+,\\d+ ready", "E2E qml emptysite stuck", f[15]);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml emptysite finished") || log().contains("E2E qml emptysite stuck")
                                  || log().contains("E2E qml emptysite construction"),
                              qPrintable(linesOf("E2E qml emptysite")), 120000);
    // both folders in the site's one group, both cameras in it (the listed one inserted first)
    QVERIFY2(log().contains("E2E qml emptysite finished tick=true camera=C_2:KV-4180 "
                            "groups=1:D:\\Recordings|\\\\192.168.20.50\\Recordings:C_1|C_2 "
                            "schedule=2 regions=1-6/8-18/Continuous same=true siteTemplates=Office days"),
             qPrintable(linesOf("E2E qml emptysite finished") + linesOf("E2E qml emptysite construction")
                        + linesOf("E2E qml emptysite stuck")));
    QVERIFY(!log().contains("Wr0ng-pass"));
    QVERIFY(!log().contains("L0bby-Cam"));
    QVERIFY(!log().contains("N4s-pass"));
}

// A new server that keeps two recording-schedule templates already (the site's "Office hours" and
// "Nights") and its database folder: the set-up wizard opens on its device page at the first
// sign-in. A click chooses the camera the site authorised already and Next leads to the recording
// options, whose buttons show both templates after the built-ins. A click chooses "Nights"; its
// pencil opens its edit panel on its grid; Delete asks whether to delete it, and the question's
// Delete has the site delete it: the panel goes, the buttons show "Office hours" alone after the
// built-ins with "Continuous recordings" chosen again, and the site keeps "Office hours" alone.
void TstLocalSiteE2e::setUpWizardDeletesASavedTemplateOnTheSite()
{
    QFile described(QString::fromUtf8(KESL_SITE_FILE));
    QVERIFY(described.open(QIODevice::ReadOnly));
    const QJsonValue templates = QJsonDocument::fromJson(described.readAll()).object().value("scheduleTemplates");
    QVERIFY(serveSiteChanged(
        "templates.json",
        [&templates](QJsonObject& site) {
            QJsonObject server = site.value("server").toObject();
            server.insert("databasePath", "D:\\Database");
            site.insert("server", server);
            site.insert("scheduleTemplates", templates);
        },
        {}, QString::fromUtf8(KESL_EMPTY_SITE_FILE)));
    QStringList f;
    for (const char* name : {"row", "next", "pencil", "delete", "confirm", "choose"})
        f << m_dir->filePath(QStringLiteral("template-") + QLatin1String(name));
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%6|clickfile:%3|clickfile:%4|clickfile:%5")
            .arg(f[0], f[1], f[2], f[3], f[4], f[5]),
        probe("WizardTemplateProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml wizardtemplate devices") || log().contains("E2E qml wizardtemplate stuck"),
                              qPrintable(stateLines().right(1500)), 120000);
    pointsFromLog({{"E2E qml wizardtemplate devices rows=192.168.10.21:1,192.168.10.40:3,192.168.10.5:2 choose", f[0]},
                   {"E2E qml wizardtemplate chosen=FD_1 next", f[1]},
                   {R"(E2E qml wizardtemplate options step=2 templates=Continuous recordings\*\|Events only\|None\|Customize)"
                    R"(\|Nights\|Office hours choose)",
                    f[5]},
                   {R"(E2E qml wizardtemplate chosen templates=Continuous recordings\|Events only\|None\|Customize)"
                    R"(\|Nights\*\|Office hours type=2 edit)",
                    f[2]},
                   {"E2E qml wizardtemplate edit title=Edit schedule template name=Nights regions=0-7/0-6/Event delete", f[3]},
                   {R"(E2E qml wizardtemplate confirm question=Delete this template\? action=Delete delete)", f[4]}},
                  "E2E qml wizardtemplate stuck", "E2E qml wizardtemplate");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml wizardtemplate deleted") || log().contains("E2E qml wizardtemplate stuck"),
                              qPrintable(linesOf("E2E qml wizardtemplate")), 60000);
    QVERIFY2(log().contains("E2E qml wizardtemplate deleted templates=Continuous recordings*|Events only|None|Customize"
                            "|Office hours type=0 site=Office hours"),
             qPrintable(linesOf("E2E qml wizardtemplate")));
}

// The dashboard in the program, driven by pointer: the toolbar's applications, then "Dashboard",
// open the tab. Its diagram shows the site's stations (the disconnected one, the fail-over pair of
// the site's fail-over topology) with the error badges of the site's system monitor, and the
// management server selected: its errors, its station and camera counts and its charts (the memory
// over its threshold, with the warning mark); the management server's tip gives the address
// signed in to. A click on Station 2 shows its own error and charts; a click on Station 3, whose
// monitor the site does not run, covers the charts with the reason.
void TstLocalSiteE2e::dashboardOfTheToolbarShowsTheSitesStationsAndTheClickedOnesHealth()
{
    const QString root = m_dir->filePath("dash-root"), station10 = m_dir->filePath("dash-s10"),
                  station2 = m_dir->filePath("dash-s2"), station3 = m_dir->filePath("dash-s3");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickitem:toolbarGroup_applications_button|clickitem:groupItem_Dashboard"
                       "|hoverfile:%1|hoverfile:%2|clickfile:%3|clickfile:%4")
            .arg(root, station10, station2, station3),
        probe("DashboardProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml dashboard"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml dashboard shown") || log().contains("E2E qml dashboard stuck")
                                  || log().contains("E2E step stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml dashboard shown .* root", root},
                   {"E2E qml dashboard tip=.* station10", station10},
                   {"E2E qml dashboard tip10=.* station2", station2},
                   {"E2E qml dashboard station2 .* station3", station3}},
                  "E2E qml dashboard stuck", "E2E qml dashboard");
    if (QTest::currentTestFailed())
        return;
    // an error's time as the list shows it, in local time
    const auto at = [](const char* utc) {
        return QDateTime::fromString(QLatin1String(utc), Qt::ISODate).toLocalTime().toString("yyyy/MM/dd hh:mm:ss");
    };
    // the stations in the diagram's order, with their marks: the fail-over pair's rings, the
    // redundant server's fail-over mark on the disconnected Station 10, the error badges and the
    // selection
    const QString diagram =
        QStringLiteral("Root Station[2%1];Station 1[ring];Station 10[disconnected,failover,ring];Station 2[1%2];Station 3");
    const QRegularExpressionMatch shown =
        QRegularExpression("E2E qml dashboard shown stations=(.*) (station=.*) badge=(\\d+),(\\d+) root at=").match(log());
    QVERIFY2(shown.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(shown.captured(1), diagram.arg(",selected", ""));
    QCOMPARE(shown.captured(2), QStringLiteral("station=Root Station errors=2 Errors rows=CPU usage high|Root Station|%1;"
                                               "Camera disconnected|Camera 3|%2 counts=Server: 5,Cameras: 24 "
                                               "charts=CPU 47%,Memory 88%!,Network 4.25%")
                                    .arg(at("2026-01-05T10:00:00Z"), at("2026-01-05T11:30:05Z")));
    expectScreenColour(shown, 3, QColor("#e5484d"));
    if (QTest::currentTestFailed())
        return;
    // the address signed in to
    QVERIFY2(log().contains("E2E qml dashboard tip=Root Station/127.0.0.1 station10 at="), qPrintable(probeLines()));
    // the redundant server's tip names the station it stands in for
    QVERIFY2(log().contains("E2E qml dashboard tip10=The redundant server is backing up Station 1 station2 at="),
             qPrintable(probeLines()));
    QVERIFY2(log().contains(QStringLiteral("E2E qml dashboard station2 stations=%1 station=Station 2 errors=1 Error "
                                           "rows=Camera disconnected|S2 Camera 2|%2 counts=Server: 2,Cameras: 4 "
                                           "charts=CPU 21%,Memory 44%,Network 90.50%! station3 at=")
                                .arg(diagram.arg("", ",selected"), at("2026-01-05T12:00:00Z"))),
             qPrintable(probeLines()));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml dashboard station3") || log().contains("E2E qml dashboard stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml dashboard station3 station=Station 3 errors= rows= counts=Server: 1,Cameras: 2 "
                            "charts=covered:Live status is not supported on this server"),
             qPrintable(probeLines()));
}

void TstLocalSiteE2e::recordC1(const QString& storage, const QStringList& more, QJsonObject* recorded,
                               const QJsonArray& events)
{
    m_site->stop();
    m_media.stop();
    QVERIFY2(startMediaServer(0, {"--storage", storage}), qPrintable(m_media.output()));
    QVERIFY2(startManagementServer(0, QString::fromUtf8(KESL_SITE_FILE), {"--storage", storage}),
             qPrintable(m_site->output()));
    QFile streams(qEnvironmentVariable("KESL_STREAM_FIXTURE_FILE"));
    QVERIFY2(streams.open(QIODevice::ReadOnly), qPrintable(streams.fileName()));
    QJsonObject fixture = QJsonDocument::fromJson(streams.readAll()).object();
    QJsonObject c1 = fixture.value("cameras").toObject().value("C_1").toObject();
    if (!events.isEmpty())
        c1.insert("events", events);
    fixture.insert("cameras", QJsonObject{{"C_1", c1}});
    fixture.insert("locations", QJsonObject());
    QFile one(m_dir->filePath("recorded.json"));
    QVERIFY(one.open(QIODevice::WriteOnly));
    one.write(QJsonDocument(fixture).toJson());
    one.close();
    if (recorded)
        *recorded = fixture;
    m_recorder.setProcessChannelMode(QProcess::MergedChannels);
    m_recorder.start(KESL_SITE_RECORDER, QStringList{"--fixture", one.fileName(), "--media-port",
                                                     QString::number(m_media.port()), "--storage", storage} + more);
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT((said += m_recorder.readAll()).contains("recording 1 cameras"), said.constData(), 30000);
}

void TstLocalSiteE2e::waitRecorded(const QString& storage, qint64 ms)
{
    QString error;
    qint64 recorded = 0;
    const auto now = [&] {
        SiteStorage s(storage);
        const QVector<SiteStorage::Interval> spans = s.intervals(QStringLiteral("C_1"), &error);
        recorded = spans.isEmpty() || !spans.last().recording ? 0 : spans.last().endMs - spans.last().startMs;
        return recorded;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(now() >= ms,
                              qPrintable(QStringLiteral("C_1 has %1 ms of its recording of %2 ms (%3)")
                                             .arg(recorded)
                                             .arg(ms)
                                             .arg(error)),
                              ms + 120000);
}

void TstLocalSiteE2e::waitRecordedEvent(const QString& storage)
{
    QString error;
    const auto written = [&] {
        SiteStorage s(storage);
        return !s.events(QStringLiteral("C_1"), 0, QDateTime::currentMSecsSinceEpoch() + 60000, {}, &error).isEmpty();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(written(), qPrintable(QStringLiteral("no event of C_1 recorded (%1)").arg(error)), 180000);
}

// The site records and plays back: its recorder records camera C_1 into a storage folder for a few
// seconds, the management server answers the interval plug-in of a cell's timeline from that folder
// and the media server plays it back. In the program the timeline's interval model lists the
// recording, and a tile started two seconds into it plays the camera's picture from the storage.
void TstLocalSiteE2e::timelineListsTheRecordingAndATilePlaysIt()
{
    const qint64 begun = QDateTime::currentMSecsSinceEpoch();
    // Older recordings over the last 50 minutes besides, each a clip long.
    QJsonObject fixture;
    recordC1(m_dir->filePath("storage"), {"--history", "50", "--clips", qEnvironmentVariable("KESL_STREAM_CLIPS")},
             &fixture);
    if (QTest::currentTestFailed())
        return;
    waitRecorded(m_dir->filePath("storage"), 4000);
    if (QTest::currentTestFailed())
        return;

    run("admin", kAdminPassword, QString(), QString(), probe("RecordingProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml recording tile"), qPrintable(stateLines()), 90000);
    const qint64 listedBy = QDateTime::currentMSecsSinceEpoch();
    const QRegularExpressionMatch listed =
        QRegularExpression(R"(E2E qml recording intervals=(\d+) \[([-\d,]+)\] location=Loc1)").match(log());
    QVERIFY2(listed.hasMatch(), qPrintable(stateLines()));
    QVector<QPair<qint64, qint64>> rows;
    for (const QString& row : listed.captured(2).split(','))
        rows.append({row.section('-', 0, 0).toLongLong(), row.section('-', 1, 1).toLongLong()});
    // The older recordings within the hour, then the live one.
    QVERIFY2(rows.size() >= 20 && rows.size() == listed.captured(1).toInt(), qPrintable(listed.captured(0)));
    for (int i = 0; i + 1 < rows.size(); ++i)
        QVERIFY2(rows[i].first >= begun - 3600000 && rows[i].second < begun && rows[i].second < rows[i + 1].first,
                 qPrintable(listed.captured(0)));
    const qint64 start = rows.last().first, end = rows.last().second;
    // The live one began in this case, after the recorder's start-up (seconds on a busy machine), and
    // before it was listed.
    QVERIFY2(start >= begun && start < listedBy && end - start >= 3000,
             qPrintable(QStringLiteral("%1 (case began %2, listed by %3)").arg(listed.captured(0)).arg(begun).arg(listedBy)));
    // Next to the middle of the recording before the live one: the live one's start after it, the end
    // of the one before it before it.
    const int n = rows.size();
    const QString neighbours = QStringLiteral("E2E qml recording neighbours location=Loc1 next=%1 previous=%2")
                                   .arg(rows[n - 1].first)
                                   .arg(rows[n - 3].second);
    QVERIFY2(log().contains(neighbours), qPrintable(neighbours + "\n" + stateLines()));
    // The recorded days of this month: today, and yesterday when the last 50 minutes reach into it.
    const QDate today = QDate::currentDate(), older = QDateTime::fromMSecsSinceEpoch(rows.first().first).date();
    QStringList days;
    if (older != today && older.month() == today.month())
        days << QString::number(older.day());
    days << QString::number(today.day());
    const QString recordedDays = QStringLiteral("E2E qml recording days %1-%2=true [%3]")
                                     .arg(today.year())
                                     .arg(today.month())
                                     .arg(days.join(','));
    QVERIFY2(log().contains(recordedDays), qPrintable(recordedDays + "\n" + stateLines()));
    // The events the recorder wrote with each recording, on C_1's schedule of the site description:
    // each older recording holds every start due in it, the live one those up to a second before the
    // newest picture the intervals were listed with.
    const QJsonArray schedule = fixture.value("cameras").toObject().value("C_1").toObject().value("events").toArray();
    QVERIFY(schedule.size() >= 2);
    QStringList due;
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 from = rows[i].first, to = i + 1 < rows.size() ? rows[i].second : rows[i].second - 1000;
        for (const QJsonValue& v : schedule) {
            const QJsonObject e = v.toObject();
            const int type = e.value("type").toString() == "motion" ? 1 : 2;
            const qint64 every = e.value("everySeconds").toInt() * 1000, at = e.value("atSecond").toInt() * 1000,
                         length = e.value("lengthSeconds").toInt() * 1000;
            for (qint64 t = from - from % every + at; t <= to; t += every)
                if (t >= from)
                    due << QStringLiteral("%1-%2:%3").arg(t).arg(t + length).arg(type);
        }
    }
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml recording events"), qPrintable(stateLines()), 30000);
    const QRegularExpressionMatch events =
        QRegularExpression(R"(E2E qml recording events all=(\d+) \[([-\d:,]*)\] motion=(\d+) merged=(\d+) \[([-\d:/,]*)\])")
            .match(log());
    QVERIFY2(events.hasMatch(), qPrintable(stateLines()));
    const QStringList all = events.captured(2).split(',', Qt::SkipEmptyParts);
    QCOMPARE(all.size(), events.captured(1).toInt());
    QVERIFY2(due.size() >= 5, qPrintable(due.join(',')));
    for (const QString& d : qAsConst(due))
        QVERIFY2(all.contains(d), qPrintable(d + " not in " + events.captured(0)));
    // Nothing else but the live recording's newest events.
    QVERIFY2(all.size() <= due.size() + 1, qPrintable(events.captured(0) + "\n" + due.join(',')));
    // The timeline filter's motion events, merged at a second a pixel: motion bars 20 s apart stay
    // one row each.
    QStringList motion;
    for (const QString& e : all)
        if (e.endsWith(":1"))
            motion << e + "/1";
    QCOMPARE(events.captured(3).toInt(), motion.size());
    QCOMPARE(events.captured(5).split(',', Qt::SkipEmptyParts), motion);
    QVERIFY(motion.size() >= 3 && motion.size() < all.size());
    // The event search plug-in over the same window finds C_1's motion events by their starts, the
    // oldest first, 50 a page (a newer one of the live recording may come after them).
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml recording search"), qPrintable(stateLines()), 30000);
    const QRegularExpressionMatch searched =
        QRegularExpression(R"(E2E qml recording search pages=(\d+) found=(\d+) \[([^\]]*)\])").match(log());
    QVERIFY2(searched.hasMatch(), qPrintable(stateLines()));
    const QStringList found = searched.captured(3).split(',', Qt::SkipEmptyParts);
    QCOMPARE(found.size(), searched.captured(2).toInt());
    QCOMPARE(searched.captured(1).toInt(), (found.size() + 49) / 50);
    QStringList motionStarts;
    for (const QString& m : qAsConst(motion))
        motionStarts << m.section('-', 0, 0) + ":C_1:Motion detection";
    QVERIFY2(found.mid(0, motionStarts.size()) == motionStarts && found.size() <= motionStarts.size() + 1,
             qPrintable(searched.captured(0) + "\n" + motionStarts.join(',')));

    // A bookmark on the live recording: kept by the site for C_1 (C_2 is not at location Loc1), its
    // creator the signed-in user, in the cell's bookmark model until it is deleted.
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml recording bookmarks deleted"), qPrintable(stateLines()), 30000);
    const auto has = [this](const QString& line) { QVERIFY2(log().contains(line), qPrintable(line + "\n" + stateLines())); };
    has("E2E qml recording bookmark added failed=[Camera 2]");
    has(QStringLiteral("E2E qml recording bookmarks added [BM_1:%1-%2:Probe mark:admin]").arg(start).arg(start + 3000));
    // The list of all bookmarks holds it, its start shown in the server's zone (UTC).
    has(QStringLiteral("E2E qml recording all bookmarks done=true [BM_1:C_1:%1]")
            .arg(QDateTime::fromMSecsSinceEpoch(start, Qt::UTC).toString("yyyy/MM/dd hh:mm:ss")));
    has("E2E qml recording bookmark deleted=true");
    has("E2E qml recording bookmarks deleted []");

    const QRegularExpressionMatch tile =
        QRegularExpression(R"(E2E qml recording tile state=(\d) from=(\d+) at=(\d+) centre=(\d+),(\d+))").match(log());
    QVERIFY2(tile.hasMatch(), qPrintable(stateLines()));
    QCOMPARE(tile.captured(1).toInt(), 2); // playing
    const qint64 from = tile.captured(2).toLongLong(), at = tile.captured(3).toLongLong();
    QCOMPARE(from, start + 2000);
    QVERIFY2(at >= from - 1000 && at <= from + 10000, qPrintable(tile.captured(0)));
    // The picture is camera C_1's clip.
    expectScreenColour(tile, 4, kCamera1Clip);
}

// The timeline's play button in the program: a live cell of C_1 with the timeline panel under it
// and the playback mediator between them (as the clip player has them); the site's recorder records
// C_1. The timeline is brought two seconds into the recording and its play button clicked: the cell
// turns to playback there and its playing time moves on through the recorded data, the timeline
// playing with it.
void TstLocalSiteE2e::playButtonPlaysTheCellFromTheRecording()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    waitRecorded(m_dir->filePath("storage"), 3000);
    if (QTest::currentTestFailed())
        return;

    run("admin", kAdminPassword, QString(), QString(), probe("MediatorProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml mediator playing"), qPrintable(stateLines()), 120000);
    // live before the click
    QVERIFY2(log().contains("E2E qml mediator before status=4 live=true"), qPrintable(stateLines()));
    const QRegularExpressionMatch m =
        QRegularExpression(R"(E2E qml mediator playing status=(\d) state=(\d) live=(\w+) from=(\d+) times=(\d+),(\d+) )"
                           R"(elapsed=(\d+),(\d+) centre=(\d+),(\d+))")
            .match(log());
    QVERIFY2(m.hasMatch(), qPrintable(stateLines()));
    QCOMPARE(m.captured(1).toInt(), 2); // the timeline plays
    QCOMPARE(m.captured(2).toInt(), 2); // so does the cell
    QCOMPARE(m.captured(3), QStringLiteral("false"));
    const qint64 from = m.captured(4).toLongLong(), first = m.captured(5).toLongLong(), later = m.captured(6).toLongLong();
    // The wall time since the click at each sample: play at the real-time rate keeps the recording
    // time at most that far past the start (the server may catch up after a late turn, never run
    // ahead), whatever the machine's load.
    const qint64 firstAfter = m.captured(7).toLongLong(), laterAfter = m.captured(8).toLongLong();
    const qint64 margin = 1000;
    QVERIFY2(first >= from - 1000 && first <= from + firstAfter + margin, qPrintable(m.captured(0)));
    // the recording time moves on while the cell plays, no faster than the clock
    QVERIFY2(later - first >= 1000 && later <= from + laterAfter + margin, qPrintable(m.captured(0)));
    expectScreenColour(m, 9, kCamera1Clip);
}

// The snapshot button of a live cell on the user's road: Camera 1 double-clicked in the live tab's
// tree plays in a cell; the pointer on the cell brings its buttons up and a click on the snapshot
// button writes the picture into the export folder (the user's videos folder, the site's default) as
// a real image of the camera's clip, named after the camera and the moment. The thumbnail of that
// file drops in under the button; the pointer resting on it keeps it and shows "Open folder", and
// the screen shows the camera's picture in it, under its dark layer.
void TstLocalSiteE2e::snapshotButtonSavesTheCellsPictureIntoTheExportFolder()
{
    const QString launcher = m_dir->filePath("sn-launcher"), filter = m_dir->filePath("sn-filter"),
                  row = m_dir->filePath("sn-row"), button = m_dir->filePath("sn-button"),
                  thumbnail = m_dir->filePath("sn-thumbnail");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|text:Camera 1|dblclickfile:%3|clickfile:%4|hoverfile:%5")
            .arg(launcher, filter, row, button, thumbnail),
        probe("SnapshotProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml snapshot"); };
    pointsFromLog({{"E2E qml snapshot launcher", launcher},
                   {"E2E qml snapshot filter", filter},
                   {"E2E qml snapshot row", row},
                   {"E2E qml snapshot live enabled=true button", button},
                   {"E2E qml snapshot thumbnail", thumbnail}},
                  "E2E qml snapshot stuck", "E2E qml snapshot");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml snapshot hovered") || log().contains("E2E qml snapshot stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch m =
        QRegularExpression(R"(E2E qml snapshot hovered state=showThumbnail opacity=1 tip=Open folder source=(\S.*?) )"
                           R"(picture=(\d+),(\d+))")
            .match(log());
    QVERIFY2(m.hasMatch(), qPrintable(probeLines()));
    // the picture under the black layer at half opacity
    const QColor dimmed = QColor::fromRgb(kCamera1Clip.red() / 2, kCamera1Clip.green() / 2, kCamera1Clip.blue() / 2);
    expectScreenColour(m, 2, dimmed);
    if (QTest::currentTestFailed())
        return;
    const QDir folder(m_dir->filePath("home/Videos"));
    const QStringList files = folder.entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(R"(^Camera 1_\d{8}_\d{6}\.jpg$)", QRegularExpression::CaseInsensitiveOption)
                 .match(files.first())
                 .hasMatch(),
             qPrintable(files.first()));
    const QString file = folder.absoluteFilePath(files.first());
    QCOMPARE(QUrl(m.captured(1)).toLocalFile(), file);
    const QImage picture(file);
    QVERIFY2(!picture.isNull(), qPrintable(file));
    QVERIFY2(picture.width() >= 320 && picture.height() >= 180, qPrintable(QString::number(picture.width())));
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    QVERIFY2(distance(centre, kCamera1Clip) < 40, qPrintable(centre.name()));
}

// The bookmark corner of a playback cell on the user's road: a cell of the live and playback tab
// plays C_1 back from two seconds into the site recorder's recording (PlaybackRoad.qml); the site's
// topology names its server's generation, so the cell shows the bookmark star. A click on the star
// adds a bookmark of the default ten seconds on the site's server; a click on the list button shows
// it in the drop-down, which stays open while the pointer is on it, with a snapshot of the recording
// (the camera's clip colour) from the site's media server; a click on its delete button deletes it
// on the server: the drop-down's refill lists no bookmark.
void TstLocalSiteE2e::bookmarkStarAddsListsAndDeletesOnTheSite()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    waitRecorded(m_dir->filePath("storage"), 3000);
    if (QTest::currentTestFailed())
        return;

    const QString star = m_dir->filePath("star"), list = m_dir->filePath("list"), entry = m_dir->filePath("entry"),
                  remove = m_dir->filePath("delete");
    run("admin", kAdminPassword, QString(),
        roadSteps("bookmark") + QStringLiteral("|clickfile:%1|clickfile:%2|hoverfile:%3|clickfile:%4").arg(star, list, entry, remove),
        probe("BookmarkProbe.qml"));
    const QString stuck = QStringLiteral("E2E qml bookmark stuck");
    const auto probeLines = [this] { return linesOf("E2E qml bookmark"); };
    QRegularExpressionMatch played;
    followRoad("bookmark", &played);
    if (QTest::currentTestFailed())
        return;
    pointsFromLog({{R"(E2E qml bookmark played .* star)", star},
                   {R"(E2E qml bookmark added failed=\[\] list)", list},
                   {"E2E qml bookmark opened entry", entry}},
                  stuck, "E2E qml bookmark");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression listed(R"(E2E qml bookmark entries=1 total=1 recent=\[(BM_\d+):(\d+)-(\d+):Loc1:C_1\] )"
                                    R"(source=image://camera_snapshot/\S+ picture=(\d+),(\d+) delete)");
    QTRY_VERIFY2_WITH_TIMEOUT(listed.match(log()).hasMatch() || log().contains(stuck), qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch m = listed.match(log());
    QVERIFY2(m.hasMatch(), qPrintable(probeLines()));
    // the default span from the time the cell showed, inside the recording
    const qint64 start = m.captured(2).toLongLong(), end = m.captured(3).toLongLong();
    QCOMPARE(end - start, qint64(10000));
    QVERIFY2(start >= played.captured(2).toLongLong() && start <= QDateTime::currentMSecsSinceEpoch(),
             qPrintable(m.captured(0) + " " + played.captured(0)));
    // the entry's snapshot is a picture of C_1's recording, under the pointer half darkened by its cover
    expectScreenColour(m, 4, QColor(kCamera1Clip.red() / 2, kCamera1Clip.green() / 2, kCamera1Clip.blue() / 2));
    if (QTest::currentTestFailed())
        return;

    pointFromLog("E2E qml bookmark entries=1 .* delete", stuck, remove);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml bookmark refilled") || log().contains(stuck), qPrintable(probeLines()),
                              30000);
    QVERIFY2(log().contains("E2E qml bookmark deleted=true"), qPrintable(probeLines()));
    QVERIFY2(log().contains("E2E qml bookmark refilled success=true recent=[] entries=0"), qPrintable(probeLines()));
    QVERIFY2(log().contains(QStringLiteral("Try to add a bookmark: cam id(C_1), loc id(Loc1), relay path(), "
                                           "start timestamp(%1), end timestamp(%2)")
                                .arg(start)
                                .arg(end)),
             qPrintable(log().right(4000)));
}

void TstLocalSiteE2e::pointFromLog(const QString& what, const QString& stuck, const QString& file, int timeoutMs)
{
    const QRegularExpression at(what + R"( at=(\d+,\d+(?:,\d+,\d+)?)\b)");
    QTRY_VERIFY2_WITH_TIMEOUT(at.match(log()).hasMatch() || log().contains(stuck), qPrintable(stateLines()), timeoutMs);
    const QRegularExpressionMatch m = at.match(log());
    QVERIFY2(m.hasMatch(), qPrintable(stateLines()));
    writePoint(file, m.captured(1).split(QLatin1Char(',')));
}

void TstLocalSiteE2e::pointsFromLog(const QList<Click>& clicks, const QString& stuck, const QString& lines)
{
    for (const Click& click : clicks) {
        pointFromLog(click.what, stuck, click.file);
        if (QTest::currentTestFailed()) {
            qWarning().noquote() << linesOf(lines);
            return;
        }
    }
}

// The clip export road in the program: a cell of C_1 plays the site recorder's recording through
// the timeline; a click on the timeline's export button opens export mode over the range before the
// time shown, a click on the start button exports it. The site's export plug-in has the storage
// engine on the site's media server export the range and writes the clip into the export folder
// (the user's videos folder, the site's default): the task finishes and ffprobe reads the clip as
// C_1's H.264 stream.
void TstLocalSiteE2e::timelineExportWritesTheRecordedClip()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    waitRecorded(m_dir->filePath("storage"), 3000);
    if (QTest::currentTestFailed())
        return;
    const QString videos = m_dir->filePath("home/Videos");
    QVERIFY(QDir().mkpath(videos));

    const QString button = m_dir->filePath("export"), start = m_dir->filePath("start");
    run("admin", kAdminPassword, QString(), QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2").arg(button, start),
        probe("ExportProbe.qml"));
    pointFromLog("E2E qml export button", "E2E qml export stuck", button);
    if (QTest::currentTestFailed())
        return;
    pointFromLog("E2E qml export start", "E2E qml export stuck", start);
    if (QTest::currentTestFailed())
        return;
    const QRegularExpressionMatch range = QRegularExpression(R"(E2E qml export start at=\S+ range=(\d+)-(\d+))").match(log());
    QVERIFY2(range.hasMatch(), qPrintable(stateLines()));
    const qint64 from = range.captured(1).toLongLong(), to = range.captured(2).toLongLong();
    QVERIFY2(to > from, qPrintable(range.captured(0)));

    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml export task") || log().contains("E2E qml export stuck"),
                              qPrintable(stateLines()), 60000);
    const QRegularExpressionMatch task =
        QRegularExpression(R"(E2E qml export task status=2 err=0 progress=100 overall=100/2 path=(.+) name=(.+) tasks=1)")
            .match(log());
    QVERIFY2(task.hasMatch(), qPrintable(stateLines()));
    QCOMPARE(task.captured(1), QDir::cleanPath(videos));
    // named after the camera and the range as the server's clock (UTC) shows it
    const QString name = QStringLiteral("Camera 1_%1-%2")
                             .arg(QDateTime::fromMSecsSinceEpoch(from, Qt::UTC).toString("yyyyMMdd_HHmmss"),
                                  QDateTime::fromMSecsSinceEpoch(to, Qt::UTC).toString("yyyyMMdd_HHmmss"));
    QCOMPARE(task.captured(2), name);
    const QString clip = videos + "/" + name + ".ts";
    QVERIFY2(QFileInfo(clip).size() > 0, qPrintable(clip));
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                              "stream=codec_name,width,height,nb_read_frames", "-of", "json", clip});
    QVERIFY(ffprobe.waitForFinished(60000));
    QCOMPARE(ffprobe.exitCode(), 0);
    const QJsonObject stream =
        QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object().value("streams").toArray().first().toObject();
    QCOMPARE(stream.value("codec_name").toString(), QStringLiteral("h264"));
    QCOMPARE(stream.value("width").toInt(), 640);
    QCOMPARE(stream.value("height").toInt(), 360);
    QVERIFY2(stream.value("nb_read_frames").toString().toInt() > 0, qPrintable(QJsonDocument(stream).toJson()));
}

// The alarm tab's video export in the program: C_1 records while the site raises its alarm "Door
// input" once, half a minute after the program starts (its schedule names the rule: one alarm an
// hour, so no other card comes while the test clicks); the toolbar's alarm group opens the alarm
// list, the alarm's card is closed (it lies over the title bar's export button), a click selects
// the raised alarm, the title bar's export button and its "Export selected alarm videos" entry
// export it. The site's export plug-in writes C_1's recording around the alarm's
// moment into the export folder (the user's videos folder, the site's default): the alarm's task
// finishes, the title bar shows it done and ffprobe reads the clip as C_1's H.264 stream.
void TstLocalSiteE2e::alarmTabExportsTheRaisedAlarmsRecordedVideo()
{
    const QString storage = m_dir->filePath("storage");
    recordC1(storage);
    if (QTest::currentTestFailed())
        return;
    // UTC seconds into the hour of the one alarm
    const int atSecond = int((QDateTime::currentSecsSinceEpoch() + 30) % 3600);
    QVERIFY(serveSiteChanged(
        QStringLiteral("site-alarm-export.json"),
        [atSecond](QJsonObject& site) {
            raiseDoorInputOnC1(site, 3600, atSecond);
        },
        {"--storage", storage}));
    waitRecorded(storage, 3000);
    if (QTest::currentTestFailed())
        return;
    const QString videos = m_dir->filePath("home/Videos");
    QVERIFY(QDir().mkpath(videos));
    const QString group = m_dir->filePath("export-group"), entry = m_dir->filePath("export-entry"),
                  card = m_dir->filePath("export-card"), row = m_dir->filePath("export-row"),
                  button = m_dir->filePath("export-button"), menu = m_dir->filePath("export-videos");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4|clickfile:%5|clickfile:%6")
            .arg(group, entry, card, row, button, menu),
        probe("AlarmExportProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml alarmexport"); };
    pointsFromLog({{"E2E qml alarmexport group", group},
                   {"E2E qml alarmexport entry", entry},
                   {"E2E qml alarmexport card close", card},
                   {"E2E qml alarmexport row", row},
                   {"E2E qml alarmexport button selected=AL_L\\d+", button},
                   {"E2E qml alarmexport videos", menu}},
                  "E2E qml alarmexport stuck", "E2E qml alarmexport");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml alarmexport task") || log().contains("E2E qml alarmexport stuck"),
                              qPrintable(probeLines()), 90000);
    const QRegularExpressionMatch task =
        QRegularExpression(R"(E2E qml alarmexport task status=2 err=0 progress=100 overall=100/2 path=(.+) )"
                           R"(name=Door input tasks=1 outcome=(done|folder))")
            .match(log());
    QVERIFY2(task.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(task.captured(1), QDir::cleanPath(videos));
    const QStringList clips = QDir(videos).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(clips.size(), 1);
    QVERIFY2(QRegularExpression(R"(^Camera 1_\d{8}_\d{6}-\d{8}_\d{6}\.ts$)").match(clips[0]).hasMatch(), qPrintable(clips[0]));
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                              "stream=codec_name,width,height,nb_read_frames", "-of", "json", videos + "/" + clips[0]});
    QVERIFY(ffprobe.waitForFinished(60000));
    QCOMPARE(ffprobe.exitCode(), 0);
    const QJsonObject stream =
        QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object().value("streams").toArray().first().toObject();
    QCOMPARE(stream.value("codec_name").toString(), QStringLiteral("h264"));
    QCOMPARE(stream.value("width").toInt(), 640);
    QCOMPARE(stream.value("height").toInt(), 360);
    QVERIFY2(stream.value("nb_read_frames").toString().toInt() > 0, qPrintable(QJsonDocument(stream).toJson()));
    QVERIFY2(!log().contains(QStringLiteral("ExportMediaPlugin.exportAlarmMedia is not backed")), "exportAlarmMedia");
}

// The point-of-sale search of the live tab in the program, driven by pointer: the launcher's
// "Liveview" opens the tab, the toolbar's search button its search side, whose machine box lists the
// site's three machines ("All POS"); a click on "Back office" in the box's list leaves the two
// tills, the time frame's start is stepped an hour later than the last day's, and the search button
// searches. The site's server holds more of the tills' transactions of the last day than a page
// holds (and some of the back office's): the first page shows the newest, grouped by the day under
// its title, each row its number, total, till and time; the next-page button shows the rest, the
// previous-page button the first page again. A double click on its first transaction, rung up
// while the site records C_1 (Till 1's camera), plays C_1 back once from 3 s before it.
void TstLocalSiteE2e::posSearchOfTheLiveTabPagesTheSitesTransactionsAndPlaysOne()
{
    const QString storage = m_dir->filePath("storage");
    recordC1(storage);
    if (QTest::currentTestFailed())
        return;
    struct Sale {
        QString no, pos, name;
        qint64 at;
        double total;
    };
    // whole seconds: the first after the recording began, the others an hour ago and older
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
    QVector<Sale> tills{{"7001", "POS_1", "Till 1", now + 5000, 3.5}}; // newest first
    QVector<Sale> all = tills;
    for (int i = 0; i < 110; ++i) {
        tills.append({QString::number(5001 + i), i % 2 ? "POS_2" : "POS_1", i % 2 ? "Till 2" : "Till 1",
                      now - 3600000 - i * 600000LL, 2.5 + i});
        all.append(tills.last());
        if (i % 20 == 10)
            all.append({QString::number(9001 + i), "POS_3", "Back office", tills.last().at + 60000, 1});
    }
    const auto utc = [](qint64 ms, const char* format) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QLatin1String(format));
    };
    QVERIFY(serveSiteChanged("pos-pages.json", [&](QJsonObject& site) {
        QJsonArray transactions = site.value("posTransactions").toArray();
        for (const Sale& sale : all)
            transactions.append(QJsonObject{
                {"id", "T_" + sale.no}, {"pos", sale.pos}, {"no", sale.no}, {"time", utc(sale.at, "yyyy-MM-ddThh:mm:ss.zzzZ")},
                {"cashier", "Dee"}, {"total", sale.total}, {"payment", 200}, {"change", 200 - sale.total},
                {"goods", QJsonArray{QJsonObject{{"Name", "Coffee"}, {"Number", "1"}, {"Total", QString::number(sale.total)}}}}});
        site.insert("posTransactions", transactions);
    }, {"--storage", storage}));
    // recorded past the first
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() > tills.first().at + 4000, 30000);

    QStringList files;
    for (const char* name : {"launcher", "search", "box", "backoffice", "frame", "hour", "title", "find", "next",
                             "previous", "row"})
        files << m_dir->filePath(QStringLiteral("pos-") + QLatin1String(name));
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4|clickfile:%5|clickfile:%6|key:Up"
                       "|clickfile:%7|clickfile:%8|clickfile:%9|clickfile:%10|dblclickfile:%11")
            .arg(files[0], files[1], files[2], files[3], files[4], files[5], files[6], files[7], files[8])
            .arg(files[9], files[10]),
        probe("PosSearchProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml pos"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml pos launcher at=") || log().contains("E2E qml pos stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    const QString page = R"(count=\d+ groups=.* pager=\S+)";
    pointsFromLog({{"E2E qml pos launcher", files[0]},
                   {"E2E qml pos live search", files[1]},
                   {"E2E qml pos machines box=All POS", files[2]},
                   {"E2E qml pos list row=Back office", files[3]},
                   {"E2E qml pos chosen=POS_1,POS_2 box=.* frame", files[4]},
                   {"E2E qml pos hour", files[5]},
                   {"E2E qml pos frame changed title", files[6]},
                   {R"(E2E qml pos frame hours=\d+ search)", files[7]},
                   {"E2E qml pos page=1 " + page + " next", files[8]},
                   {"E2E qml pos page=2 " + page + " previous", files[9]},
                   {"E2E qml pos page=1 " + page + " row", files[10]}},
                  "E2E qml pos stuck", "E2E qml pos");
    if (QTest::currentTestFailed())
        return;
    // the frame starts an hour later than the last day's
    const QRegularExpressionMatch hours = QRegularExpression(R"(E2E qml pos frame hours=(\d+))").match(log());
    QVERIFY2(hours.captured(1) == "23" || hours.captured(1) == "47", qPrintable(hours.captured(0)));

    // What a page of the tills' sales from `first` shows: the groups by the server's day, newest
    // first, under the day's title (in the system's short date format), and the texts of its first
    // and last rows.
    const auto shown = [&](int first, int count) {
        const QString format = QLocale().dateFormat(QLocale::ShortFormat);
        const auto day = [&](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).date().toString(format); };
        const QString today = day(QDateTime::currentMSecsSinceEpoch()),
                      yesterday = day(QDateTime::currentMSecsSinceEpoch() - 86400000);
        const auto title = [&](const QString& text) {
            return text + (text == today ? " (Today)" : text == yesterday ? " (Yesterday)" : "");
        };
        const auto texts = [&](const Sale& sale) {
            return QStringList{sale.no, QString::number(sale.total), sale.name, utc(sale.at, "hh:mm:ss")}.join('|');
        };
        QStringList groups;
        for (int i = first, rows = 0; i < first + count; ++i) {
            ++rows;
            if (i + 1 == first + count || day(tills[i + 1].at) != day(tills[i].at)) {
                groups << title(day(tills[i].at)) + "=" + QString::number(rows);
                rows = 0;
            }
        }
        return QStringLiteral("count=%1 groups=%2 first=%3 last=%4")
            .arg(count)
            .arg(groups.join(';'), texts(tills[first]), texts(tills[first + count - 1]));
    };
    QVERIFY2(log().contains("E2E qml pos page=1 " + shown(0, 100) + " pager=true,false,true next"),
             qPrintable(shown(0, 100) + "\n" + probeLines()));
    QVERIFY2(log().contains("E2E qml pos page=2 " + shown(100, 11) + " pager=true,true,false previous"),
             qPrintable(shown(100, 11) + "\n" + probeLines()));
    QVERIFY2(log().contains("E2E qml pos page=1 " + shown(0, 100) + " pager=true,false,true row"),
             qPrintable(shown(0, 100) + "\n" + probeLines()));

    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml pos played") || log().contains("E2E qml pos stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch played = QRegularExpression(
        R"(E2E qml pos played node=(\S+) cells=(\d+) start=(\d+) playing=(\d+) timeline=(\w+) centre=(\d+),(\d+))")
        .match(log());
    QVERIFY2(played.hasMatch(), qPrintable(probeLines()));
    // the double click plays once, from 3 s before the sale
    QCOMPARE(played.captured(1), QStringLiteral("C_1"));
    QCOMPARE(played.captured(2), QStringLiteral("1"));
    QCOMPARE(played.captured(3).toLongLong(), tills.first().at - 3000);
    QVERIFY2(played.captured(4).toLongLong() >= tills.first().at - 3000, qPrintable(played.captured(0)));
    QCOMPARE(played.captured(5), QStringLiteral("true"));
    expectScreenColour(played, 6, kCamera1Clip);
}

// The side panel's "View" section in the program: it lists the saved views the site's server keeps
// (the site's one view, "Entrance"); a double click on its row applies it: the video panel takes its
// 2 x 2 layout and its four cameras play from the media server.
void TstLocalSiteE2e::savedViewsListTheSitesViewAndADoubleClickAppliesIt()
{
    const QString point = m_dir->filePath("views-point");
    run("admin", kAdminPassword, QString(), QStringLiteral("|waitpanel|dblclickfile:%1").arg(point),
        probe("SavedViewsProbe.qml"));
    pointFromLog("E2E qml views row", "E2E qml views row at=none", point, 90000);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(log().contains("E2E qml views listed Entrance filter=true add=true"), qPrintable(stateLines()));

    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml views played"), qPrintable(stateLines()), 60000);
    QVERIFY2(log().contains("E2E qml views applied V_1 cells=4"), qPrintable(stateLines()));
    QVERIFY2(log().contains("E2E qml views played cells=4 playing=C_1,C_2,C_3,C_4"), qPrintable(stateLines()));
}

// The clip player on the user's road: the thumbnail search of a cell of the live and playback tab,
// a minute apart over the site recorder's older recordings of C_1 (openThumbnailSearch()); its first
// snapshot, clicked and Return pressed, plays in the thumbnail player, whose clips are the snapshots
// with a picture. A click on "Next" plays the next of them (the second), in a later recording, from
// its start (C_1's picture, the timeline at that start); Esc closes the player and leaves the grid
// showing.
void TstLocalSiteE2e::clipPlayerNextPlaysTheSecondRecordingAndEscCloses()
{
    const QString storage = m_dir->filePath("storage");
    recordC1(storage, {"--history", "50", "--clips", qEnvironmentVariable("KESL_STREAM_CLIPS")});
    if (QTest::currentTestFailed())
        return;
    waitRecorded(storage, 3000);
    if (QTest::currentTestFailed())
        return;
    const QString button = m_dir->filePath("clip-button"), select = m_dir->filePath("clip-select"),
                  next = m_dir->filePath("clip-next"), seen = m_dir->filePath("clip-seen");
    run("admin", kAdminPassword, QString(),
        roadSteps("thumbnail") +
            QStringLiteral("|clickfile:%1|clickfile:%2|key:Return|clickfile:%3|waitfile:%4|key:Escape").arg(button, select, next, seen),
        probe("ThumbnailProbe.qml"));
    const QString stuck = QStringLiteral("E2E qml thumbnail stuck");
    const auto probeLines = [this] { return linesOf("E2E qml thumbnail"); };
    QRegularExpressionMatch minutes;
    openThumbnailSearch(storage, button, &minutes);
    if (QTest::currentTestFailed())
        return;
    const QStringList clips = minutes.captured(3).split(',');
    QVERIFY2(clips.size() >= 2, qPrintable(minutes.captured(0)));
    pointsFromLog({{R"(E2E qml thumbnail grid step=60 .* select)", select},
                   {QStringLiteral(R"(E2E qml thumbnail player start=%1 row=0 clips=%2 marks=%2 indicator=\d+ centre=\d+,\d+ next)")
                        .arg(clips.first())
                        .arg(clips.size()),
                    next}},
                  stuck, "E2E qml thumbnail");
    if (QTest::currentTestFailed())
        return;

    // The next clip from its start: the second, unless the player had moved on into the second's
    // recording by itself before the click (its playback runs on over the gaps).
    const QRegularExpression secondLine(
        R"(E2E qml thumbnail player start=(\d+) row=([1-9]\d*) clips=\d+ marks=\d+ indicator=(\d+) centre=(\d+),(\d+))");
    const auto nextClip = [&] {
        for (QRegularExpressionMatchIterator all = secondLine.globalMatch(log()); all.hasNext();) {
            const QRegularExpressionMatch m = all.next();
            if (clips.value(m.captured(2).toInt()) == m.captured(1))
                return m;
        }
        return QRegularExpressionMatch();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(nextClip().hasMatch() || log().contains(stuck), qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch second = nextClip();
    QVERIFY2(second.hasMatch(), qPrintable(probeLines()));
    const qint64 at = second.captured(3).toLongLong(), start = second.captured(1).toLongLong();
    QVERIFY2(at >= start - 1000 && at <= start + 5000, qPrintable(second.captured(0)));
    expectScreenColour(second, 4, kCamera1Clip);
    if (QTest::currentTestFailed())
        return;
    QFile done(seen);
    QVERIFY(done.open(QIODevice::WriteOnly));
    done.close();
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml thumbnail player closed"), qPrintable(probeLines()), 30000);
    QVERIFY2(log().contains("E2E qml thumbnail player closed search=true grid=true"), qPrintable(probeLines()));
}

// Bookmark management in the program: three bookmarks added on the site's server inside C_1's
// recording are listed over the main panel; a right click on the newest one's picture, "Delete" in
// its menu and "Delete" in the confirm box remove it from the server (the list asked again holds the
// other two); the play button of a picture plays that bookmark in the bookmark player (C_1's picture).
void TstLocalSiteE2e::bookmarkSearchListsDeletesAndPlaysTheSitesBookmarks()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    waitRecorded(m_dir->filePath("storage"), 3000);
    if (QTest::currentTestFailed())
        return;
    const QString cell = m_dir->filePath("bms-cell"), entry = m_dir->filePath("bms-entry"),
                  confirm = m_dir->filePath("bms-confirm"), play = m_dir->filePath("bms-play");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|rclickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4").arg(cell, entry, confirm, play),
        probe("BookmarkSearchProbe.qml"));
    const QString stuck = QStringLiteral("E2E qml bmsearch stuck");
    pointFromLog(QStringLiteral("E2E qml bmsearch listed count=3 ids=\\S+ first=\\S+ cell"), stuck, cell);
    if (QTest::currentTestFailed())
        return;
    const QRegularExpressionMatch listed =
        QRegularExpression(R"(E2E qml bmsearch listed count=3 ids=(BM_\d+),(BM_\d+),(BM_\d+) first=(BM_\d+))").match(log());
    QVERIFY2(listed.hasMatch(), qPrintable(stateLines()));
    const QString victim = listed.captured(4);
    pointsFromLog({{"E2E qml bmsearch menu selected=0", entry},
                   {"E2E qml bmsearch confirm", confirm},
                   {R"(E2E qml bmsearch deleted count=2 ids=\S+ gone=\S+ play)", play}},
                  stuck, "E2E qml bmsearch");
    if (QTest::currentTestFailed())
        return;
    QStringList left{listed.captured(1), listed.captured(2), listed.captured(3)};
    left.removeAll(victim);
    QVERIFY2(log().contains(QStringLiteral("E2E qml bmsearch deleted count=2 ids=%1 gone=%2").arg(left.join(','), victim)),
             qPrintable(stateLines()));

    const QRegularExpression playing(R"(E2E qml bmsearch playing node=C_1 from=(\d+) bookmark=(\d+) clips=2 centre=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(playing.match(log()).hasMatch() || log().contains(stuck), qPrintable(stateLines()), 60000);
    const QRegularExpressionMatch m = playing.match(log());
    QVERIFY2(m.hasMatch(), qPrintable(stateLines()));
    QCOMPARE(m.captured(1), m.captured(2));
    expectScreenColour(m, 3, kCamera1Clip);
}

// The event search tab in the program: the toolbar's applications group, then its "Event search"
// entry, open the tab (by pointer); its detail panel, given an event of C_1 two seconds into the
// site recorder's recording, shows C_1's picture of that moment. A click on the panel's play button
// plays C_1 in the panel's tile from the event (C_1's picture), and the tab's timeline slides in
// with C_1's recording.
void TstLocalSiteE2e::eventSearchDetailPanelShowsAndPlaysTheRecordedEvent()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    waitRecorded(m_dir->filePath("storage"), 3000);
    if (QTest::currentTestFailed())
        return;
    const QString group = m_dir->filePath("event-group"), entry = m_dir->filePath("event-entry"),
                  play = m_dir->filePath("event-play");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3").arg(group, entry, play),
        probe("EventSearchProbe.qml"));
    pointFromLog("E2E qml event group", "E2E qml event stuck", group);
    if (QTest::currentTestFailed())
        return;
    pointFromLog("E2E qml event entry", "E2E qml event stuck", entry);
    if (QTest::currentTestFailed())
        return;
    // the probe's lines as logged
    const auto probeLines = [this] { return linesOf("E2E qml event"); };
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml event picture") || log().contains("E2E qml event stuck"),
                              qPrintable(probeLines()), 90000);
    // the general flavour opens first
    QVERIFY2(log().contains("E2E qml event tab shown type=0"), qPrintable(probeLines()));
    const QRegularExpressionMatch picture =
        QRegularExpression(R"(E2E qml event picture title=Site station - Camera 1 centre=(\d+),(\d+) play at=(\d+),(\d+))")
            .match(log());
    QVERIFY2(picture.hasMatch(), qPrintable(probeLines()));
    expectScreenColour(picture, 1, kCamera1Clip);
    if (QTest::currentTestFailed())
        return;

    writePoint(play, {picture.captured(3), picture.captured(4)});
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml event played") || log().contains("E2E qml event stuck"),
                              qPrintable(probeLines()), 90000);
    const QRegularExpressionMatch played = QRegularExpression(
        R"(E2E qml event played node=C_1 start=(\d+) from=(\d+) timeline=true,140 starts=([\d,]+) centre=(\d+),(\d+))")
        .match(log());
    QVERIFY2(played.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(played.captured(1), played.captured(2));
    const QRegularExpressionMatch shown = QRegularExpression(R"(E2E qml event tab shown type=0 recorded=(\d+))").match(log());
    QVERIFY2(played.captured(3).split(',').contains(shown.captured(1)), qPrintable(played.captured(0)));
    expectScreenColour(played, 4, kCamera1Clip);
}

void TstLocalSiteE2e::expectThumbnailGrid(const QString& storage, int step, QRegularExpressionMatch* shown)
{
    const QString stuck = QStringLiteral("E2E qml thumbnail stuck");
    const QRegularExpression line(QStringLiteral("E2E qml thumbnail grid step=%1 ").arg(step));
    QTRY_VERIFY2_WITH_TIMEOUT(line.match(log()).hasMatch() || log().contains(stuck), qPrintable(linesOf("E2E qml thumbnail")),
                              90000);
    const QRegularExpression grid(
        R"(E2E qml thumbnail grid step=(\d+) first=(\d+) recorded=\[([\d,]*)\] picture=(\d+),(\d+) placeholder=(\d+),(\d+) )"
        R"(empty=(\d+) select)");
    *shown = QRegularExpressionMatch();
    for (QRegularExpressionMatchIterator all = grid.globalMatch(log()); all.hasNext() && !shown->hasMatch();) {
        const QRegularExpressionMatch m = all.next();
        if (m.captured(1).toInt() == step)
            *shown = m;
    }
    QVERIFY2(shown->hasMatch(), qPrintable(linesOf("E2E qml thumbnail")));
    const qint64 first = shown->captured(2).toLongLong();
    QList<qint64> recorded;
    for (const QString& t : shown->captured(3).split(',', Qt::SkipEmptyParts))
        recorded << t.toLongLong();
    QVERIFY2(!recorded.isEmpty() && recorded.first() == first, qPrintable(shown->captured(0)));

    // The older recordings of C_1, as its storage holds them.
    QString error;
    QVector<SiteStorage::Interval> older = SiteStorage(storage).intervals(QStringLiteral("C_1"), &error);
    older.erase(std::remove_if(older.begin(), older.end(), [](const SiteStorage::Interval& i) { return i.recording; }),
                older.end());
    QVERIFY2(older.size() > 2, qPrintable(error));
    const auto inside = [&older](qint64 t, qint64 margin) {
        return std::any_of(older.cbegin(), older.cend(), [=](const SiteStorage::Interval& i) {
            return t >= i.startMs + margin && t <= i.endMs - margin;
        });
    };
    for (int i = 0; i < 100; ++i) {
        const qint64 t = first + qint64(i) * step * 1000;
        if (t > older.last().endMs + 1000)
            break; // the recording under way: it grows while the grid fills
        const bool pictured = recorded.contains(t);
        QVERIFY2(!inside(t, 1000) || pictured,
                 qPrintable(QStringLiteral("no picture at %1 in %2").arg(t).arg(shown->captured(0))));
        QVERIFY2(inside(t, -1000) || !pictured,
                 qPrintable(QStringLiteral("a picture at %1 in %2").arg(t).arg(shown->captured(0))));
    }
    expectScreenColour(*shown, 4, kCamera1Clip);
    expectScreenColour(*shown, 6, QColor("#24272a"), 12); // the placeholder
}

void TstLocalSiteE2e::openThumbnailSearch(const QString& storage, const QString& button, QRegularExpressionMatch* minutes)
{
    QRegularExpressionMatch played;
    followRoad("thumbnail", &played);
    if (QTest::currentTestFailed())
        return;
    pointFromLog(R"(E2E qml thumbnail played .* thumbnail)", "E2E qml thumbnail stuck", button);
    if (QTest::currentTestFailed())
        return;
    expectThumbnailGrid(storage, 60, minutes);
    if (QTest::currentTestFailed())
        return;
    // from the time the cell showed, the minute after it in the gap before the next recording
    QVERIFY2(minutes->captured(2).toLongLong() >= played.captured(2).toLongLong(), qPrintable(minutes->captured(0)));
    QCOMPARE(minutes->captured(8).toInt(), 1);
}

// The thumbnail search on the user's road: a cell of the live and playback tab plays C_1 back from
// two seconds into the first of the site recorder's older recordings (PlaybackRoad.qml); the cell's
// thumbnail button opens the search there, a minute apart: the first snapshot shows C_1's picture, the
// next one the placeholder, and the snapshots with a picture are those inside the recordings. A double
// click on the first one zooms into its minute, a second apart: the seconds of that recording show
// its picture. The first snapshot, clicked and Return pressed, plays C_1's picture in the thumbnail
// player, whose timeline marks the snapshots with a picture.
void TstLocalSiteE2e::thumbnailSearchShowsTheRecordingAndPlaysASnapshot()
{
    const QString storage = m_dir->filePath("storage");
    recordC1(storage, {"--history", "50", "--clips", qEnvironmentVariable("KESL_STREAM_CLIPS")});
    if (QTest::currentTestFailed())
        return;
    waitRecorded(storage, 3000);
    if (QTest::currentTestFailed())
        return;
    const QString button = m_dir->filePath("thumbnail-button"), zoom = m_dir->filePath("thumbnail-zoom"),
                  select = m_dir->filePath("thumbnail-select");
    run("admin", kAdminPassword, QString(),
        roadSteps("thumbnail") + QStringLiteral("|clickfile:%1|dblclickfile:%2|clickfile:%3|key:Return").arg(button, zoom, select),
        probe("ThumbnailProbe.qml"));
    const QString stuck = QStringLiteral("E2E qml thumbnail stuck");
    const auto probeLines = [this] { return linesOf("E2E qml thumbnail"); };
    QRegularExpressionMatch minutes;
    openThumbnailSearch(storage, button, &minutes);
    if (QTest::currentTestFailed())
        return;
    pointFromLog(R"(E2E qml thumbnail grid step=60 .* select)", stuck, zoom);
    if (QTest::currentTestFailed())
        return;
    QRegularExpressionMatch seconds;
    expectThumbnailGrid(storage, 1, &seconds);
    if (QTest::currentTestFailed())
        return;
    // the zoom keeps the snapshot's time as the start
    QCOMPARE(seconds.captured(2), minutes.captured(2));
    // the seconds of the clip left from the time the cell showed (the storage checked them one by one)
    const int recorded = seconds.captured(3).count(',') + 1;
    QVERIFY2(recorded <= 11, qPrintable(seconds.captured(0)));
    pointFromLog(R"(E2E qml thumbnail grid step=1 .* select)", stuck, select);
    if (QTest::currentTestFailed())
        return;

    const QRegularExpression playing(
        R"(E2E qml thumbnail player start=(\d+) row=\d+ clips=(\d+) marks=(\d+) indicator=\d+ centre=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(playing.match(log()).hasMatch() || log().contains(stuck), qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch played = playing.match(log());
    QVERIFY2(played.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(played.captured(1), seconds.captured(2));
    QCOMPARE(played.captured(2).toInt(), recorded);
    QCOMPARE(played.captured(3).toInt(), recorded);
    expectScreenColour(played, 4, kCamera1Clip);
}

// The GPS map in the program over the stand-in maps script: the site's e-map plug-in gives the key,
// its GPS manager the two receivers of the site and each one's last recorded position; both show as
// markers with their names where they were last, in the first two colours of the map, and rows of
// the GPS list. A click on the second one's row focuses it and moves the list's focus border there.
void TstLocalSiteE2e::gpsMapShowsTheSitesReceiversAndAClickFocusesOne()
{
    CameraServer maps;
    QString probePath;
    serveMaps(maps, "GpsMapProbe.qml", &probePath);
    if (QTest::currentTestFailed())
        return;

    const QString click = m_dir->filePath("gps-marker");
    run("operator", "0perator", QString(), QStringLiteral("|waitpanel|clickfile:%1").arg(click), probePath);
    const auto probeLines = [this] { return linesOf("E2E qml gpsmap"); };
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml gpsmap ready") || log().contains("E2E qml gpsmap stuck"),
                              qPrintable(probeLines() + stateLines()), 120000);
    QVERIFY2(log().contains("E2E qml gpsmap ready key=site-map-key markers=GPS_1,GPS_2 labels=Truck 1,Truck 2 "
                            "lat=0.012,-0.011 colours=#541a86,#192fff focus=GPS_1"),
             qPrintable(probeLines()));
    pointFromLog("E2E qml gpsmap row", "E2E qml gpsmap stuck", click);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml gpsmap clicked"), qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml gpsmap clicked key=GPS_2 focus=GPS_2 border=1"), qPrintable(probeLines()));
}

// The GPS map of the e-map tab played back from a receiver's camera, as a user does it, against a
// site whose Truck 1 is bound to its Overview map and whose C_1 records: the launcher's "E-Map
// view" opens the tab, a double click the "Online Map" (its page on the site's stand-in maps
// script); no receiver is shown yet, so the map warns that it found no signal. "All GPS" in
// the GPS list shows both trucks; a click on Truck 1's row focuses and details it; a click on its
// marker opens the bound Overview map beside it (under the GPS list, which the user closes); a
// click on the map's camera C_1 plays it live in the "gpsMarker" window, and its play type button
// switches it to playback. The map then plays
// Truck 1 back: its playback marker, labelled with its name, is focused, the live one dimmed
// without its label; the playback track, in Truck 1's colour, is the site's recorded fixes of the
// day before the timeline's indicator (one a minute round the truck's loop, oldest first, asked of
// the site in chunks of six hours); it ends at the fix the site recorded at the indicator, where
// the playback marker stands and which the information panel details (position, speed, time).
// The play type button again takes the window and the map back to live.
namespace {
// The fixes of a site GPS receiver's track (the description's "track") round its loop, in the order
// the receiver records them, as "latitude,longitude" with six decimals, and the speed on each one's
// leg in km/h with two decimals, as the information panel writes it.
void loopFixes(const QJsonObject& track, QStringList* fixes, QStringList* speeds)
{
    const qint64 every = track.value("everySeconds").toInt() * 1000, loop = track.value("loopSeconds").toInt() * 1000;
    const QJsonArray waypoints = track.value("waypoints").toArray();
    const int legs = waypoints.size(), perLoop = int(loop / every);
    for (int k = 0; k < perLoop; ++k) {
        const double leg = double(loop) / legs, into = double(k * every % loop);
        const int i = int(into / leg);
        const QJsonArray from = waypoints[i].toArray(), to = waypoints[(i + 1) % legs].toArray();
        const double f = (into - i * leg) / leg;
        const auto at = [&](int c) {
            const double v = from[c].toDouble() + f * (to[c].toDouble() - from[c].toDouble());
            return QString::number(std::round(v * 1e6) / 1e6, 'f', 6);
        };
        *fixes << at(0) + "," + at(1);
        const double pi = std::acos(-1.0), dLat = to[0].toDouble() - from[0].toDouble(),
                     dLng = (to[1].toDouble() - from[1].toDouble()) * std::cos((from[0].toDouble() + to[0].toDouble()) / 2 * pi / 180);
        const double knots = std::round(60 * std::sqrt(dLat * dLat + dLng * dLng) / (leg / 3600000.0) * 100) / 100;
        *speeds << QString::number(std::floor(knots * 1.852 * 100) / 100, 'f', 2);
    }
}
} // namespace

void TstLocalSiteE2e::gpsReceiverPlaysItsRecordedDayBackFromItsBoundCameraWindow()
{
    const QString storage = m_dir->filePath("storage");
    recordC1(storage);
    if (QTest::currentTestFailed())
        return;
    QJsonObject track;
    QVERIFY(serveSiteChanged(
        QStringLiteral("site-gps-bound.json"),
        [&track](QJsonObject& site) {
            QJsonObject gps = site.value("gps").toObject();
            QJsonArray receivers = gps.value("receivers").toArray();
            QJsonObject truck = receivers[0].toObject();
            truck.insert("relatedMapRole", "/Overview");
            truck.insert("useRelatedMapRole", true);
            track = truck.value("track").toObject();
            receivers[0] = truck;
            gps.insert("receivers", receivers);
            site.insert("gps", gps);
        },
        {"--storage", storage}));
    waitRecorded(storage, 3000);
    if (QTest::currentTestFailed())
        return;
    // the site's stand-in of the map provider, as scripts/run points the program at it
    m_arguments << QStringLiteral("--maps-script") << QStringLiteral("http://127.0.0.1:%1/maps/maps.js").arg(m_media.port());

    const QString launcher = m_dir->filePath("gps-launcher"), map = m_dir->filePath("gps-map"),
                  all = m_dir->filePath("gps-all"), row = m_dir->filePath("gps-row"),
                  marker = m_dir->filePath("gps-marker"), closeList = m_dir->filePath("gps-close-list"),
                  camera = m_dir->filePath("gps-camera"), window = m_dir->filePath("gps-window"),
                  playType = m_dir->filePath("gps-playtype"), live = m_dir->filePath("gps-live");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|dblclickfile:%2|clickfile:%3|clickfile:%4|clickfile:%5|clickfile:%6"
                       "|clickfile:%7|hoverfile:%8|clickfile:%9")
                .arg(launcher, map, all, row, marker, closeList, camera, window, playType) +
            QStringLiteral("|clickfile:%1").arg(live),
        probe("GpsPlaybackProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml gpsplay"); };
    pointsFromLog({{"E2E qml gpsplay launcher", launcher},
                   {"E2E qml gpsplay map", map},
                   {"E2E qml gpsplay all key=site-map-key warning=GPS signal not found", all},
                   {"E2E qml gpsplay row", row},
                   {R"(E2E qml gpsplay marker focus=GPS_1 info=true \[0\.012000, 0\.021000\|Speed 0\.00 km/h\|2026/01/05 09:00:00\|\])",
                    marker},
                   {"E2E qml gpsplay viewer map=/Overview close list", closeList},
                   {"E2E qml gpsplay camera viewer=true", camera},
                   {"E2E qml gpsplay window node=C_1 viewer=false", window},
                   {"E2E qml gpsplay playtype", playType}},
                  "E2E qml gpsplay stuck", "E2E qml gpsplay");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml gpsplay played") || log().contains("E2E qml gpsplay stuck"),
                              qPrintable(probeLines()), 90000);
    const QRegularExpressionMatch played = QRegularExpression(
        R"(E2E qml gpsplay played focus=GPS_1_pb window=false runs=(\d+) marker=(\S+) shown=true label=Truck 1 )"
        R"(live=0\.5, colour=#541a86,true indicator=(\d+) info=true \[(\S+, \S+)\|Speed (\S+) km/h\|(\S+ \S+)\|\] )"
        R"(points=(\S+) order=(\S+))").match(log());
    // the last lines (a failure message keeps its first 1,000 characters)
    QVERIFY2(played.hasMatch(), qPrintable(probeLines().right(1000)));

    // the loop's fixes in the order the truck records them, and the speed on each leg
    const qint64 since = QDateTime::fromString(track.value("since").toString(), Qt::ISODate).toMSecsSinceEpoch();
    const qint64 every = track.value("everySeconds").toInt() * 1000;
    QStringList fixes, speeds;
    loopFixes(track, &fixes, &speeds);
    const int perLoop = fixes.size();
    // The panel details the fix recorded at the indicator (asked each second as the timeline plays),
    // where the playback marker stands.
    const QDateTime fixTime = QDateTime::fromString(played.captured(6), "yyyy/MM/dd hh:mm:ss");
    QVERIFY2(fixTime.isValid(), qPrintable(played.captured(0).left(400)));
    const qint64 fixMs = QDateTime(fixTime.date(), fixTime.time(), Qt::UTC).toMSecsSinceEpoch();
    const qint64 indicator = played.captured(3).toLongLong();
    QVERIFY2(fixMs <= indicator && indicator - fixMs < every + 10000, qPrintable(played.captured(0).left(400)));
    const int fixIndex = int((fixMs - since) / every % perLoop);
    QCOMPARE(played.captured(2), fixes[fixIndex]);
    QCOMPARE(played.captured(4), QString(fixes[fixIndex]).replace(",", ", "));
    QCOMPARE(played.captured(5), speeds[fixIndex]);

    // The track: a day of fixes, one a minute, each the next of the loop (a fix falling between two
    // chunks may be missed), ending at the marker's.
    const QStringList points = played.captured(7).split(';');
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    const QString order = played.captured(8);
    QCOMPARE(order.size(), played.captured(1).toInt());
    QVERIFY2(order.size() >= int(86400000 / every) - 3 && order.size() <= int(86400000 / every) + 1,
             qPrintable(QString::number(order.size())));
    QList<int> run;
    for (const QChar c : order) {
        const int index = fixes.indexOf(points.value(alphabet.indexOf(c)));
        QVERIFY2(index >= 0, qPrintable(QStringLiteral("a point off the truck's loop: ") + points.value(alphabet.indexOf(c))));
        run << index;
    }
    int missed = 0;
    for (int i = 1; i < run.size(); ++i) {
        const int step = (run[i] - run[i - 1] + perLoop) % perLoop;
        QVERIFY2(step == 1 || step == 2, qPrintable(QStringLiteral("fix %1 of the loop after fix %2, at %3 of the track")
                                                        .arg(run[i]).arg(run[i - 1]).arg(i)));
        missed += step - 1;
    }
    QVERIFY2(missed <= 3, qPrintable(QString::number(missed)));
    QCOMPARE(run.last(), fixIndex);

    // Back to live: the playback marker and its track go, the live marker is focused, whole and
    // named again.
    pointFromLog("E2E qml gpsplay playtype again", "E2E qml gpsplay stuck", live);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml gpsplay live again") || log().contains("E2E qml gpsplay stuck"),
                              qPrintable(probeLines().right(1000)), 60000);
    QVERIFY2(log().contains("E2E qml gpsplay live again focus=GPS_1 live=1,Truck 1"), qPrintable(probeLines().right(1000)));
}

// A receiver reporting live on the online map, as a user does it, against a site whose Truck 1
// reports each fix it records live (one every two seconds round its loop): the launcher's "E-Map
// view" opens the tab, a double click the "Online Map", "All GPS" in the GPS list shows both trucks
// and a click on Truck 1's row focuses and details it. Its live marker stands at a fix of its loop;
// as the site sends the fixes it records, the marker moves on to a later one, which the
// information panel details (position, speed and the time it was recorded), and the warning that
// no signal was found is gone.
void TstLocalSiteE2e::gpsReceiverReportingLiveMovesItsMarkerOnTheOnlineMap()
{
    QJsonObject track;
    QVERIFY(serveSiteChanged(QStringLiteral("site-gps-live.json"), [&track](QJsonObject& site) {
        QJsonObject gps = site.value("gps").toObject();
        QJsonArray receivers = gps.value("receivers").toArray();
        QJsonObject truck = receivers[0].toObject();
        track = truck.value("track").toObject();
        track.insert("everySeconds", 2);
        track.insert("loopSeconds", 120);
        truck.insert("track", track);
        truck.insert("live", true);
        receivers[0] = truck;
        gps.insert("receivers", receivers);
        site.insert("gps", gps);
    }));
    // the site's stand-in of the map provider, as scripts/run points the program at it
    m_arguments << QStringLiteral("--maps-script") << QStringLiteral("http://127.0.0.1:%1/maps/maps.js").arg(m_media.port());

    const QString launcher = m_dir->filePath("gpslive-launcher"), map = m_dir->filePath("gpslive-map"),
                  all = m_dir->filePath("gpslive-all"), row = m_dir->filePath("gpslive-row");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|dblclickfile:%2|clickfile:%3|clickfile:%4").arg(launcher, map, all, row),
        probe("GpsLiveProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml gpslive"); };
    pointsFromLog({{"E2E qml gpslive launcher", launcher},
                   {"E2E qml gpslive map", map},
                   {"E2E qml gpslive all", all},
                   {"E2E qml gpslive row", row}},
                  "E2E qml gpslive stuck", "E2E qml gpslive");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml gpslive moved") || log().contains("E2E qml gpslive stuck"),
                              qPrintable(probeLines()), 120000);
    const QString shown = R"(E2E qml gpslive %1 marker=(\S+) shown=true focus=GPS_1 info=true )"
                          R"(\[(\S+, \S+)\|Speed (\S+) km/h\|(\S+ \S+)\|\] warning=(\w+))";
    const QRegularExpressionMatch first = QRegularExpression(shown.arg("first")).match(log());
    const QRegularExpressionMatch moved = QRegularExpression(shown.arg("moved")).match(log());
    QVERIFY2(first.hasMatch() && moved.hasMatch(), qPrintable(probeLines()));

    const qint64 since = QDateTime::fromString(track.value("since").toString(), Qt::ISODate).toMSecsSinceEpoch();
    const qint64 every = track.value("everySeconds").toInt() * 1000;
    QStringList fixes, speeds;
    loopFixes(track, &fixes, &speeds);
    // the marker stood at a fix of the loop, then at another
    QVERIFY2(fixes.contains(first.captured(1)), qPrintable(first.captured(0)));
    const int index = fixes.indexOf(moved.captured(1));
    QVERIFY2(index >= 0, qPrintable(moved.captured(0)));
    QVERIFY(moved.captured(1) != first.captured(1));
    // the panel details that fix, recorded a moment ago: a live one
    QCOMPARE(moved.captured(2), QString(moved.captured(1)).replace(",", ", "));
    QCOMPARE(moved.captured(3), speeds[index]);
    const QDateTime fixTime = QDateTime::fromString(moved.captured(4), "yyyy/MM/dd hh:mm:ss");
    QVERIFY2(fixTime.isValid(), qPrintable(moved.captured(0)));
    const qint64 fixMs = QDateTime(fixTime.date(), fixTime.time(), Qt::UTC).toMSecsSinceEpoch();
    QCOMPARE(int((fixMs - since) / every % fixes.size()), index);
    QVERIFY2(qAbs(QDateTime::currentMSecsSinceEpoch() - fixMs) < 120000, qPrintable(moved.captured(0)));
    QCOMPARE(moved.captured(5), QStringLiteral("false"));
}

// The alarm list road in the program: the toolbar's alarm group opens the alarm list tab, which lists
// the site's unhandled alarms as the site server answers them; a click selects the second one and
// Ctrl+F marks it a false alarm: the server records the status, its list no longer holds the alarm,
// and the focus goes to the row above.
void TstLocalSiteE2e::alarmListMarksTheSitesAlarmFalse()
{
    const QString group = m_dir->filePath("alarm-group"), entry = m_dir->filePath("alarm-entry"),
                  row = m_dir->filePath("alarm-row"), selected = m_dir->filePath("alarm-selected");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|waitfile:%4|key:Ctrl+F")
            .arg(group, entry, row, selected),
        probe("AlarmListProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml alarm"); };
    pointsFromLog({{"E2E qml alarm group", group},
                   {"E2E qml alarm entry", entry},
                   {"E2E qml alarm listed state=live ids=AL_1,AL_2 row", row}},
                  "E2E qml alarm stuck", "E2E qml alarm");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml alarm selected") || log().contains("E2E qml alarm stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml alarm selected ids=AL_2"), qPrintable(probeLines()));
    QFile ready(selected);
    QVERIFY(ready.open(QIODevice::WriteOnly));
    ready.close();
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml alarm updated") || log().contains("E2E qml alarm stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml alarm updated answered=AL_2:False alarm ids=AL_1 selected=AL_1"),
             qPrintable(probeLines()));
}

// A live alarm in the program: the site's camera C_1 raises the alarm "Door input" every 20 s (its
// schedule names the rule); the toolbar's alarm group opens the alarm list, the alarm card shows
// the raised alarm and the live list lists it sounding; a click selects it, Ctrl+M and 5 minutes mute
// it: the site's server silences it, it leaves the list (a false alarm now) and the next alarm of its
// timecard comes in silent.
void TstLocalSiteE2e::liveAlarmOfTheSitesScheduleShowsAndIsMuted()
{
    QVERIFY(serveSiteChanged(QStringLiteral("site-alarms.json"), [](QJsonObject& site) {
        raiseDoorInputOnC1(site, 20, 5);
    }));
    const QString group = m_dir->filePath("live-group"), entry = m_dir->filePath("live-entry"),
                  row = m_dir->filePath("live-row"), selected = m_dir->filePath("live-selected");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|waitfile:%4|key:Ctrl+M|wait:300|type:5|key:Return")
            .arg(group, entry, row, selected),
        probe("LiveAlarmProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml livealarm"); };
    pointsFromLog({{"E2E qml livealarm group", group},
                   {"E2E qml livealarm entry", entry},
                   {"E2E qml livealarm listed name=Door input sounding=true card=Door input row", row}},
                  "E2E qml livealarm stuck", "E2E qml livealarm");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml livealarm selected") || log().contains("E2E qml livealarm stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch chosen = QRegularExpression(R"(E2E qml livealarm selected ids=(AL_L\d+))").match(log());
    QVERIFY2(chosen.hasMatch(), qPrintable(probeLines()));
    QFile ready(selected);
    QVERIFY(ready.open(QIODevice::WriteOnly));
    ready.close();
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml livealarm muted") || log().contains("E2E qml livealarm stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml livealarm muted gone=" + chosen.captured(1)), qPrintable(probeLines()));
    QVERIFY2(QRegularExpression(QStringLiteral(R"(alarm sound mute \[[^\]]*\b%1\b[^\]]*\] by admin)").arg(chosen.captured(1)))
                 .match(m_site->output())
                 .hasMatch(),
             qPrintable(m_site->output()));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml livealarm next") || log().contains("E2E qml livealarm stuck"),
                              qPrintable(probeLines()), 90000);
    QVERIFY2(QRegularExpression(R"(E2E qml livealarm next AL_L\d+ sounding=false)").match(log()).hasMatch(),
             qPrintable(probeLines()));
    for (const char* member : {"muteAlarm", "stopAlarmSound"})
        QVERIFY2(!log().contains(QStringLiteral("AlarmSearchPlugin.%1 is not backed").arg(member)), member);
}

// The general event search in the program: the toolbar's applications group, then its "Event search"
// entry, open the tab (by pointer). Its device tree lists the site's cameras, every one checked (not
// the removed ones the tree lists too); a click on the search button searches the last 24 hours, and
// the site's server answers from the events its recorder wrote while recording C_1: the table lists
// them, C_1's alone. A double click on the first row opens the detail panel on that event.
void TstLocalSiteE2e::generalEventSearchFindsTheSitesEventsAndOpensOne()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    // the recorder writes a motion event of C_1 every 20 seconds of its recording
    waitRecordedEvent(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    const QString group = m_dir->filePath("flavour-group"), entry = m_dir->filePath("flavour-entry"),
                  search = m_dir->filePath("flavour-search"), row = m_dir->filePath("flavour-row");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|dblclickfile:%4").arg(group, entry, search, row),
        probe("EventFlavourProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml flavour"); };
    // the program signs in and shows its panel first (slow on a busy machine)
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml flavour group at=") || log().contains("E2E qml flavour stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    QVERIFY2(!probeLines().contains("E2E qml flavour stuck"), qPrintable(probeLines()));
    pointFromLog("E2E qml flavour group", "E2E qml flavour stuck", group);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml flavour entry at=") || log().contains("E2E qml flavour stuck"),
                              qPrintable(probeLines()), 180000);
    QVERIFY2(!probeLines().contains("E2E qml flavour stuck"), qPrintable(probeLines()));
    pointFromLog("E2E qml flavour entry", "E2E qml flavour stuck", entry);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml flavour search at=") || log().contains("E2E qml flavour stuck"),
                              qPrintable(probeLines()), 180000);
    QVERIFY2(!probeLines().contains("E2E qml flavour stuck"), qPrintable(probeLines()));
    pointFromLog("E2E qml flavour search", "E2E qml flavour stuck", search);
    if (QTest::currentTestFailed())
        return;
    const QRegularExpressionMatch tree =
        QRegularExpression(R"(E2E qml flavour tree type=0 devices=(\S+) checked=(\S+))").match(log());
    QVERIFY2(tree.hasMatch(), qPrintable(probeLines()));
    // every camera of the site checked; the removed cameras the tree lists beside them cannot be
    const QStringList devices = tree.captured(1).split(';'), checked = tree.captured(2).split(';');
    QVERIFY2(devices.contains("C_1") && devices.contains("C_90"), qPrintable(tree.captured(0)));
    QVERIFY2(checked.contains("C_1") && !checked.contains("C_90") && checked.size() >= 10, qPrintable(tree.captured(0)));
    for (const QString& c : checked)
        QVERIFY2(devices.contains(c), qPrintable(c));

    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml flavour row at=") || log().contains("E2E qml flavour stuck"),
                              qPrintable(probeLines()), 180000);
    QVERIFY2(!probeLines().contains("E2E qml flavour stuck"), qPrintable(probeLines()));
    pointFromLog("E2E qml flavour row", "E2E qml flavour stuck", row);
    if (QTest::currentTestFailed())
        return;
    const QRegularExpressionMatch found = QRegularExpression(
        R"(E2E qml flavour found results=(\d+) pages=1 devices=C_1 type=(Motion detection|Camera DI) description=\2 on (.+) \([\d.]+ s\) state=done)")
        .match(log());
    QVERIFY2(found.hasMatch(), qPrintable(probeLines()));
    QVERIFY2(found.captured(1).toInt() >= 1, qPrintable(found.captured(0)));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml flavour detail") || log().contains("E2E qml flavour stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch detail =
        QRegularExpression(R"(E2E qml flavour detail opened row=0 device=C_1 title=(.+) - (.+) description=(.+))").match(log());
    QVERIFY2(detail.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(detail.captured(2), found.captured(3));
    QVERIFY2(detail.captured(3).startsWith(found.captured(2) + " on " + found.captured(3)), qPrintable(detail.captured(0)));
}

// The smart search tab in the program on camera C_1 while the site records it: the search of the last
// hour through the site's motion-search plug-in finds the recording's activities, whose tiles show
// C_1's picture; the first tile's still in the detail panel is C_1's picture, and played, the panel's
// tile shows C_1 with the found intervals in green under the timeline.
void TstLocalSiteE2e::smartSearchShowsTheRecordingsActivitiesAndPlaysOne()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    // some activities of ten seconds recorded
    waitRecorded(m_dir->filePath("storage"), 12000);
    if (QTest::currentTestFailed())
        return;
    run("admin", kAdminPassword, QString(), QStringLiteral("|waitpanel"), probe("SmartSearchResultsProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml smartsearch"); };
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml smartsearch tiles") || log().contains("E2E qml smartsearch stuck"),
                              qPrintable(probeLines()), 120000);
    const QRegularExpressionMatch tiles =
        QRegularExpression(R"(E2E qml smartsearch tiles state=done results=(\d+) tiles=(\d+) tile=(\d+),(\d+))").match(log());
    QVERIFY2(tiles.hasMatch(), qPrintable(probeLines()));
    QVERIFY2(tiles.captured(1).toInt() >= 1 && tiles.captured(2).toInt() >= 1, qPrintable(tiles.captured(0)));
    expectScreenColour(tiles, 3, kCamera1Clip);
    if (QTest::currentTestFailed())
        return;

    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml smartsearch still") || log().contains("E2E qml smartsearch stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch still =
        QRegularExpression(R"(E2E qml smartsearch still visited=1 centre=(\d+),(\d+))").match(log());
    QVERIFY2(still.hasMatch(), qPrintable(probeLines()));
    expectScreenColour(still, 1, kCamera1Clip);
    if (QTest::currentTestFailed())
        return;

    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml smartsearch played") || log().contains("E2E qml smartsearch stuck"),
                              qPrintable(probeLines()), 90000);
    const QRegularExpressionMatch played = QRegularExpression(
        R"(E2E qml smartsearch played node=C_1 start=(\d+) from=(\d+) intervals=(\d+) centre=(\d+),(\d+) bar=(\d+)-(\d+),(\d+))")
        .match(log());
    QVERIFY2(played.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(played.captured(1), played.captured(2));
    QCOMPARE(played.captured(3).toInt(), tiles.captured(1).toInt());
    expectScreenColour(played, 4, kCamera1Clip);
    if (QTest::currentTestFailed())
        return;
    // the found interval's bar is green (the timeline's indicator, at the result's start, crosses it,
    // and the timeline follows the playing time: the bar is looked for around where it was reported, on
    // the screen as it is drawn again while the loaded machine catches up)
    const int from = played.captured(6).toInt(), to = played.captured(7).toInt(), y = played.captured(8).toInt();
    QVERIFY2(to - from >= 6, qPrintable(played.captured(0)));
    int green = 0;
    const auto greenAround = [&] {
        const QImage now = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        green = 0;
        for (int x = from - 20; x <= to + 20; ++x)
            for (int dy = -2; dy <= 2; ++dy)
                green += distance(now.pixelColor(x, y + dy), QColor("#30f25a")) < 40 ? 1 : 0;
        return green >= 20;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(greenAround(), qPrintable(QStringLiteral("green %1: ").arg(green) + played.captured(0)),
                              10000);
}

// The smart search tab in the program, driven by pointer as a user does (searchFromTheLauncher()) on
// C_1, recorded by the site's recorder: the page shows every result it counts.
void TstLocalSiteE2e::smartSearchTabFromTheLauncherShowsEveryResultItCounts()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    // some activities of ten seconds recorded
    waitRecorded(m_dir->filePath("storage"), 12000);
    if (QTest::currentTestFailed())
        return;
    QRegularExpressionMatch results;
    searchFromTheLauncher("SmartSearchTabProbe.qml", QString(), &results);
}

void TstLocalSiteE2e::searchFromTheLauncher(const char* probeFile, const QString& more, QRegularExpressionMatch* results)
{
    const QString launcher = m_dir->filePath("smart-launcher"), search = m_dir->filePath("smart-search");
    QStringList region;
    for (int i = 0; i < 4; ++i)
        region << m_dir->filePath(QStringLiteral("smart-region-%1").arg(i));
    QString steps = QStringLiteral("|waitpanel|clickfile:%1").arg(launcher);
    for (const QString& file : region)
        steps += QStringLiteral("|wait:400|clickfile:%1").arg(file);
    steps += QStringLiteral("|clickfile:%1").arg(search) + more;
    run("admin", kAdminPassword, QString(), steps, probe(probeFile));
    const auto probeLines = [this] { return linesOf("E2E qml smarttab"); };
    pointFromLog("E2E qml smarttab launcher", "E2E qml smarttab stuck", launcher);
    if (QTest::currentTestFailed()) {
        qWarning().noquote() << probeLines();
        return;
    }
    const QRegularExpression regionLine(
        R"(E2E qml smarttab region node=(\S+) at=(\d+),(\d+) then=(\d+),(\d+) then=(\d+),(\d+) then=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(regionLine.match(log()).hasMatch() || log().contains("E2E qml smarttab stuck"),
                              qPrintable(probeLines()), 90000);
    const QRegularExpressionMatch drawn = regionLine.match(log());
    QVERIFY2(drawn.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(drawn.captured(1), QStringLiteral("C_1"));
    for (int i = 0; i < 4; ++i) {
        writePoint(region[i], {drawn.captured(2 + 2 * i), drawn.captured(3 + 2 * i)});
        if (QTest::currentTestFailed())
            return;
    }
    pointFromLog("E2E qml smarttab search", "E2E qml smarttab stuck", search);
    if (QTest::currentTestFailed()) {
        qWarning().noquote() << probeLines();
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml smarttab results") || log().contains("E2E qml smarttab stuck"),
                              qPrintable(probeLines()), 180000);
    *results = QRegularExpression(
        R"(E2E qml smarttab results header=(.*) \| count=(\d+) model=(\d+) shown=(\d+) ready=(\d+) tile=(\d+),(\d+))")
        .match(log());
    QVERIFY2(results->hasMatch(), qPrintable(probeLines()));
    const int count = results->captured(2).toInt(), onPage = qMin(count, 16);
    QVERIFY2(count >= 1, qPrintable(results->captured(0)));
    QCOMPARE(results->captured(1), count == 1 ? QStringLiteral("1 result") : QStringLiteral("%1 results").arg(count));
    QCOMPARE(results->captured(3).toInt(), onPage);
    QCOMPARE(results->captured(4).toInt(), onPage);
    QCOMPARE(results->captured(5).toInt(), onPage);
    expectScreenColour(*results, 6, kCamera1Clip);
}

// Smart search II in the program, driven by pointer as a user does (searchFromTheLauncher()): C_1's
// station searches its own analytics (C_1 carries C_4's smart search II facts) and the site recorded
// C_1 over the last 50 minutes, so the search of the last hour over the drawn region finds more
// crossings than a page holds. The tab searches with smart search II (its form shows, not the
// smart-search-I hint); each tile is one of the site's crossings (a start within C_1's recording, at
// a five-second slot or where a recording began, at most three seconds long), its detected cells
// those of one band within the region, drawn in green over C_1's picture. The next-page button shows
// the next results, later than the first page's; the play cover of the second page's first tile
// plays C_1's recording from that result's start in the detail panel, with every result's interval
// for the timeline.
void TstLocalSiteE2e::smartSearchIIListsTheSitesCrossingsPageByPageAndPlaysOne()
{
    const QString storage = m_dir->filePath("storage");
    recordC1(storage, {"--history", "50", "--clips", qEnvironmentVariable("KESL_STREAM_CLIPS")});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(serveSiteChanged("smart-search-ii.json", [](QJsonObject& site) {
        QJsonArray cameras = site.value("cameras").toArray();
        QJsonValue smart;
        for (const QJsonValue& c : cameras)
            if (c.toObject().value("id") == "C_4" && c.toObject().value("station").toString().isEmpty())
                smart = c.toObject().value("smartSearchII");
        for (int i = 0; i < cameras.size(); ++i) {
            QJsonObject c = cameras[i].toObject();
            if (c.value("id") == "C_1" && c.value("station").toString().isEmpty()) {
                c.insert("smartSearchII", smart);
                cameras[i] = c;
            }
        }
        site.insert("cameras", cameras);
    }, {"--storage", storage}));
    const QString next = m_dir->filePath("smart-next"), play = m_dir->filePath("smart-play");
    QRegularExpressionMatch results;
    searchFromTheLauncher("SmartSearchIIProbe.qml", QStringLiteral("|clickfile:%1|clickfile:%2").arg(next, play),
                          &results);
    if (QTest::currentTestFailed())
        return;
    const int count = results.captured(2).toInt(), pages = (count + 15) / 16;
    QVERIFY2(count > 16, qPrintable(results.captured(0)));
    // the probe's lines of the steps `words` and where it got stuck (Qt Test cuts a long message)
    const auto probeLines = [this](const QString& words = QStringLiteral("next|paged|play|played")) {
        return log().split('\n').filter(QRegularExpression("E2E qml smarttab (" + words + "|stuck) ")).join('\n');
    };
    QString error;
    const QVector<SiteStorage::Interval> recorded = SiteStorage(storage).intervals(QStringLiteral("C_1"), &error);
    QVERIFY2(recorded.size() >= 20, qPrintable(error));
    // The starts (increasing) of a page's `tiles`, each a crossing of one band of the site, after `after`.
    const QString page = R"(pages=(\d+ / \d+) starts=([\d,]+) seconds=([\d,]+) cells=([-\dx:,]+))";
    const auto crossings = [&](const QRegularExpressionMatch& m, int firstPage, int tiles, qint64 after) {
        QCOMPARE(m.captured(1), QStringLiteral("%1 / %2").arg(firstPage).arg(pages));
        const QStringList starts = m.captured(2).split(','), seconds = m.captured(3).split(','),
                          cells = m.captured(4).split(',');
        QCOMPARE(starts.size(), tiles);
        QCOMPARE(seconds.size(), tiles);
        QCOMPARE(cells.size(), tiles);
        for (int i = 0; i < tiles; ++i) {
            const qint64 start = starts[i].toLongLong();
            QVERIFY2(start > after, qPrintable(m.captured(0)));
            after = start;
            const bool crossing = std::any_of(recorded.cbegin(), recorded.cend(), [start](const SiteStorage::Interval& r) {
                return start >= r.startMs && start < r.endMs && (start % 5000 == 0 || start == r.startMs);
            });
            QVERIFY2(crossing, qPrintable(QStringLiteral("%1 is no crossing of C_1's recording: %2").arg(start).arg(m.captured(0))));
            QVERIFY2(seconds[i].toInt() >= 1 && seconds[i].toInt() <= 3, qPrintable(m.captured(0)));
            // <first column>-<last column>x<first row>-<last row>:<cells>: within one band of 16 columns by
            // rows 16 to 47, less than the whole band (the region's part of it)
            const QRegularExpressionMatch box = QRegularExpression(R"((\d+)-(\d+)x(\d+)-(\d+):(\d+))").match(cells[i]);
            QVERIFY2(box.hasMatch() && box.captured(1).toInt() / 16 == box.captured(2).toInt() / 16
                         && box.captured(3).toInt() >= 16 && box.captured(4).toInt() <= 47
                         && box.captured(5).toInt() >= 1 && box.captured(5).toInt() < 16 * 32,
                     qPrintable(cells[i] + ": " + m.captured(0)));
        }
    };
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml smarttab page ") || log().contains("E2E qml smarttab stuck"),
                              qPrintable(probeLines("page")), 60000);
    const QRegularExpressionMatch first =
        QRegularExpression(R"(E2E qml smarttab page engineII=true form=true onlyI=false count=(\d+) )" + page
                           + R"( mark=(\d+),(\d+))")
            .match(log());
    QVERIFY2(first.hasMatch(), qPrintable(probeLines("page")));
    QCOMPARE(first.captured(1).toInt(), count);
    QRegularExpressionMatch firstPage = QRegularExpression(page).match(first.captured(0));
    crossings(firstPage, 1, 16, 0);
    if (QTest::currentTestFailed())
        return;
    // the detected cells' green over C_1's picture
    const double alpha = 0x4d / 255.0;
    const QColor green("#30f25a");
    const QColor marked(qRound(alpha * green.red() + (1 - alpha) * kCamera1Clip.red()),
                        qRound(alpha * green.green() + (1 - alpha) * kCamera1Clip.green()),
                        qRound(alpha * green.blue() + (1 - alpha) * kCamera1Clip.blue()));
    expectScreenColour(first, 6, marked);
    if (QTest::currentTestFailed())
        return;

    pointFromLog("E2E qml smarttab next", "E2E qml smarttab stuck", next);
    if (QTest::currentTestFailed()) {
        qWarning().noquote() << probeLines();
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml smarttab paged") || log().contains("E2E qml smarttab stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch second = QRegularExpression(R"(E2E qml smarttab paged )" + page).match(log());
    QVERIFY2(second.hasMatch(), qPrintable(probeLines()));
    crossings(second, 2, qMin(count - 16, 16), firstPage.captured(2).section(',', -1).toLongLong());
    if (QTest::currentTestFailed())
        return;

    pointFromLog("E2E qml smarttab play", "E2E qml smarttab stuck", play);
    if (QTest::currentTestFailed()) {
        qWarning().noquote() << probeLines();
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml smarttab played") || log().contains("E2E qml smarttab stuck"),
                              qPrintable(probeLines()), 90000);
    const QRegularExpressionMatch played = QRegularExpression(
        R"(E2E qml smarttab played node=C_1 start=(\d+) from=(\d+) selected=0 visited=(\d+) intervals=(\d+) centre=(\d+),(\d+))")
        .match(log());
    QVERIFY2(played.hasMatch(), qPrintable(probeLines()));
    const QString shown = second.captured(2).section(',', 0, 0);
    QCOMPARE(played.captured(2), shown);
    QCOMPARE(played.captured(1), shown);
    QCOMPARE(played.captured(3), shown);
    QCOMPARE(played.captured(4).toInt(), count);
    expectScreenColour(played, 5, kCamera1Clip);
}

// A till's receipt over its camera's recording in the program: the site records C_1 (whose till is
// POS_1) and its server knows a transaction of POS_1 rung up five seconds after the recording
// began. The launcher's "Liveview" opens the tab, a double click on "Camera 1" plays it live, a
// double click on the cell shows it alone (a receipt needs a cell of at least 512 x 384), the
// search button opens the timeline, which the user brings two seconds into the recording, and its
// play button plays the cell back: when the playing time reaches the moment of the transaction, the
// cell shows its receipt (number, cashier, goods, total) in its top-left corner.
void TstLocalSiteE2e::playbackShowsTheTillsReceiptAtTheMomentItWasRungUp()
{
    const QString storage = m_dir->filePath("storage");
    recordC1(storage);
    if (QTest::currentTestFailed())
        return;
    // whole seconds, after the recording began
    const qint64 rung = (QDateTime::currentMSecsSinceEpoch() / 1000 + 5) * 1000;
    QVERIFY(serveSiteChanged("receipt.json", [rung](QJsonObject& site) {
        QJsonArray transactions = site.value("posTransactions").toArray();
        transactions.append(QJsonObject{
            {"id", "T_9"}, {"pos", "POS_1"}, {"no", "1009"},
            {"time", QDateTime::fromMSecsSinceEpoch(rung, Qt::UTC).toString(Qt::ISODateWithMs)}, {"cashier", "Dee"},
            {"total", 3.5}, {"payment", 5}, {"change", 1.5},
            {"goods", QJsonArray{QJsonObject{{"Name", "Apple juice"}, {"Number", "1"}, {"Total", "3.5"}}}}});
        site.insert("posTransactions", transactions);
    }, {"--storage", storage}));
    // recorded past it
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() > rung + 4000, 30000);
    const QString launcher = m_dir->filePath("receipt-launcher"), row = m_dir->filePath("receipt-row"),
                  cell = m_dir->filePath("receipt-cell"), search = m_dir->filePath("receipt-search"),
                  play = m_dir->filePath("receipt-play");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|dblclickfile:%2|dblclickfile:%3|clickfile:%4|clickfile:%5")
            .arg(launcher, row, cell, search, play),
        probe("ReceiptProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml receipt"); };
    pointsFromLog({{"E2E qml receipt launcher", launcher},
                   {"E2E qml receipt row", row},
                   {"E2E qml receipt live cell", cell},
                   {"E2E qml receipt single size=true search", search},
                   {"E2E qml receipt recording play", play}},
                  "E2E qml receipt stuck", "E2E qml receipt");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml receipt shown") || log().contains("E2E qml receipt stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch shown =
        QRegularExpression(R"(E2E qml receipt shown playing=(\d+) from=(\d+) texts=(.*) corner=(\d+),(\d+))").match(log());
    QVERIFY2(shown.hasMatch(), qPrintable(probeLines()));
    // played back from before the moment, and shown once it was reached
    QVERIFY2(shown.captured(2).toLongLong() < rung, qPrintable(shown.captured(0)));
    QVERIFY2(shown.captured(1).toLongLong() >= rung && shown.captured(1).toLongLong() < rung + 2000,
             qPrintable(shown.captured(0)));
    const QString texts = shown.captured(3);
    // the texts the receipt shows, in order, "|" between them
    for (const QString& part : {QDateTime::fromMSecsSinceEpoch(rung, Qt::UTC).toString("yyyy/MM/dd hh:mm:ss"),
                                QString("Transaction No.: |1009"), QString("Cashier: |Dee"), QString("|Apple juice|1|3.5|"),
                                QString("Total: |3.5"), QString("Payment: |5"), QString("Change: |1.5")})
        QVERIFY2(texts.contains(part), qPrintable(part + " not in " + texts));
    QVERIFY2(shown.captured(4).toInt() <= 40 && shown.captured(5).toInt() <= 40, qPrintable(shown.captured(0)));
}

// The live and playback tab in the program, driven by pointer: the launcher's "Liveview" application
// opens the tab, with its toolbar; a double click on "Camera 1" in its device tree plays C_1 live in
// the first cell (C_1's picture). The toolbar's search button opens the search side and the
// timeline; with the timeline two seconds into the site recorder's recording of C_1, its play
// button plays the cell back from there (C_1's picture) and the timeline lists the recording. The
// search side's bookmark button opens the bookmark search over the tab, which disables the tab's
// toolbar meanwhile.
void TstLocalSiteE2e::livePlaybackTabPlaysTheCameraLiveThenItsRecording()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    waitRecorded(m_dir->filePath("storage"), 3000);
    if (QTest::currentTestFailed())
        return;
    const QString bookmarks = m_dir->filePath("tab-bookmarks");
    run("admin", kAdminPassword, QString(), roadSteps("tab") + QStringLiteral("|clickfile:%1").arg(bookmarks),
        probe("LivePlaybackTabProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml tab"); };
    followRoad("tab");
    if (QTest::currentTestFailed())
        return;
    pointFromLog(R"(E2E qml tab played node=C_1 start=\d+ from=\d+ listed=true status=2 centre=\d+,\d+ bookmarks)",
                 "E2E qml tab stuck", bookmarks);
    if (QTest::currentTestFailed()) {
        qWarning().noquote() << probeLines();
        return;
    }

    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml tab bookmarks") || log().contains("E2E qml tab stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml tab bookmarks opened=true toolbarEnabled=false"), qPrintable(probeLines()));
}

// The timeline of the live and playback tab under the user's pointer, over the site recorder's
// recording of C_1 with a motion event and a door input (a DI event) every six seconds. Once the
// road plays the cell back: two clicks on speed up show "4x" and the shown time runs at least twice
// as fast as the clock; the play button pauses; zoom in shows labels ten seconds apart and the tip
// "1 minute", with zoom in then disabled; the strip draws the motion bars red and the DI bars blue
// until the filter button's dark pop-up (at the button's corner, all kinds checked) chooses motion
// alone: the DI bars go. A right click on the strip opens the menu inside the panel with its two
// entries; resting on the second shows the light event list beside it with motion alone, where a
// click on "Camera DI/DO" brings the DI bars back; a click elsewhere closes the menu. The export
// button opens a range of one slice (ten seconds) ending at the play head, valid; each zoom out
// tells its span and widens the labels' steps up to three days (the date over each midnight's label
// alone), where zoom out is disabled and an export range of one slice (12 hours) is invalid and
// says so. The sync button shows its on
// picture, and the live button brings the cell back to live (C_1's picture), the button gone.
void TstLocalSiteE2e::timelineUnderThePointerSpeedsZoomsFiltersSelectsAndGoesLive()
{
    const QString storage = m_dir->filePath("storage");
    recordC1(storage, {}, nullptr,
             QJsonArray{QJsonObject{{"type", "motion"}, {"everySeconds", 6}, {"atSecond", 0}, {"lengthSeconds", 2}},
                        QJsonObject{{"type", "alarm"}, {"everySeconds", 6}, {"atSecond", 3}, {"lengthSeconds", 2}}});
    if (QTest::currentTestFailed())
        return;
    waitRecorded(storage, 20000);
    if (QTest::currentTestFailed())
        return;
    // the remote control's clicks, in order, each on the point of the probe's line (a pattern)
    struct Step {
        const char* kind;
        QString line;
    };
    const QString zoomOutTips[] = {"12 minute", "1 hour", "3 hour", "6 hour", "12 hour", "1 day"};
    QList<Step> steps = {
        {"clickfile", R"(played node=C_1 .* speed text=1x up)"},
        {"clickfile", "speed text=2x up"},
        {"clickfile", "playing status=2 pause"},
        {"clickfile", R"(paused status=1 labels=\S+ dates=\d+ in)"},
        {"clickfile", R"(bars di=\d+,\d+ motion=\d+,\d+ filter)"},
        {"clickfile", "popup corner=1 colour=#101010 all=1 motion"},
        {"clickfile", "filtered list=none,motion close"},
        {"rclickfile", "popup closed strip"},
        {"hoverfile", "menu inside=1 options=Customize export time frame,Highlight events on timeline events"},
        {"clickfile", "menu list side=left bottom=1 colour=#f6f6f6 motionOnly=1 dido"},
        {"clickfile", "menu list chose list=none,motion,cameraDIDO away"},
        {"clickfile", "menu closed export"},
        {"clickfile", R"(export range span=10 width=\d+ slice=\d+ atHead=1 invalid=0 text=none export)"},
        {"clickfile", "export closed out"}};
    for (const QString& tip : zoomOutTips)
        steps.append(Step{"clickfile", "zoomed out tip=" + tip + R"( out=1 labels=\S+ dates=\d+ out)"});
    steps.append(Step{"clickfile", R"(zoomed out tip=3 day out=0 labels=\S+ dates=3 export)"});
    steps.append(Step{"clickfile", "export range span=43200 width=\\d+ slice=\\d+ atHead=1 invalid=1 text='Duration limitation : 6 hour' export"});
    steps.append(Step{"clickfile", "export closed sync"});
    steps.append(Step{"clickfile", "sync picture=icon_global_sync.svg live"});
    QStringList script;
    for (int i = 0; i < steps.size(); ++i)
        script << QStringLiteral("%1:%2").arg(QLatin1String(steps[i].kind), m_dir->filePath(QStringLiteral("tl-%1").arg(i)));
    run("admin", kAdminPassword, QString(), roadSteps("tl") + "|" + script.join('|'), probe("TimelineRoadProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml tl"); };
    followRoad("tl");
    if (QTest::currentTestFailed())
        return;

    // the tick labels of a line are a step of `seconds` apart, the six slices of the view, and
    // those at midnight alone carry the date
    const auto labelsApart = [](const QRegularExpressionMatch& line, int seconds) {
        const QRegularExpressionMatch shown = QRegularExpression(R"(labels=(\S+) dates=(\d+))").match(line.captured(0));
        const QStringList labels = shown.captured(1).split(',');
        if (shown.captured(2).toInt() != labels.count(QStringLiteral("00:00:00")))
            return false;
        QVector<int> steps;
        for (int i = 1; i < labels.size(); ++i)
            steps << (QTime::fromString(labels[i - 1], "hh:mm:ss").secsTo(QTime::fromString(labels[i], "hh:mm:ss")) + 86400)
                         % 86400;
        return labels.size() == 6 && std::all_of(steps.cbegin(), steps.cend(), [seconds](int s) { return s == seconds; });
    };
    const auto screenAt = [](const QRegularExpressionMatch& line, int x) {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(
            QPoint(line.captured(x).toInt(), line.captured(x + 1).toInt()));
    };
    const QColor motion("#d9000e"), doorInput("#89c4f4");
    const int sliceSeconds[] = {120, 600, 1800, 3600, 7200, 14400, 43200};
    QRegularExpressionMatch bars;
    for (int i = 0; i < steps.size(); ++i) {
        const QString pattern = QStringLiteral("E2E qml tl ") + steps[i].line;
        pointFromLog(pattern, "E2E qml tl stuck", m_dir->filePath(QStringLiteral("tl-%1").arg(i)));
        if (QTest::currentTestFailed()) {
            qWarning().noquote() << probeLines();
            return;
        }
        const QRegularExpressionMatch line = QRegularExpression(pattern).match(log());
        if (steps[i].line.startsWith("playing")) {
            // At four times the speed (the speed text and the cell's speed say 4x) the shown time runs at
            // least half as fast again as the clock, which 1x never does (its eight seconds take eight
            // give or take a frame). The rest is the machine's: the recorder's server paces the pictures
            // at four times their rate and the cell shows them as fast as it decodes them; beside a
            // loaded run the shown time ran at 2x.
            QVERIFY2(log().contains("E2E qml tl speed text=4x"), qPrintable(probeLines()));
            const QRegularExpressionMatch ran = QRegularExpression(R"(E2E qml tl speed shown=(\d+) wall=(\d+))").match(log());
            QVERIFY2(ran.hasMatch(), qPrintable(probeLines()));
            QVERIFY2(ran.captured(1).toLongLong() * 1000 * 2 >= 3 * ran.captured(2).toLongLong(), qPrintable(ran.captured(0)));
        } else if (steps[i].line.startsWith("paused")) {
            QVERIFY2(labelsApart(line, 120), qPrintable(line.captured(0)));
        } else if (steps[i].line.startsWith("bars")) {
            const QRegularExpression zoomed(R"(E2E qml tl zoomed tip=1 minute in=0 labels=\S+ dates=\d+)");
            QVERIFY2(zoomed.match(log()).hasMatch(), qPrintable(probeLines()));
            QVERIFY2(labelsApart(zoomed.match(log()), 10), qPrintable(zoomed.match(log()).captured(0)));
            bars = QRegularExpression(R"(E2E qml tl bars di=(\d+),(\d+) motion=(\d+),(\d+))").match(log());
            expectScreenColour(bars, 1, doorInput);
            expectScreenColour(bars, 3, motion);
        } else if (steps[i].line.startsWith("filtered")) {
            // the door input's bar is gone from the strip, the motion's stays
            QColor seen;
            QTRY_VERIFY2_WITH_TIMEOUT(distance(seen = screenAt(bars, 1), doorInput) >= 40,
                                      qPrintable(seen.name() + " " + bars.captured(0)), 5000);
            expectScreenColour(bars, 3, motion);
        } else if (steps[i].line.startsWith("menu list chose")) {
            // the menu's list brought the door inputs back
            expectScreenColour(bars, 1, doorInput);
        } else if (steps[i].line.startsWith("zoomed out")) {
            const int level = 1 + int(std::find(std::begin(zoomOutTips), std::end(zoomOutTips),
                                                 QRegularExpression("tip=(.*) out=").match(line.captured(0)).captured(1))
                                       - std::begin(zoomOutTips));
            QVERIFY2(labelsApart(line, sliceSeconds[level - 1]), qPrintable(line.captured(0)));
        }
        if (QTest::currentTestFailed())
            return;
    }
    const QRegularExpression liveLine(R"(E2E qml tl live node=C_1 status=4 button=0 time=\S+ centre=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(liveLine.match(log()).hasMatch() || log().contains("E2E qml tl stuck"), qPrintable(probeLines()),
                              60000);
    QVERIFY2(liveLine.match(log()).hasMatch(), qPrintable(probeLines()));
    expectScreenColour(liveLine.match(log()), 1, kCamera1Clip);
}

QString TstLocalSiteE2e::roadSteps(const QString& word) const
{
    return QStringLiteral("|waitpanel|clickfile:%1|dblclickfile:%2|clickfile:%3|clickfile:%4")
        .arg(m_dir->filePath(word + "-launcher"), m_dir->filePath(word + "-row"), m_dir->filePath(word + "-search"),
             m_dir->filePath(word + "-play"));
}

void TstLocalSiteE2e::followRoad(const QString& word, QRegularExpressionMatch* playedBack)
{
    const QString lines = QStringLiteral("E2E qml ") + word, stuck = lines + QStringLiteral(" stuck");
    pointsFromLog({{lines + " launcher", m_dir->filePath(word + "-launcher")},
                   {lines + " row toolbar=true", m_dir->filePath(word + "-row")}},
                  stuck, lines);
    if (QTest::currentTestFailed())
        return;
    // the picture is looked at before the next click changes the screen
    const QRegularExpression liveLine(lines + R"( live node=C_1 centre=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(liveLine.match(log()).hasMatch() || log().contains(stuck), qPrintable(linesOf(lines)),
                              60000);
    expectScreenColour(liveLine.match(log()), 1, kCamera1Clip);
    if (QTest::currentTestFailed())
        return;
    pointsFromLog({{lines + R"( live node=C_1 centre=\d+,\d+ search)", m_dir->filePath(word + "-search")},
                   {lines + " recording timeline=140 play", m_dir->filePath(word + "-play")}},
                  stuck, lines);
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression playedLine(lines +
                                        R"( played node=C_1 start=(\d+) from=(\d+) listed=true status=2 centre=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(playedLine.match(log()).hasMatch() || log().contains(stuck), qPrintable(linesOf(lines)),
                              60000);
    const QRegularExpressionMatch played = playedLine.match(log());
    QVERIFY2(played.hasMatch(), qPrintable(linesOf(lines)));
    // played back from the timeline's time, not live
    QVERIFY2(qAbs(played.captured(1).toLongLong() - played.captured(2).toLongLong()) <= 1000, qPrintable(played.captured(0)));
    expectScreenColour(played, 3, kCamera1Clip);
    if (playedBack)
        *playedBack = played;
}

// The security event search in the program: the toolbar's "Event search" opens the tab, its
// drop-down chooses the security flavour, whose tree checks the site's cameras; the search of the
// last day lists the four security events the agents on C_1 and C_2 reported (the site server's
// records, 20 to 50 minutes before it started) in the 14-column table, and the picture button shows
// the trend chart above it, a line per type with its total; the brute-force line is drawn in its
// colour. No timeline and no detail panel come with it.
void TstLocalSiteE2e::securityEventSearchListsTheAgentsEventsAndDrawsTheirTrend()
{
    const QString group = m_dir->filePath("security-group"), entry = m_dir->filePath("security-entry"),
                  flavours = m_dir->filePath("security-flavours"), flavour = m_dir->filePath("security-flavour"),
                  search = m_dir->filePath("security-search"), chart = m_dir->filePath("security-chart");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4|clickfile:%5|clickfile:%6")
            .arg(group, entry, flavours, flavour, search, chart),
        probe("SecurityEventProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml security"); };
    // the program signs in and shows its panel first (slow on a busy machine)
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml security group at=") || log().contains("E2E qml security stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml security group", group},
                   {"E2E qml security entry", entry},
                   {"E2E qml security flavours", flavours},
                   {"E2E qml security flavour entry", flavour},
                   {R"(E2E qml security tree view=\S+ checked=\S+ search)", search},
                   {R"(E2E qml security found results=\d+ columns=\d+ rows=.* chart)", chart}},
                  "E2E qml security stuck", "E2E qml security");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpressionMatch tree =
        QRegularExpression(R"(E2E qml security tree view=(\S+) checked=(\S+) search)").match(log());
    QVERIFY2(tree.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(tree.captured(1), QStringLiteral("trendMicroEventSearchView"));
    const QStringList checked = tree.captured(2).split(';');
    QVERIFY2(checked.contains("C_1") && checked.contains("C_2"), qPrintable(tree.captured(0)));
    const QRegularExpressionMatch found =
        QRegularExpression(R"(E2E qml security found results=(\d+) columns=(\d+) rows=(.*) chart at=)").match(log());
    QVERIFY2(found.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(found.captured(1).toInt(), 4);
    QCOMPARE(found.captured(2).toInt(), 14);
    QCOMPARE(found.captured(3), QStringLiteral("C_1:Brute force attack:BF-22;C_1:Brute force attack:BF-22;"
                                               "C_2:Cyber attack:CA-105;C_1:Quarantine event:QT-7"));

    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml security chart series=") || log().contains("E2E qml security stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch drawn = QRegularExpression(
        R"(E2E qml security chart series=(.+) height=(\d+) tableBelow=(\w+) timeline=(\w+) detail=(\w+) point at=(\d+),(\d+))")
        .match(log());
    QVERIFY2(drawn.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(drawn.captured(1), QStringLiteral("Brute force attack=2;Cyber attack=1;Quarantine event=1"));
    QCOMPARE(drawn.captured(2).toInt(), 320);
    QCOMPARE(drawn.captured(3), QStringLiteral("true"));
    QCOMPARE(drawn.captured(4), QStringLiteral("false"));
    QCOMPARE(drawn.captured(5), QStringLiteral("false"));
    // the brute-force line's point (the canvas may take a frame to show what was drawn)
    expectScreenColour(drawn, 6, QColor("#2FB7CD"), 30, 20000);
}

// The standalone player's play list in the program: started with --std in a folder of two recording
// files made with ffmpeg (one colour each, 4 s, the second recorded right after the first: each
// recording ends when its file was written), the program shows the play list without signing in. A
// click on the empty list's hint opens the file browser on that folder; the two files are picked and
// applied, so the site's standalone player mounts them and its client settings register them as
// local databases. A right click on the first row and "Play all videos" play them: the first from
// the start of its recording in its colour, then, when it ends, the second from the end of the first
// in its colour, highlighted in the list.
void TstLocalSiteE2e::standalonePlayListPlaysTheAddedRecordingFilesOneAfterTheOther()
{
    const QString clips = m_dir->filePath("clips");
    QVERIFY(QDir().mkpath(clips));
    // whole seconds, ten minutes back
    const qint64 t0 = (QDateTime::currentMSecsSinceEpoch() / 1000 - 600) * 1000;
    const struct { const char *name, *colour; qint64 written; } files[] = {{"first.mp4", "3050d0", t0 + 4000},
                                                                          {"second.mp4", "d0a030", t0 + 8000}};
    for (const auto &f : files) {
        const QString path = clips + QLatin1Char('/') + QLatin1String(f.name);
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                QStringLiteral("color=c=0x%1:s=640x360:r=25:d=4").arg(QLatin1String(f.colour)), "-c:v",
                                "libx264", "-pix_fmt", "yuv420p", "-g", "25", path});
        QVERIFY(ffmpeg.waitForFinished(120000));
        QVERIFY2(ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0, ffmpeg.readAll().constData());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::fromMSecsSinceEpoch(f.written), QFileDevice::FileModificationTime));
    }
    const QString hint = m_dir->filePath("pl-hint"), first = m_dir->filePath("pl-first"),
                  second = m_dir->filePath("pl-second"), apply = m_dir->filePath("pl-apply"),
                  row = m_dir->filePath("pl-row"), all = m_dir->filePath("pl-all");
    // The folder goes with this case's temporary folder: a later case's program starts where the test runs.
    const auto restoreFolder = qScopeGuard([this] { m_process.setWorkingDirectory(QString()); });
    QVERIFY(runStandalone(clips,
                          QStringLiteral("waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4|"
                                         "rclickfile:%5|clickfile:%6")
                              .arg(hint, first, second, apply, row, all),
                          probe("PlayListProbe.qml")));
    const auto probeLines = [this] { return linesOf("E2E qml playlist"); };
    // the program starts and shows its panel first (slow on a busy machine)
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml playlist hint at=") || log().contains("E2E qml playlist stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml playlist hint", hint},
                   {"E2E qml playlist browser row first.mp4", first},
                   {"E2E qml playlist browser row second.mp4", second},
                   {"E2E qml playlist browser apply enabled=true", apply},
                   {R"(E2E qml playlist listed rows=first\.mp4:Mount_1/Loc1;second\.mp4:Mount_2/Loc1 first)", row},
                   {"E2E qml playlist menu play all", all}},
                  "E2E qml playlist stuck", "E2E qml playlist");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml playlist first plays") || log().contains("E2E qml playlist stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch played =
        QRegularExpression(R"(E2E qml playlist first plays from=(\d+) highlighted=(\S+) centre=(\d+),(\d+))").match(log());
    QVERIFY2(played.hasMatch(), qPrintable(probeLines()));
    // from the start of its recording, which ends when the file was written
    QVERIFY2(qAbs(played.captured(1).toLongLong() - t0) <= 40, qPrintable(played.captured(0)));
    QCOMPARE(played.captured(2), QStringLiteral("Mount_1/Loc1"));
    // the first file shows for four seconds
    expectScreenColour(played, 3, QColor("#3050d0"), 40, 3000);
    if (QTest::currentTestFailed())
        return;

    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml playlist second plays") || log().contains("E2E qml playlist stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch next = QRegularExpression(
        R"(E2E qml playlist second plays from=(\d+) firstLast=(\d+) highlighted=(\S+) centre=(\d+),(\d+))").match(log());
    QVERIFY2(next.hasMatch(), qPrintable(probeLines()));
    // the first played to its end, and the second starts where it ended
    const qint64 firstLast = next.captured(2).toLongLong(), secondFrom = next.captured(1).toLongLong();
    QVERIFY2(firstLast >= t0 + 3500 && firstLast < t0 + 4000, qPrintable(next.captured(0)));
    QVERIFY2(qAbs(secondFrom - (t0 + 4000)) <= 40, qPrintable(next.captured(0)));
    QCOMPARE(next.captured(3), QStringLiteral("Mount_2/Loc1"));
    expectScreenColour(next, 4, QColor("#d0a030"), 40, 3000);
}

// A protected recording file in the standalone player (started with --std in a folder holding it):
// the file is an export of a camera protected as the storage engine protects a recording (its
// pictures encrypted with AES-128 in counter mode, the key from the SHA-1 digest of the password),
// made with ffmpeg. Picked in the file browser, it joins no play list: the site's standalone player
// reports it protected and the password window asks for it. A wrong password typed and Enter shake
// the box (the window's only answer), the file stays asked for and out of the list; the right one
// and a click on the apply button close the window, the file is listed, and a double click plays it
// in its colour from the start of its recording.
void TstLocalSiteE2e::protectedRecordingFileAsksItsPasswordAndPlaysOnceOpened()
{
    const QString clips = m_dir->filePath("protected");
    QVERIFY(QDir().mkpath(clips));
    const QString file = clips + QStringLiteral("/C_2 export.mp4"), password = QStringLiteral("Vault-2026");
    const qint64 written = (QDateTime::currentMSecsSinceEpoch() / 1000 - 600) * 1000;
    {
        const QByteArray key = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).left(16).toHex();
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0x30a050:s=640x360:r=25:d=4", "-c:v",
                                "libx264", "-pix_fmt", "yuv420p", "-g", "25", "-encryption_scheme", "cenc-aes-ctr",
                                "-encryption_key", key, "-encryption_kid", QString(32, QLatin1Char('0')), file});
        QVERIFY(ffmpeg.waitForFinished(120000));
        QVERIFY2(ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0, ffmpeg.readAll().constData());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::fromMSecsSinceEpoch(written), QFileDevice::FileModificationTime));
    }
    const QString hint = m_dir->filePath("pw-hint"), row = m_dir->filePath("pw-row"), apply = m_dir->filePath("pw-apply"),
                  asked = m_dir->filePath("pw-asked"), again = m_dir->filePath("pw-again"),
                  listed = m_dir->filePath("pw-listed");
    const auto restoreFolder = qScopeGuard([this] { m_process.setWorkingDirectory(QString()); });
    QVERIFY(runStandalone(clips,
                          QStringLiteral("waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|waitfile:%4|"
                                         "type:Vault-2025|key:Return|waitfile:%5|key:Ctrl+a|type:%6|"
                                         "clickfile:%5|dblclickfile:%7")
                              .arg(hint, row, apply, asked, again, password, listed),
                          probe("ProtectedFileProbe.qml")));
    const auto probeLines = [this] { return linesOf("E2E qml protected"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml protected hint at=") || log().contains("E2E qml protected stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml protected hint", hint},
                   {"E2E qml protected browser row C_2 export.mp4", row},
                   {"E2E qml protected browser apply", apply}},
                  "E2E qml protected stuck", "E2E qml protected");
    if (QTest::currentTestFailed())
        return;
    // asked for the one file, with nothing in the play list
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml protected asked") || log().contains("E2E qml protected stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml protected asked title=Decrypt 1 clips files=C_2 export.mp4 apply=Apply,false rows=0"),
             qPrintable(probeLines()));
    QFile mark(asked);
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.close();
    // the wrong password: the box shook, the file is still asked for and not listed
    pointFromLog("E2E qml protected refused title=Decrypt 1 clips files=C_2 export.mp4 typed=10 rows=0 apply",
                 "E2E qml protected stuck", again);
    if (QTest::currentTestFailed()) {
        qWarning().noquote() << probeLines();
        return;
    }
    QVERIFY2(log().contains("StandalonePlayerPlugin: Mount_1 not opened: the password does not open it"),
             qPrintable(probeLines()));
    // the right one opened it: the window closed and the file joined the list
    pointFromLog(R"(E2E qml protected listed rows=C_2 export\.mp4:Mount_1/Loc1 first)", "E2E qml protected stuck", listed);
    if (QTest::currentTestFailed()) {
        qWarning().noquote() << probeLines();
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml protected plays") || log().contains("E2E qml protected stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch played =
        QRegularExpression(R"(E2E qml protected plays from=(\d+) highlighted=(\S+) centre=(\d+),(\d+))").match(log());
    QVERIFY2(played.hasMatch(), qPrintable(probeLines()));
    // from the start of its recording, which ended when the file was written
    QVERIFY2(qAbs(played.captured(1).toLongLong() - (written - 4000)) <= 40, qPrintable(played.captured(0)));
    QCOMPARE(played.captured(2), QStringLiteral("Mount_1/Loc1"));
    expectScreenColour(played, 3, QColor("#30a050"), 40, 3000);
}

// The e-map tab in the program: the launcher's "E-Map view" opens the tab on the map browser, a
// double click opens the site's Overview map, a click on its camera item of C_1 opens the camera's
// floating window beside it, joined to it by a line, and the window plays C_1 live: its picture is
// C_1's colour on the screen. With the pointer on it, the cell shows the map's picture small in its
// corner.
void TstLocalSiteE2e::emapTabPlaysTheClickedCameraInAFloatingWindow()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    const QString launcher = m_dir->filePath("emap-launcher"), map = m_dir->filePath("emap-map"),
                  camera = m_dir->filePath("emap-camera"), cell = m_dir->filePath("emap-cell");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|dblclickfile:%2|clickfile:%3|hoverfile:%4").arg(launcher, map, camera, cell),
        probe("EMapTabProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml emaptab"); };
    pointsFromLog({{"E2E qml emaptab launcher", launcher},
                   {"E2E qml emaptab map", map},
                   {"E2E qml emaptab camera map=/Overview", camera}},
                  "E2E qml emaptab stuck", "E2E qml emaptab");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml emaptab played") || log().contains("E2E qml emaptab stuck"),
                              qPrintable(probeLines()), 90000);
    const QRegularExpressionMatch played =
        QRegularExpression(R"(E2E qml emaptab played node=C_1 windows=1 lines=1 centre=(\d+),(\d+) cell at=(\d+),(\d+))")
            .match(log());
    QVERIFY2(played.hasMatch(), qPrintable(probeLines()));
    expectScreenColour(played, 1, kCamera1Clip);
    if (QTest::currentTestFailed())
        return;
    // The pointer on the cell shows the map it came from, small, in its bottom-left corner: the
    // Overview's 1600 x 1200 picture at a twentieth.
    writePoint(cell, {played.captured(3), played.captured(4)});
    const QRegularExpression back(R"(E2E qml emaptab return picture size=80x60 left=5 bottom=5 centre=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(back.match(log()).hasMatch() || log().contains("E2E qml emaptab stuck"),
                              qPrintable(probeLines()), 60000);
    expectScreenColour(back.match(log()), 1, kOverviewMap);
}

// The e-map section of the program's live tab: the launcher's "Liveview" opens the tab, the side
// panel's "E-Map" tab the section, whose tree lists the site's maps in their folders, every folder
// open (the online map left out); the "Warehouse" folder dragged onto the third cell fills that
// cell and the next with the folder's two maps; the tree filtered to "Overview", a double click on
// the map shows it in the first cell (its picture on the screen).
void TstLocalSiteE2e::emapSectionOfTheLiveTabShowsTheSitesMapsInCells()
{
    const QString launcher = m_dir->filePath("es-launcher"), tab = m_dir->filePath("es-tab"),
                  drag = m_dir->filePath("es-drag"), filter = m_dir->filePath("es-filter"), row = m_dir->filePath("es-row");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|dragfile:%3|clickfile:%4|text:Overview|dblclickfile:%5")
            .arg(launcher, tab, drag, filter, row),
        probe("EMapSideProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml emapside"); };
    pointsFromLog({{"E2E qml emapside launcher", launcher},
                   {"E2E qml emapside tab", tab},
                   {"E2E qml emapside rows=.* drag", drag},
                   {"E2E qml emapside dropped cells=.* filter", filter},
                   {"E2E qml emapside filtered rows=.* overview", row}},
                  "E2E qml emapside stuck", "E2E qml emapside");
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(log().contains("E2E qml emapside rows=Campus,North Building,Floor 1,Lobby,Server Room,Roof,Parking,"
                            "Site Plan,Warehouse,Loading Dock,Storage,Overview drag"),
             qPrintable(probeLines()));
    QVERIFY2(log().contains("E2E qml emapside dropped cells=-,-,/Warehouse/Loading Dock,/Warehouse/Storage filter"),
             qPrintable(probeLines()));
    QVERIFY2(log().contains("E2E qml emapside filtered rows=Overview overview"), qPrintable(probeLines()));

    const QRegularExpression shownLine(R"(E2E qml emapside shown cell=0 map=/Overview name=Overview picture=1600x1200 )"
                                       R"(cells=/Overview,-,/Warehouse/Loading Dock,/Warehouse/Storage ground=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(shownLine.match(log()).hasMatch() || log().contains("E2E qml emapside stuck"),
                              qPrintable(probeLines()), 60000);
    expectScreenColour(shownLine.match(log()), 1, kOverviewMap);
}

// Merging cells in the program's live tab: the launcher's "Liveview" opens the tab on its 2 x 2
// layout, a double click on "Camera 1" in the device tree plays it in the first cell, a click on the
// cell selects it, and its merge frame's bottom right handle dragged into the middle of the second
// cell merges the two: the layout has one wide cell over the top half, still playing the camera,
// whose picture now shows where the second cell was.
void TstLocalSiteE2e::mergeHandleOfTheSelectedCellMergesItWithItsNeighbour()
{
    const QString launcher = m_dir->filePath("mg-launcher"), row = m_dir->filePath("mg-row"),
                  cell = m_dir->filePath("mg-cell"), drag = m_dir->filePath("mg-drag");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|dblclickfile:%2|clickfile:%3|dragfile:%4").arg(launcher, row, cell, drag),
        probe("MergeProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml merge"); };
    pointsFromLog({{"E2E qml merge launcher", launcher},
                   {"E2E qml merge row", row},
                   {"E2E qml merge live cells=.* picture", cell},
                   {"E2E qml merge handle selected=0 drag", drag}},
                  "E2E qml merge stuck", "E2E qml merge");
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(log().contains("E2E qml merge live cells=0,0,50,50:C_1;50,0,50,50:-;0,50,50,50:-;50,50,50,50:- picture"),
             qPrintable(probeLines()));

    const QRegularExpression mergedLine(R"(E2E qml merge merged cells=(\S+) selected=0 playing=true right=(\d+),(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(mergedLine.match(log()).hasMatch() || log().contains("E2E qml merge stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch merged = mergedLine.match(log());
    QVERIFY2(merged.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(merged.captured(1), QStringLiteral("0,0,100,50:C_1;0,50,50,50:-;50,50,50,50:-"));
    expectScreenColour(merged, 2, kCamera1Clip);
}

// The display information of a cell in the program's live tab: a double click on "Camera 1" in the
// device tree plays it in the first cell, which shows no information (the site's client settings
// have it off for all cells); the cell menu's "Display information" sub-menu switches it on for the
// cell: its top bar shows the status, the camera's name and the server's time. The sub-menu's "Edit
// display information" opens the editor on those three fields; switching "Resolution" on adds it to
// the preview's top bar, and "Apply" gives the cell's top bar the stream's resolution after them.
void TstLocalSiteE2e::displayInformationEditorAddsTheResolutionToTheCellsBar()
{
    // the pointer's steps in turn, each at the point the probe reports into its file
    const QStringList steps{"clickfile", "dblclickfile", "rclickfile", "hoverfile", "clickfile",
                            "rclickfile", "hoverfile", "clickfile", "clickfile", "clickfile"};
    QStringList files;
    QString script = QStringLiteral("|waitpanel");
    for (int i = 0; i < steps.size(); ++i) {
        files << m_dir->filePath(QStringLiteral("di-%1").arg(i));
        script += QStringLiteral("|%1:%2").arg(steps[i], files[i]);
    }
    run("admin", kAdminPassword, QString(), script, probe("DisplayInfoProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml display"); };
    pointsFromLog({{"E2E qml display launcher", files[0]},
                   {"E2E qml display row", files[1]},
                   {"E2E qml display live 1 bar=.* picture", files[2]},
                   {"E2E qml display menu 1 info", files[3]},
                   {"E2E qml display sub 1 entries=.* entry", files[4]},
                   {"E2E qml display live 2 bar=.* picture", files[5]},
                   {"E2E qml display menu 2 info", files[6]},
                   {"E2E qml display sub 2 entries=.* entry", files[7]},
                   {"E2E qml display editor title=.* switch", files[8]},
                   {"E2E qml display chosen top=\\S+ apply", files[9]}},
                  "E2E qml display stuck", "E2E qml display");
    if (QTest::currentTestFailed())
        return;
    const QString lines = probeLines();
    QVERIFY2(lines.contains("E2E qml display live 1 bar=- picture"), qPrintable(lines));
    QVERIFY2(lines.contains("E2E qml display sub 1 entries=Show display information;Show display information on all;"
                            "Edit display information checked=false,false entry"),
             qPrintable(lines));
    QVERIFY2(lines.contains("E2E qml display live 2 bar=status;Camera 1;<time> picture"), qPrintable(lines));
    QVERIFY2(lines.contains("E2E qml display sub 2 entries=Show display information;Show display information on all;"
                            "Edit display information checked=true,false entry"),
             qPrintable(lines));
    QVERIFY2(lines.contains("E2E qml display editor title=Edit display information top=status,camName,timeField bottom= "
                            "resolution=false switch"),
             qPrintable(lines));
    QVERIFY2(lines.contains("E2E qml display chosen top=status,camName,timeField,resolution apply"), qPrintable(lines));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml display applied") || log().contains("E2E qml display stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml display applied options=[[\"status\",\"camName\",\"serverTime\",\"resolution\"],[]] "
                            "bar=status;Camera 1;<time>;640x360"),
             qPrintable(probeLines()));
}

// The e-map tab in the program on the site's online map when the map provider cannot be reached
// (the run's web engine resolves no host name): the launcher's "E-Map view" opens the tab, a double
// click the "Online Map"; in place of a blank page the map shows what failed (the provider's script,
// from its server) and that the map needs its provider, with no offer to set a key up.
void TstLocalSiteE2e::openOnlineMapTab()
{
    const QString launcher = m_dir->filePath("online-launcher"), map = m_dir->filePath("online-map");
    run("admin", kAdminPassword, QString(), QStringLiteral("|waitpanel|clickfile:%1|dblclickfile:%2").arg(launcher, map),
        probe("OnlineMapTabProbe.qml"));
    pointsFromLog({{"E2E qml onlinetab launcher", launcher}, {"E2E qml onlinetab map", map}}, "E2E qml onlinetab stuck",
                  "E2E qml onlinetab");
}

void TstLocalSiteE2e::onlineMapOutOfReachSaysSoInItsPage()
{
    m_env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --host-resolver-rules=\"MAP * ~NOTFOUND\"");
    openOnlineMapTab();
    const auto probeLines = [this] { return linesOf("E2E qml onlinetab"); };
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml onlinetab failed") || log().contains("E2E qml onlinetab stuck"),
                              qPrintable(probeLines()), 90000);
    const QRegularExpressionMatch failed =
        QRegularExpression(R"(E2E qml onlinetab failed title=(.*) \| message=(.*) \| button=(\w+) \| page=(\d+),(\d+))")
            .match(log());
    QVERIFY2(failed.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(failed.captured(1), QStringLiteral("Google Map is not available"));
    QCOMPARE(failed.captured(2), QStringLiteral("The map script could not be loaded from maps.googleapis.com. The online "
                                                "map needs its provider, Google Maps, to be reachable from this computer."));
    QCOMPARE(failed.captured(3), QStringLiteral("false"));
    // the page is drawn over the map's blank grey
    expectScreenColour(failed, 4, QColor("#262a2d"), 12);
}

// The site's media server serves a stand-in of the map provider's script, and the program started
// with its address (--maps-script, as scripts/run starts it) loads the online map from there: the
// e-map tab's online map shows the map's tiles with the site's key where the provider is out of reach.
void TstLocalSiteE2e::onlineMapTabLoadsTheMapFromTheSitesStandIn()
{
    const QString script = QStringLiteral("http://127.0.0.1:%1/maps/maps.js").arg(m_media.port());
    m_arguments << QStringLiteral("--maps-script") << script;
    openOnlineMapTab();
    if (QTest::currentTestFailed())
        return;
    const auto probeLines = [this] { return linesOf("E2E qml onlinetab"); };
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml onlinetab loaded") || log().contains("E2E qml onlinetab failed")
                                  || log().contains("E2E qml onlinetab stuck"),
                              qPrintable(probeLines()), 90000);
    const QRegularExpressionMatch loaded =
        QRegularExpression(R"(E2E qml onlinetab loaded key=(\S*) address=(\S*) \| page=(\d+),(\d+))").match(log());
    QVERIFY2(loaded.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(loaded.captured(1), QStringLiteral("site-map-key"));
    QVERIFY2(loaded.captured(2).startsWith(script + QLatin1Char('?')), qPrintable(loaded.captured(2)));
    expectScreenColour(loaded, 3, SiteMaps::kRoadTile, 12);
}

// The alarm search in the program: the launcher's "Alarm search" opens the alarm list on its
// criteria, every connected station chosen. The user changes the time frame (the start's hour one
// up in the frame's panel, closed by a click in the station filter), clears the stations with the
// toggle and ticks the local server alone, and searches: the site's server answers with the alarm
// raised 30 minutes before it started, AL_4 (still in progress, so not in the live list; the other
// alarms are from January). A double click opens its detail panel, whose history is the site's.
void TstLocalSiteE2e::alarmSearchThroughTheCriteriaFindsTheSitesAlarmAndShowsItsHistory()
{
    const QString launcher = m_dir->filePath("as-launcher"), frame = m_dir->filePath("as-frame"),
                  hour = m_dir->filePath("as-hour"), filter = m_dir->filePath("as-filter"),
                  toggle = m_dir->filePath("as-toggle"), local = m_dir->filePath("as-local"),
                  search = m_dir->filePath("as-search"), row = m_dir->filePath("as-row");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|key:Up|clickfile:%4|clickfile:%5|clickfile:%6"
                       "|clickfile:%7|dblclickfile:%8")
            .arg(launcher, frame, hour, filter, toggle, local, search, row),
        probe("AlarmSearchProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml alarmsearch"); };
    // the program signs in and shows its panel first (slow on a busy machine)
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml alarmsearch launcher at=") || log().contains("E2E qml alarmsearch stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml alarmsearch launcher", launcher},
                   {R"(E2E qml alarmsearch criteria stations=\S+ frame)", frame},
                   {"E2E qml alarmsearch hour", hour},
                   {"E2E qml alarmsearch frame changed filter", filter},
                   {R"(E2E qml alarmsearch frame hours=\d+ toggle)", toggle},
                   {"E2E qml alarmsearch cleared local", local},
                   {"E2E qml alarmsearch chosen stations=local search", search},
                   {R"(E2E qml alarmsearch found state=\S+ ids=\S+ first=.* row)", row}},
                  "E2E qml alarmsearch stuck", "E2E qml alarmsearch");
    if (QTest::currentTestFailed())
        return;
    // every connected station chosen at first, the local server ("") among them
    const QRegularExpressionMatch stations =
        QRegularExpression(R"(E2E qml alarmsearch criteria stations=(\S*) frame)").match(log());
    QVERIFY2(stations.hasMatch(), qPrintable(probeLines()));
    QVERIFY2(stations.captured(1).startsWith(";S_"), qPrintable(stations.captured(0)));
    // the frame starts an hour later than the last day's
    const QRegularExpressionMatch hours = QRegularExpression(R"(E2E qml alarmsearch frame hours=(\d+))").match(log());
    QVERIFY2(hours.hasMatch(), qPrintable(probeLines()));
    QVERIFY2(hours.captured(1) == "23" || hours.captured(1) == "47", qPrintable(hours.captured(0)));
    const QRegularExpressionMatch found =
        QRegularExpression(R"(E2E qml alarmsearch found state=(\S+) ids=(\S+) first=(.*) row at=)").match(log());
    QVERIFY2(found.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(found.captured(1), QStringLiteral("search"));
    QCOMPARE(found.captured(2), QStringLiteral("AL_4"));
    QCOMPARE(found.captured(3), QStringLiteral("Gate left open|Camera 2|In progress"));

    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml alarmsearch detail") || log().contains("E2E qml alarmsearch stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml alarmsearch detail id=AL_4 name=Gate left open status=1,true "
                            "history=admin|In progress|Guard sent to the gate|last listed=1 "
                            "shown=Guard sent to the gate acknowledge=true"),
             qPrintable(probeLines()));
}

// The data integration tab in the program: the toolbar's applications group, then its "Data
// brennix" entry, open the tab on the site's one data source; the user sets the first criterion to
// the camera field, types a camera's name as its tag and searches: the tab lists the source's record
// of C_1 made while the site recorder records C_1 (those of other cameras and times are left out). A
// double click on the row opens the detail panel on C_1; its play button plays C_1's recording from
// before the record (C_1's picture).
void TstLocalSiteE2e::dataIntegrationFindsARecordAndPlaysItsCamera()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    // The record comes in eight seconds after the management server started (before recordC1
    // returned), and the search's period ends when the program runs it: a program that signed in
    // and searched sooner found nothing and the case waited out its time.
    QTest::qWait(8500);
    const QString group = m_dir->filePath("data-group"), entry = m_dir->filePath("data-entry"),
                  field = m_dir->filePath("data-field"), camera = m_dir->filePath("data-camera"),
                  tags = m_dir->filePath("data-tags"), search = m_dir->filePath("data-search"),
                  row = m_dir->filePath("data-row"), play = m_dir->filePath("data-play");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4|clickfile:%5|text:Camera 1"
                       "|key:Return|clickfile:%6|dblclickfile:%7|clickfile:%8")
            .arg(group, entry, field, camera, tags, search, row, play),
        probe("DataIntegratorProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml data"); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml data group at=") || log().contains("E2E qml data stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml data group", group}, {"E2E qml data entry", entry}, {"E2E qml data field", field},
                   {"E2E qml data camera field", camera}, {"E2E qml data tags", tags}, {"E2E qml data search", search},
                   {R"(E2E qml data found rows=\S+ row)", row}, {R"(E2E qml data detail camera=.* play)", play}},
                  "E2E qml data stuck", "E2E qml data");
    if (QTest::currentTestFailed())
        return;
    const QRegularExpressionMatch found = QRegularExpression(R"(E2E qml data found rows=(\S+) row)").match(log());
    QVERIFY2(found.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(found.captured(1), QStringLiteral("C_1:RT-808"));
    QVERIFY2(log().contains("E2E qml data detail camera=Camera 1 play"), qPrintable(probeLines()));
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml data played") || log().contains("E2E qml data stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch played =
        QRegularExpression(R"(E2E qml data played centre at=(\d+),(\d+))").match(log());
    QVERIFY2(played.hasMatch(), qPrintable(probeLines()));
    expectScreenColour(played, 1, kCamera1Clip, 40, 20000);
}

// The toolbar's log search opens the tab with its criteria; every station ticked, the search lists
// the server's log: the seeded operations and this sign-in, with the station's and the camera's
// names in place of their node references.
void TstLocalSiteE2e::logSearchListsTheServersLogsWithNames()
{
    const QString group = m_dir->filePath("log-group"), entry = m_dir->filePath("log-entry"),
                  clear = m_dir->filePath("log-clear"), stations = m_dir->filePath("log-stations"),
                  search = m_dir->filePath("log-search");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|clickfile:%3|clickfile:%4|clickfile:%5")
            .arg(group, entry, clear, stations, search),
        probe("LogSearchProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml log "); };
    QTRY_VERIFY2_WITH_TIMEOUT(probeLines().contains("E2E qml log group at=") || log().contains("E2E qml log stuck"),
                              qPrintable(stateLines().right(1500)), 180000);
    pointsFromLog({{"E2E qml log group", group}, {"E2E qml log entry", entry}, {"E2E qml log clear stations", clear},
                   {"E2E qml log stations", stations},
                   {R"(E2E qml log search stations=\d+)", search}},
                  "E2E qml log stuck", "E2E qml log ");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml log found") || log().contains("E2E qml log stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch found =
        QRegularExpression(R"(E2E qml log found amount=(\d+) title=(\d+) rows=(.*))").match(log());
    QVERIFY2(found.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(found.captured(1).toInt(), 3);
    QCOMPARE(found.captured(2).toInt(), 3);
    QCOMPARE(found.captured(3).trimmed(), QStringLiteral("operator@Station 2|Login from Station 2;operator@Station 2|Play Camera 1;"
                                                         "admin|Login"));
}

// An operation the program records reaches the site's log under the signed-in user: switching the
// fisheye camera's PTZ on (the server prints each operation it keeps).
void TstLocalSiteE2e::operationsOfTheProgramJoinTheSitesLog()
{
    run("admin", kAdminPassword, QString(), QString(), probe("FisheyeProbe.qml"));
    QTRY_VERIFY2_WITH_TIMEOUT(m_site->output().contains("operation PPTZControl(true; C_20) by admin"),
                              qPrintable(m_site->output() + stateLines()), 90000);
    QVERIFY2(!log().contains("LogManagerPlugin: operation"), qPrintable(log()));
}

// Every kind of tab opened and closed twenty rounds as a user does it, by pointer: the tab bar's "+"
// and an application of the launcher it shows, or an entry of the toolbar's application and alarm
// lists; the view shows, then the tab's close button (it shows under the pointer) closes it. After
// each round the program's resident memory is read (once what the closed views left was deleted and
// the QML engine collected its garbage): after the first round, which loads what every view keeps
// for the whole run, it stays within 10 % of that round's.
void TstLocalSiteE2e::tabsOpenedAndClosedTwentyTimesGiveTheirMemoryBack()
{
    struct Kind {
        QString open; // the steps that open the tab
        QString view; // the objectName (a prefix with "*") of the view it shows
    };
    const auto launcher = [](const char* app) {
        return QStringLiteral("clickitem:newTabButton|clickitem:launcherApp_%1").arg(QLatin1String(app));
    };
    const auto toolbar = [](const char* group, const char* entry) {
        return QStringLiteral("clickitem:toolbarGroup_%1_button|clickitem:groupItem_%2")
            .arg(QLatin1String(group), QLatin1String(entry));
    };
    const QList<Kind> kinds{{launcher("Liveview"), "livePlaybackView*"},
                            {launcher("Playback"), "livePlaybackView*"},
                            {launcher("Device config"), "configMainPanel"},
                            {launcher("E-Map view"), "emapView*"},
                            {launcher("Alarm search"), "alarmSearchView*"},
                            {launcher("Log"), "logSearchView*"},
                            {launcher("Smart search II"), "smartSearchView*"},
                            {toolbar("applications", "Dashboard"), "dashboardView*"},
                            {toolbar("applications", "Data brennix"), "dataIntegratorView*"},
                            {toolbar("applications", "Event search"), "eventSearchView*"},
                            {toolbar("alarm", "Alarm tab"), "alarmView*"}};
    // Under AddressSanitizer (GCC says so by __SANITIZE_ADDRESS__, clang by __has_feature) a round takes
    // three times as long, and resident memory says nothing of leaks: the tests' sanitizer settings keep
    // freed memory in the process (a quarantine, and no release to the system), so it only rises. That
    // build opens and closes every tab four rounds, for the memory errors the sanitizer finds, and the
    // bound is held where the system's allocator runs.
    bool addressSanitizer = false;
#if defined(__SANITIZE_ADDRESS__)
    addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    addressSanitizer = true;
#endif
#endif
    const int rounds = addressSanitizer ? 4 : 20;
    QString steps = QStringLiteral("|waitpanel|memory:signed-in");
    for (int round = 1; round <= rounds; ++round) {
        for (const Kind& kind : kinds)
            steps += QStringLiteral("|%1|waititem:%2|hoveritem:tabMouseArea|clickitem:tabCloseArea").arg(kind.open, kind.view);
        steps += QStringLiteral("|memory:round-%1").arg(round);
    }
    run("admin", kAdminPassword, QString(), steps);
    const QRegularExpression measured(R"(E2E memory (\S+) kb=(\d+))");
    const auto series = [&] {
        QStringList out;
        for (auto m = measured.globalMatch(log()); m.hasNext();) {
            const QRegularExpressionMatch one = m.next();
            out << one.captured(1) + "=" + QString::number(one.captured(2).toLongLong() / 1024) + "MB";
        }
        return out.join(' ');
    };
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains(QStringLiteral("E2E memory round-%1 ").arg(rounds)) ||
                                  log().contains("E2E step stuck"),
                              qPrintable(series() + "\n" + stateLines().right(1500)), 1400000);
    QVERIFY2(!log().contains("E2E step stuck"), qPrintable(series() + "\n" + linesOf("E2E step stuck")));
    qInfo().noquote() << "resident memory:" << series();
    // run with KESL_E2E_OBJECTS=1, the program also counts its objects by class at each step
    if (log().contains("E2E objects"))
        qInfo().noquote() << linesOf("E2E heap") << "\n" << linesOf("E2E window made") << "\n" << linesOf("E2E objects");
    QMap<QString, qlonglong> kb;
    for (auto m = measured.globalMatch(log()); m.hasNext();) {
        const QRegularExpressionMatch one = m.next();
        kb.insert(one.captured(1), one.captured(2).toLongLong());
    }
    const qlonglong first = kb.value("round-1");
    QVERIFY2(first > 0, qPrintable(series()));
    for (int round = 2; round <= rounds && !addressSanitizer; ++round) {
        const qlonglong now = kb.value(QStringLiteral("round-%1").arg(round));
        QVERIFY2(now > 0 && now <= first + first / 10,
                 qPrintable(QStringLiteral("round %1 holds %2 kB, more than 10 % over the first round's %3 kB: %4")
                                .arg(round)
                                .arg(now)
                                .arg(first)
                                .arg(series())));
    }
}

// The analytics overlay of a cell in the program, driven by pointer: the launcher's "Liveview" opens
// the tab, a double click on "Camera 1" in its device tree plays C_1 live, with the overlay of the
// cell's display settings on (as a cell starts). Live, the camera's rule (its line, answered by the
// site's camera-proxy plug-in) and the object its analytics track (a box in the metadata the media
// server sends on the stream, going round its path every 8 s) are drawn over the picture. The
// toolbar's search button and the timeline's play button then play the site recorder's recording
// of C_1 back: the cell draws the rule's line and the object's box where it was at the recorded
// time (the metadata of the playback stream). The timeline's play road does not ask the camera's
// recorded rules (only a cell filled for playback does), so the cell keeps the rules it had.
void TstLocalSiteE2e::analyticsOverlayDrawsTheRulesAndTheTrackedObjectLiveAndPlayedBack()
{
    recordC1(m_dir->filePath("storage"));
    if (QTest::currentTestFailed())
        return;
    waitRecorded(m_dir->filePath("storage"), 3000);
    if (QTest::currentTestFailed())
        return;
    const QString launcher = m_dir->filePath("analytics-launcher"), row = m_dir->filePath("analytics-row"),
                  search = m_dir->filePath("analytics-search"), play = m_dir->filePath("analytics-play");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|dblclickfile:%2|clickfile:%3|clickfile:%4").arg(launcher, row, search, play),
        probe("AnalyticsOverlayProbe.qml"));
    const auto probeLines = [this] { return linesOf("E2E qml analytics"); };
    // The object's box: [0.15, 0.6, 0.35, 0.9] to [0.6, 0.6, 0.8, 0.9] and back every 8 s of the UTC clock.
    const auto leftAt = [](qint64 t) {
        const double phase = double(t % 8000) / 4000.0;
        return phase < 1 ? 0.15 + 0.45 * phase : 0.6 - 0.45 * (phase - 1);
    };
    const QColor idle("#20f4d4"), object(255, 0, 255); // the rules' idle colour; object 6's
    // Some pixel within 2 of each point has the colour.
    const auto shows = [](const QImage& screen, const QStringList& points, const QColor& colour) {
        for (const QString& p : points) {
            const QPoint at(p.section(',', 0, 0).toInt(), p.section(',', 1, 1).toInt());
            bool found = false;
            for (int dx = -2; dx <= 2 && !found; ++dx)
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    found = distance(screen.pixelColor(at + QPoint(dx, dy)), colour) < 60;
            if (!found)
                return false;
        }
        return true;
    };
    // The box drawn in the object's colour inside the overlay's place "x,y,w,h": the bounds of the
    // pixels of that colour, in fractions of the overlay.
    const auto drawnBox = [](const QImage& screen, const QString& place, const QColor& colour) {
        const QStringList p = place.split(',');
        const QRect area(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt());
        QRect found;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (distance(screen.pixelColor(x, y), colour) < 60)
                    found |= QRect(x, y, 1, 1);
        return QRectF(double(found.left() - area.left()) / area.width(), double(found.top() - area.top()) / area.height(),
                      double(found.width()) / area.width(), double(found.height()) / area.height());
    };
    pointsFromLog({{"E2E qml analytics launcher", launcher}, {"E2E qml analytics row", row}}, "E2E qml analytics stuck",
                  "E2E qml analytics");
    if (QTest::currentTestFailed())
        return;

    const QRegularExpression liveLine(R"(E2E qml analytics live rules=(.*) place=(\S+) line=(\S+) box=(\d+):([\d.]+),)"
                                      R"(([\d.]+),([\d.]+),([\d.]+) time=(\d+) search)");
    QTRY_VERIFY2_WITH_TIMEOUT(liveLine.match(log()).hasMatch() || log().contains("E2E qml analytics stuck"),
                              qPrintable(probeLines()), 90000);
    const QRegularExpressionMatch live = liveLine.match(log());
    QVERIFY2(live.hasMatch(), qPrintable(probeLines()));
    QCOMPARE(live.captured(1), QStringLiteral("LineDetection:Entrance line"));
    QCOMPARE(live.captured(4).toInt(), 6);
    // where the metadata put it at about that time (the stream's delay apart), of the object's size
    QVERIFY2(qAbs(live.captured(5).toDouble() - leftAt(live.captured(9).toLongLong())) < 0.1, qPrintable(live.captured(0)));
    QCOMPARE(live.captured(8).toDouble() - live.captured(6).toDouble(), 0.3);
    // on the screen: the rule's line, and a box of the object's size in its colour along its path
    QImage screen;
    QRectF box;
    QTRY_VERIFY2_WITH_TIMEOUT((screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                               box = drawnBox(screen, live.captured(2), object),
                               shows(screen, live.captured(3).split(';'), idle) && qAbs(box.width() - 0.2) < 0.02 &&
                                   qAbs(box.height() - 0.3) < 0.02 && qAbs(box.top() - 0.6) < 0.02 &&
                                   box.left() > 0.13 && box.left() < 0.62),
                              qPrintable(QStringLiteral("box %1,%2 %3x%4; %5")
                                             .arg(box.left())
                                             .arg(box.top())
                                             .arg(box.width())
                                             .arg(box.height())
                                             .arg(live.captured(0))),
                              10000);
    pointsFromLog({{R"(E2E qml analytics live rules=.* place=\S+ line=\S+ box=\S+ time=\d+ search)", search},
                   {"E2E qml analytics recording play", play}},
                  "E2E qml analytics stuck", "E2E qml analytics");
    if (QTest::currentTestFailed())
        return;

    const QRegularExpression playedLine(R"(E2E qml analytics played rules=(.*) place=(\S+) line=(\S+) box=(\d+):([\d.]+),)"
                                        R"(([\d.]+),([\d.]+),([\d.]+) time=(\d+) from=(\d+))");
    QTRY_VERIFY2_WITH_TIMEOUT(playedLine.match(log()).hasMatch() || log().contains("E2E qml analytics stuck"),
                              qPrintable(probeLines()), 60000);
    const QRegularExpressionMatch played = playedLine.match(log());
    QVERIFY2(played.hasMatch(), qPrintable(probeLines()));
    QVERIFY2(played.captured(1).contains("LineDetection:Entrance line"), qPrintable(played.captured(0)));
    QCOMPARE(played.captured(4).toInt(), 6);
    // the box where the object was at the recorded time the cell plays (metadata every 200 ms)
    QVERIFY2(played.captured(9).toLongLong() >= played.captured(10).toLongLong(), qPrintable(played.captured(0)));
    QVERIFY2(qAbs(played.captured(5).toDouble() - leftAt(played.captured(9).toLongLong())) < 0.06,
             qPrintable(played.captured(0)));
    QTRY_VERIFY2_WITH_TIMEOUT((screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                               box = drawnBox(screen, played.captured(2), object),
                               shows(screen, played.captured(3).split(';'), idle) && qAbs(box.width() - 0.2) < 0.02 &&
                                   qAbs(box.height() - 0.3) < 0.02 && qAbs(box.top() - 0.6) < 0.02),
                              qPrintable(QStringLiteral("box %1,%2 %3x%4; %5")
                                             .arg(box.left())
                                             .arg(box.top())
                                             .arg(box.width())
                                             .arg(box.height())
                                             .arg(played.captured(0))),
                              10000);
}

// ---- handling a live alarm in the alarm list -------------------------------------------------------

// An operator handles a live alarm in the program: the site records C_1, and C_1 raises the alarm
// "Door input" every 20 s. The toolbar's alarm group opens the alarm list; a double click on the
// first raised alarm opens its detail panel, whose picture is C_1's recording at the alarm (the
// clip's colour on the screen) and whose history is the site's raising it. The operator types a
// note and acknowledges: the history shows the note under the operator's name, the alarm still
// listed; then chooses "In progress" and acknowledges: the alarm is no longer unhandled and leaves
// the list.
void TstLocalSiteE2e::liveAlarmIsHandledWithANoteAndAStatusOverItsCamerasPicture()
{
    const QString storage = m_dir->filePath("storage");
    recordC1(storage);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(serveSiteChanged(QStringLiteral("site-alarms.json"), [](QJsonObject& site) {
        raiseDoorInputOnC1(site, 20, 5);
    }, {"--storage", storage}));
    const QString group = m_dir->filePath("handle-group"), entry = m_dir->filePath("handle-entry"),
                  row = m_dir->filePath("handle-row"), comment = m_dir->filePath("handle-comment"),
                  noted = m_dir->filePath("handle-noted"), box = m_dir->filePath("handle-box"),
                  progress = m_dir->filePath("handle-progress"), chosen = m_dir->filePath("handle-chosen");
    run("admin", kAdminPassword, QString(),
        QStringLiteral("|waitpanel|clickfile:%1|clickfile:%2|dblclickfile:%3|clickfile:%4|type:Checked-by-the-guard"
                       "|clickfile:%5|clickfile:%6|clickfile:%7|clickfile:%8")
            .arg(group, entry, row, comment, noted, box, progress, chosen),
        probe("AlarmHandlingProbe.qml"));
    // with the snapshot plug-in's lines: why it found no picture, if it did not
    const auto probeLines = [this] { return linesOf("E2E qml handle") + '\n' + linesOf("SnapshotSaverPlugin:"); };
    pointsFromLog({{"E2E qml handle group", group},
                   {"E2E qml handle entry", entry},
                   {R"(E2E qml handle listed id=AL_L\d+ row)", row}},
                  "E2E qml handle stuck", "E2E qml handle");
    if (QTest::currentTestFailed())
        return;
    const QString id = QRegularExpression(R"(E2E qml handle listed id=(AL_L\d+))").match(log()).captured(1);
    // the detail panel: the alarm's camera, its picture and the site's record of raising it
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml handle detail") || log().contains("E2E qml handle stuck"),
                              qPrintable(probeLines()), 120000);
    const QRegularExpressionMatch detail =
        QRegularExpression(QStringLiteral(R"(E2E qml handle detail id=%1 status=New history=System\|New\| )"
                                          R"(gallery=snapshot cameras=C_1 centre=(\d+),(\d+) comment at=)")
                               .arg(id))
            .match(log());
    QVERIFY2(detail.hasMatch(), qPrintable(probeLines()));
    expectScreenColour(detail, 1, kCamera1Clip);
    if (QTest::currentTestFailed())
        return;
    pointsFromLog({{"E2E qml handle detail .* comment", comment},
                   {"E2E qml handle noted acknowledge", noted},
                   {R"(E2E qml handle history System\|New\|;admin\|New\|Checked-by-the-guard listed=\d+ box)", box},
                   {"E2E qml handle box entry", progress},
                   {"E2E qml handle chosen In progress acknowledge", chosen}},
                  "E2E qml handle stuck", "E2E qml handle");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("E2E qml handle handled") || log().contains("E2E qml handle stuck"),
                              qPrintable(probeLines()), 60000);
    QVERIFY2(log().contains("E2E qml handle handled gone=" + id), qPrintable(probeLines()));
}

QTEST_MAIN(TstLocalSiteE2e)
#include "tst_local_site_e2e.moc"
