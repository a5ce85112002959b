// kesl_loopback_server: the test server as a program, for end-to-end runs and benchmarks.
//   kesl_loopback_server [--port N] [--secure] [--user U] [--password P] [--status N]
//                        [--site FILE [--media-port N] [--media-tls-port N] [--storage DIR]]
//                        [--unanswered REQUEST]...
// Accepts the given credentials (admin / secret by default), answers every request with its own
// payload and return code "0", and echoes the SID of subscriptions. Prints the port it listens on.
// With --site it is the management server of that site: the site's users sign in and the stand-in
// plug-ins' requests are answered from the description (the media ports are those of the site's
// media server on 127.0.0.1; the recorded intervals those of the site's recorder in --storage); a
// site file that does not load ends it with status 1 and one line. Each PTZ command the site
// accepts is printed ("ptz C_4 stream 1 moveToPreset(PS_2) by admin"), and each output a client sets
// ("output C_1_DO_1 low by admin") and each stop or mute of alarms' sound ("alarm sound mute [AL_L1] by
// admin").
// Each --unanswered request (a request's name, or its plug-in and name joined by a dot) is taken and
// never answered, as by a server that went silent on it: what a client does when its answer does not
// come can be tried against the site.
#include "LoopbackServer.h"
#include "SiteServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOpt("port", "Port on 127.0.0.1 (0: any free one).", "port", "0");
    QCommandLineOption secureOpt("secure", "wss with a self-signed certificate made now.");
    QCommandLineOption userOpt("user", "User name to accept.", "user", "admin");
    QCommandLineOption passwordOpt("password", "Password to accept.", "password", "secret");
    QCommandLineOption statusOpt("status", "Connection status sent on sign-in.", "status", "0");
    QCommandLineOption siteOpt("site", "Serve this site description (JSON).", "file");
    QCommandLineOption mediaPortOpt("media-port", "HTTP port of the site's media server on 127.0.0.1.", "port");
    QCommandLineOption mediaTlsPortOpt("media-tls-port", "HTTPS port of the site's media server.", "port");
    QCommandLineOption storageOpt("storage", "The site recorder's storage folder.", "folder");
    QCommandLineOption unansweredOpt("unanswered", "Never answer this request (repeatable).", "request");
    parser.addOptions({portOpt, secureOpt, userOpt, passwordOpt, statusOpt, siteOpt, mediaPortOpt, mediaTlsPortOpt,
                       storageOpt, unansweredOpt});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOpt).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "invalid port\n");
        return 1;
    }
    SiteDescription site;
    if (parser.isSet(siteOpt)) {
        const QString error = site.load(parser.value(siteOpt));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "site: %s\n", qPrintable(error));
            return 1;
        }
    }
    LoopbackServer server;
    server.setCredentials(parser.value(userOpt), parser.value(passwordOpt));
    server.setSignIn(LoopbackServer::SignIn::Check, parser.value(statusOpt).toInt());
    LoopbackServer::ReplyScript echo;
    echo.echoPayload = true;
    server.setDefaultReply(echo);
    server.setUnanswered(parser.values(unansweredOpt));
    std::unique_ptr<SiteServer> siteServer;
    if (parser.isSet(siteOpt)) {
        siteServer.reset(new SiteServer(site, &server));
        SiteServer::Media media;
        for (const auto &[opt, port] : {std::make_pair(&mediaPortOpt, &media.httpPort),
                                        std::make_pair(&mediaTlsPortOpt, &media.httpsPort)}) {
            if (!parser.isSet(*opt))
                continue;
            bool ok = false;
            *port = parser.value(*opt).toInt(&ok);
            if (!ok || *port < 1 || *port > 65535) {
                std::fprintf(stderr, "invalid media port\n");
                return 1;
            }
        }
        if (media.httpPort || media.httpsPort)
            siteServer->setMedia(media);
        if (parser.isSet(storageOpt))
            siteServer->setStorage(parser.value(storageOpt));
        // One line per PTZ command the site accepted, for the runs that watch the server's output.
        QObject::connect(siteServer.get(), &SiteServer::ptzCommanded, [](const QString &nodeId, const QVariantMap &c) {
            // A drawn area's numbers by name ("radius=30"), a pair as "240 180".
            auto text = [](const QVariant &v) {
                if (v.userType() != QMetaType::QVariantMap)
                    return v.toString();
                QStringList named;
                const QVariantMap m = v.toMap();
                for (auto it = m.cbegin(); it != m.cend(); ++it)
                    named << it.key() + QLatin1Char('=')
                                 + (it.value().userType() == QMetaType::QVariantList
                                        ? it.value().toStringList().join(QLatin1Char(' '))
                                        : it.value().toString());
                return named.join(QLatin1Char(';'));
            };
            QStringList args;
            for (const QVariant &a : c.value(QStringLiteral("args")).toList())
                args << text(a);
            std::printf("ptz %s stream %d %s(%s) by %s\n", qPrintable(nodeId), c.value(QStringLiteral("stream")).toInt(),
                        qPrintable(c.value(QStringLiteral("command")).toString()), qPrintable(args.join(QLatin1Char(','))),
                        qPrintable(c.value(QStringLiteral("user")).toString()));
            std::fflush(stdout);
        });
        // One line per operation a client recorded in the site's log.
        QObject::connect(siteServer.get(), &SiteServer::operationLogged, [](const QString &user, const QString &description) {
            std::printf("operation %s by %s\n", qPrintable(description), qPrintable(user));
            std::fflush(stdout);
        });
        // One line per stop or mute of alarms' sound a client asked.
        QObject::connect(siteServer.get(), &SiteServer::alarmsSilenced,
                         [](const QString &user, const QString &op, const QStringList &alarmIds) {
                             std::printf("alarm sound %s [%s] by %s\n", qPrintable(op), qPrintable(alarmIds.join(',')),
                                         qPrintable(user));
                             std::fflush(stdout);
                         });
        // One line per custom layout change the site kept.
        QObject::connect(siteServer.get(), &SiteServer::layoutChanged,
                         [](const QString &user, const QString &op, const QString &id, const QString &name, int cells) {
                             std::printf("layout %s %s [%s] cells=%d by %s\n", qPrintable(op), qPrintable(id),
                                         qPrintable(name), cells, qPrintable(user));
                             std::fflush(stdout);
                         });
        // One line per digital output a client set.
        QObject::connect(siteServer.get(), &SiteServer::outputSet, [](const QString &user, const QString &output, bool rising) {
            std::printf("output %s %s by %s\n", qPrintable(output), rising ? "high" : "low", qPrintable(user));
            std::fflush(stdout);
        });
    }
    if (!server.listen(parser.isSet(secureOpt), quint16(port))) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(server.lastError()));
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u%s\n", unsigned(server.port()), qPrintable(LoopbackServer::Path));
    std::fflush(stdout);
    return app.exec();
}
