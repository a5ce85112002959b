// The local site with its small description (site/descriptions/site.json) against a large variant (2,000
// stations, 10,000 cameras, made by gen_site.py), in the same run:
//
//  1. The topology reply, timed apart: the server making it (SiteServer: the answer, kept per user
//     after the first, and the reply body), the link's envelope (made and read once), the host
//     reading the reply body (the messenger's parser) and the topology stand-in making its models
//     of it (CommandProcessor of the real plug-in object), beside the peer: a plain QJsonDocument
//     parse of the same reply (the reply object and the JSON payload inside it). Goal: host parse +
//     conversion within 3x the peer. A second row reads, as plain JSON, the nine model descriptions
//     the reply stands for (each camera five times, what the reply was before it named each camera
//     once): the cost of only reading what the conversion makes.
//  2. Sign-in to main panel with the real program under the display: the time from the Return key
//     in the sign-in form to the main panel shown (the remote-control test plug-in's state lines,
//     every 200 ms), small and large site in turn. Goal: the large site within 5 s. Skipped without
//     a display.
//
// Each figure is the median of the rounds with their minimum and maximum (BenchPairs.h).
#include "BenchPairs.h"
#include "FrameworkMessageParser.h"
#include "LocalSite.h"
#include "SitePlugins.h"
#include "SiteProtocol.h"
#include "SiteServer.h"
#include "TessalineWire.h"
#include "BenchPaths.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QThread>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <csignal>

namespace {

struct Reply
{
    std::vector<double> server, wire, hostParse, conversion, share, peer, modelsPeer;
    int bytes = 0, modelsBytes = 0;
};

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// The reply object read as plain JSON, then its payload (a JSON text inside it), into objects.
double plainParse(const QString &body)
{
    const QByteArray utf8 = body.toUtf8();
    QElapsedTimer t;
    t.start();
    const QJsonDocument outer = QJsonDocument::fromJson(utf8);
    const QJsonDocument inner =
        QJsonDocument::fromJson(outer.object().value(QLatin1String("RequestResInfo")).toString().toUtf8());
    const double taken = ms(t);
    if (!inner.isObject())
        benchpairs::Fail("the reply's payload is not a JSON object");
    return taken;
}

QString replyBody(const QVariant &payload)
{
    QString body;
    if (!FrameworkMessageParser::ComposeDoRequestResponse(QStringLiteral("P"), SiteProtocol::Topology,
                                                          QStringLiteral("0"), QString(), payload, body))
        benchpairs::Fail("reply not composed");
    return body;
}

Reply topologyReply(const QString &siteFile, int rounds)
{
    SiteDescription site;
    const QString error = site.load(siteFile);
    if (!error.isEmpty())
        benchpairs::Fail(error.toStdString());
    Reply out;
    // What the reply stands for: the nine model descriptions, every camera in each.
    const QJsonObject described = site.models(QStringLiteral("admin"));
    const QString models = replyBody(described.toVariantMap());
    out.modelsBytes = models.toUtf8().size();
    const int expected = described.value(QLatin1String("models")).toObject()
                             .value(QLatin1String("camera")).toObject()
                             .value(QLatin1String("items")).toArray().size();
    for (int r = 0; r < rounds; ++r) {
        // A server of its own each round: its first answer is made, not one kept from before.
        LoopbackServer loopback;
        SiteServer server(site, &loopback);
        QElapsedTimer t;
        t.start();
        QVariant payload;
        server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), SiteProtocol::Topology, QVariant()}, &payload);
        const QString body = replyBody(payload);
        out.server.push_back(ms(t));
        out.bytes = body.toUtf8().size();

        t.restart();
        const QString frame = TessalineWire::ComposeReply(1, true, true, body);
        TessalineWire::Envelope envelope;
        if (!TessalineWire::ParseEnvelope(frame, envelope))
            benchpairs::Fail("frame not read");
        out.wire.push_back(ms(t));

        t.restart();
        FrameworkMessageParserCommon::MessengerRespData resp;
        if (!FrameworkMessageParser::ParseDoRequestRequestResponse(body, resp))
            benchpairs::Fail("reply not read");
        out.hostParse.push_back(ms(t));

        auto plugin = std::make_unique<SiteTopologyMgtPlugin>();
        t.restart();
        plugin->CommandProcessor(SiteProtocol::Topology, resp.requestResInfo, nullptr, QStringLiteral("0"), QString(),
                                true, QString());
        out.conversion.push_back(ms(t));
        auto *cameras = qobject_cast<QAbstractItemModel *>(plugin->getCameraModel());
        if (!plugin->retrieved() || !cameras || cameras->rowCount() != expected)
            benchpairs::Fail("topology not converted");
        out.share.push_back(out.hostParse.back() + out.conversion.back());

        out.peer.push_back(plainParse(body));
        out.modelsPeer.push_back(plainParse(models));
        // A model hands the items it lets go to the event loop for deletion. The program's loop
        // deletes them; here none runs, so each round's rows would pile up on the heap under the
        // next round's work (every round slower than the one before, on both sides).
        plugin.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return out;
}

