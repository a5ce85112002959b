// The local site with its small description (tests/site/site.json) against a large variant (2,000
// stations, 10,000 cameras, made by gen_site.py), in the same run:
//
//  1. The topology reply, timed apart: the server making it (SiteServer), the host reading the reply
//     frame (the messenger's parser) and the topology stand-in converting it into its models
//     (CommandProcessor of the real plug-in object), beside the peer: a plain QJsonDocument parse
//     of the same reply (the reply object and the JSON payload inside it). The link's envelope
//     (made and read once) is shown apart. Goal: host parse + conversion within 3x the peer.
//  2. Sign-in to main panel with the real program under the display: the time from the Return key
//     in the sign-in form to the main panel shown (the remote-control test plug-in's state lines),
//     best of three runs each. Goal: the large site within 5 s. Skipped without a display.
#include "FrameworkMessageParser.h"
#include "LocalSite.h"
#include "SitePlugins.h"
#include "SiteProtocol.h"
#include "SiteServer.h"
#include "TessalineWire.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <csignal>

namespace {

struct Reply
{
    double serverMs = 0, wireMs = 0, hostParseMs = 0, conversionMs = 0, peerMs = 0;
    int bytes = 0;
};

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Best of `rounds` of each step, the steps taking turns.
Reply topologyReply(const QString &siteFile, int rounds)
{
    SiteDescription site;
    const QString error = site.load(siteFile);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
    LoopbackServer loopback;
    SiteServer server(site, &loopback);
    Reply best{1e9, 1e9, 1e9, 1e9, 1e9, 0};
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        QVariant payload;
        server.answer({1, QStringLiteral("admin"), QStringLiteral("P"), SiteProtocol::Topology, QVariant()}, &payload);
        QString body;
        FrameworkMessageParser::ComposeDoRequestResponse(QStringLiteral("P"), SiteProtocol::Topology,
                                                         QStringLiteral("0"), QString(), payload, body);
        best.serverMs = std::min(best.serverMs, ms(t));
        best.bytes = body.toUtf8().size();

        // The link's envelope around the reply: made by the server, read by the client.
        t.restart();
        const QString frame = TessalineWire::ComposeReply(1, true, true, body);
        TessalineWire::Envelope envelope;
        if (!TessalineWire::ParseEnvelope(frame, envelope)) {
            std::fprintf(stderr, "frame not read\n");
            std::exit(1);
        }
        best.wireMs = std::min(best.wireMs, ms(t));

        t.restart();
        FrameworkMessageParserCommon::MessengerRespData resp;
        if (!FrameworkMessageParser::ParseDoRequestRequestResponse(body, resp)) {
            std::fprintf(stderr, "reply not read\n");
            std::exit(1);
        }
        best.hostParseMs = std::min(best.hostParseMs, ms(t));

        SiteTopologyMgtPlugin plugin;
        t.restart();
        plugin.CommandProcessor(SiteProtocol::Topology, resp.requestResInfo, nullptr, QStringLiteral("0"), QString(),
                                true, QString());
        best.conversionMs = std::min(best.conversionMs, ms(t));
        if (!plugin.retrieved() || resp.requestResInfo.toMap().value("cameras").toList().isEmpty()) {
            std::fprintf(stderr, "topology not converted\n");
            std::exit(1);
        }

        // The peer reads the same reply as plain JSON: the reply object, then its payload (a JSON
        // text inside it), into objects.
        const QByteArray utf8 = body.toUtf8();
        t.restart();
        const QJsonDocument outer = QJsonDocument::fromJson(utf8);
        const QJsonDocument inner =
            QJsonDocument::fromJson(outer.object().value(QLatin1String("RequestResInfo")).toString().toUtf8());
        best.peerMs = std::min(best.peerMs, ms(t));
        if (!inner.isObject())
            std::exit(1);
    }
    return best;
}

// Milliseconds from the Return key to the main panel, best of `rounds` runs; -1 when it never showed.
double signInToPanel(const QString &siteFile, int rounds)
{
    double best = -1;
    for (int r = 0; r < rounds; ++r) {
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
        if (taken < 0) {
            std::fprintf(stderr, "main panel never shown:\n%s\n",
                         qPrintable(ProgramSandbox::records(capture).filter("E2E").join('\n')));
            return -1;
        }
        best = best < 0 ? taken : std::min(best, taken);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the first part needs no window
    QGuiApplication app(argc, argv);
    const QString small = QStringLiteral(KESL_SITE_FILE), large = QStringLiteral(KESL_SITE_LARGE);

    std::printf("topology reply (best of 5; ms)      server  link frame  host parse  conversion  QJsonDocument  ratio\n");
    Reply replies[2];
    for (int i = 0; i < 2; ++i) {
        const Reply r = replies[i] = topologyReply(i ? large : small, 5);
        std::printf("%-6s site, %8d bytes      %7.2f  %10.2f  %10.2f  %10.2f  %13.2f  %5.2fx\n", i ? "large" : "small",
                    r.bytes, r.serverMs, r.wireMs, r.hostParseMs, r.conversionMs, r.peerMs,
                    (r.hostParseMs + r.conversionMs) / r.peerMs);
    }
    const Reply &big = replies[1];
    const double share = (big.hostParseMs + big.conversionMs) / big.peerMs;
    std::printf("goal: host parse + conversion of the large reply within 3x QJsonDocument: %.2fx (%s)\n", share,
                share <= 3 ? "met" : "NOT met");

    if (!display) {
        std::printf("sign-in to main panel: skipped (no display; run under xvfb-run)\n");
        return 0;
    }
    const double s = signInToPanel(small, 3), l = signInToPanel(large, 3);
    if (s < 0 || l < 0)
        return 1;
    std::printf("sign-in to main panel (best of 3)    small %.0f ms, large %.0f ms, large/small %.2fx\n", s, l, l / s);
    std::printf("goal: large site's main panel within 5000 ms of the sign-in: %s\n", l <= 5000 ? "met" : "NOT met");
    return 0;
}
