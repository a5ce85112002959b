// The online map's track appends: updatePathPosition through the web channel on a track of 86,400
// points (the most a track keeps, so each append also drops the oldest point), 10,000 appends per
// round, beside the same appends made on a bare page of the same maps script holding one polyline,
// each point one emission of a signal of an object published on a web channel (the documented way
// of pushing data into a page; the page's handler drops the oldest point and pushes the new one);
// and the channel's appends on a track of 1,000 points, to show that the cost does not grow
// with the track. Goals: within 2x of the bare polyline, and at 86,400 points within 1.5x of 1,000.
// The page runs over the stand-in maps script served from 127.0.0.1; the tracks are hidden so that
// the stand-in's drawing does not count.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchPairs.h"
#include "CameraServer.h"
#include "KeslQmlResources.h"
#include "MapsStubFolder.h"
#include "BenchPaths.h"

namespace {

constexpr int kFull = 86400;
constexpr int kSmall = 1000;
constexpr int kAppends = 10000;

// The peer's page: one map of the stand-in maps script; each `append` of the published object "peer"
// drops the oldest point of the polyline `bare` (made by the benchmark) once it holds 86,400 and
// pushes the new one.
const char kBarePage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<style>html, body, #map { margin: 0; width: 100%; height: 100%; }</style>
<script src="qwebchannel.js"></script>
<script>
var mainMap = null, bare = null;
function initialMap() {
    mainMap = new google.maps.Map(document.getElementById("map"), { center: new google.maps.LatLng(0, 0), zoom: 3 });
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var peer = channel.objects.peer;
        peer.append.connect(function (lat, lng) {
            var path = bare.getPath();
            if (path.getLength() >= 86400)
                path.removeAt(0);
            path.push(new google.maps.LatLng(lat, lng));
        });
        peer.pageReady();
    });
}
</script>
<script async src="maps.js?callback=initialMap&key=bench"></script>
</head><body><div id="map"></div></body></html>
)";

// Catches the page document's finished(ms).
class Step : public QObject
{
    Q_OBJECT
public:
    explicit Step(QObject* page) : m_page(page)
    {
        connect(page, SIGNAL(finished(qreal)), this, SLOT(done(qreal)));
    }
    // Runs `step(argument)` of the page and waits for its end; its milliseconds.
    double run(const char* step, int argument)
    {
        m_ms = -1;
        QTimer::singleShot(120000, &m_loop, &QEventLoop::quit);
        QMetaObject::invokeMethod(m_page, step, Q_ARG(QVariant, argument));
        m_loop.exec();
        if (m_ms < 0)
            benchpairs::Fail(std::string(step) + ": the page did not finish");
        return m_ms;
    }

private slots:
    void done(qreal ms)
    {
        m_ms = ms;
        m_loop.quit();
    }

private:
    QObject* m_page;
    QEventLoop m_loop;
    double m_ms = -1;
};

} // namespace

int main(int argc, char** argv)
{
    MapsStubFolder::initialiseWebEngine();
    QApplication app(argc, argv);
    keslInitQmlResources();

    QTemporaryDir folder;
    if (!folder.isValid() || !MapsStubFolder::fill(folder.path(), QString::fromUtf8(KESL_MAPS_STUB_DIR)))
        benchpairs::Fail("cannot prepare the maps folder");
    // The peer's page: the same maps script, one map, the points taken from the web channel.
    QFile channelScript(QStringLiteral(":/Kesl2/Common/GoogleMap/qwebchannel.js.res"));
    if (!channelScript.open(QIODevice::ReadOnly) || !QFile::copy(channelScript.fileName(), folder.filePath(QStringLiteral("qwebchannel.js"))))
        benchpairs::Fail("no web channel script in the resources");
    {
        QFile page(folder.filePath(QStringLiteral("bare.html")));
        if (!page.open(QIODevice::WriteOnly) || page.write(kBarePage) <= 0)
            benchpairs::Fail("cannot write the peer's page");
    }
    CameraServer server;
    server.setFolder(QStringLiteral("/maps/"), folder.path());
    if (!server.listen())
        benchpairs::Fail("the maps server cannot listen");

    QQmlEngine engine;
    engine.addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
    keslInstallQmlUrlFixup(&engine);
    engine.rootContext()->setContextProperty(QStringLiteral("benchBarePage"),
                                             QStringLiteral("http://127.0.0.1:%1/maps/bare.html").arg(server.port()));
    engine.rootContext()->setContextProperty(QStringLiteral("benchScriptAddress"),
                                             QStringLiteral("http://127.0.0.1:%1/maps/maps.js").arg(server.port()));
    QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_QML)));
    QObject* page = component.create();
    if (!page)
        benchpairs::Fail(component.errorString().toStdString());
    {
        QEventLoop loop;
        QObject::connect(page, SIGNAL(ready()), &loop, SLOT(quit()));
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    Step step(page);
    benchpairs::PrintLoad();

    // Per append, in microseconds.
    const auto perAppend = [](double ms) { return ms * 1000.0 / kAppends; };
    std::vector<double> channel, bare, small;
    step.run("prepare", kFull);
    benchpairs::Interleave(benchpairs::Rounds(),
                           {[&] { return perAppend(step.run("channelAppends", kAppends)); },
                            [&] { return perAppend(step.run("bareAppends", kAppends)); },
                            [&] {
                                step.run("prepareSmall", kSmall);
                                return perAppend(step.run("smallAppends", kAppends));
                            }},
                           {&channel, &bare, &small});
    const double vsBare = benchpairs::PrintPair("append at 86,400", "us", "channel", channel, "bare page, channel signal", bare,
                                                "goal <= 2");
    const double vsSmall = benchpairs::PrintPair("append 86,400 vs 1,000", "us", "86,400", channel, "1,000", small,
                                                 "goal <= 1.5");
    std::printf("goals: %s, %s\n", vsBare <= 2 ? "channel within 2x of bare: met" : "channel within 2x of bare: MISSED",
                vsSmall <= 1.5 ? "86,400 within 1.5x of 1,000: met" : "86,400 within 1.5x of 1,000: MISSED");
    delete page;
    return 0;
}

#include "bench_qml_onlinemap.moc"