// Milliseconds from the Return key to the main panel of one run; -1 when it never showed.
double signInToPanel(const QString &siteFile)
{
    QTemporaryDir dir;
    const QString capture = dir.filePath("capture.log");
    const QString program = LocalSite::stageProgram(dir, KESL2_PATH, CAPTURE_LOGGER_PATH, REMOTE_CONTROL_PLUGIN);
    LocalSite::ServerProcess media, management;
    if (program.isEmpty() ||
        !media.start(KESL_MEDIA_SERVER, {"--site", siteFile, "--clips", dir.filePath("clips"), "--address", "127.0.0.1"}) ||
        !management.start(KESL_LOOPBACK_SERVER, {"--site", siteFile, "--port", "0", "--media-port",
                                                 QString::number(media.port())})) {
        std::fprintf(stderr, "local site not started\n");
        return -1;
    }
    QProcess kesl;
    kesl.setProcessEnvironment(LocalSite::environment(dir, capture, management.port(), "admin", "Adm1n-pass", QString()));
    kesl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kesl.start(program, LocalSite::arguments(program));
    kesl.waitForStarted(10000);
    QElapsedTimer waited;
    waited.start();
    const QRegularExpression shown(R"(E2E state page=0 panel=1 .* ms=(\d+))");
    double taken = -1;
    while (waited.elapsed() < 120000 && kesl.state() == QProcess::Running) {
        const QRegularExpressionMatch m = shown.match(ProgramSandbox::captured(capture));
        if (m.hasMatch()) {
            taken = m.captured(1).toDouble();
            break;
        }
        QThread::msleep(100);
    }
    ::kill(kesl.processId(), SIGTERM);
    if (!kesl.waitForFinished(30000))
        kesl.kill();
    if (taken < 0)
        std::fprintf(stderr, "main panel never shown:\n%s\n",
                     qPrintable(ProgramSandbox::records(capture).filter("E2E").join('\n')));
    return taken;
}

} // namespace

int main(int argc, char **argv)
{
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the first part needs no window
    QGuiApplication app(argc, argv);
    const QString small = QString::fromUtf8(KESL_SITE_FILE), large = QString::fromUtf8(KESL_SITE_LARGE);
    benchpairs::PrintLoad();

    std::printf("topology reply (ms)\n");
    for (int i = 0; i < 2; ++i) {
        const Reply r = topologyReply(i ? large : small, benchpairs::Rounds());
        const std::string site = i ? "large site" : "small site";
        std::printf("%s: reply %d bytes; the nine models it stands for, as JSON, %d bytes\n", site.c_str(), r.bytes,
                    r.modelsBytes);
        benchpairs::PrintOne(site + " server", "ms", "answer and body", r.server);
        benchpairs::PrintOne(site + " link frame", "ms", "made and read", r.wire);
        benchpairs::PrintOne(site + " host parse", "ms", "messenger", r.hostParse);
        benchpairs::PrintOne(site + " conversion", "ms", "nine models", r.conversion);
        const double share = benchpairs::PrintPair(site + " share", "ms", "parse + conversion", r.share,
                                                   "QJsonDocument of the reply", r.peer);
        benchpairs::PrintPair(site + " share", "ms", "parse + conversion", r.share,
                              "QJsonDocument of the nine models", r.modelsPeer);
        if (i)
            std::printf("goal: host parse + conversion of the large reply within 3x QJsonDocument of it: %.2fx (%s)\n",
                        share, share <= 3 ? "met" : "NOT met");
    }

    if (!display) {
        std::printf("sign-in to main panel: skipped (no display; run under xvfb-run)\n");
        return 0;
    }
    std::vector<double> s, l;
    benchpairs::Interleave(benchpairs::Rounds(), {[&] { return signInToPanel(small); }, [&] { return signInToPanel(large); }},
                           {&s, &l}, "sign-in to main panel");
    benchpairs::PrintPair("sign-in to main panel", "ms", "large site", l, "small site", s);
    const double median = benchpairs::Summarize(l).median;
    std::printf("goal: large site's main panel within 5000 ms of the sign-in (median): %.0f ms (%s)\n", median,
                median <= 5000 ? "met" : "NOT met");
    return 0;
}
