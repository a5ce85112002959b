// kesl_media_server: the loopback media server as a program, for manual runs of Kesl2.
//   kesl_media_server (--fixture streams.json | --site site.json) --clips <folder> [--address 127.0.0.1]
//                     [--port N] [--station S_2] [--tls] [--storage DIR]
// --site serves the cameras of a site description (the stream fixture written from it), each to
// the users who may see it.
// Prints the address and port it listens on (a free one unless --port names it, as a server started
// again on its old port does); with --tls also the certificate it made for this run
// (PEM), for the client to trust. Then one line per live stream it serves ("live C_1 stream 2 for
// admin"). --storage plays the recordings of the site's recorder in that
// storage folder at the playback address instead of the fixture's clips.
#include "LoopbackServer.h"
#include "MediaServer.h"
#include "SiteDescription.h"

#include <QJsonDocument>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption fixtureOpt("fixture", "Stream fixture (JSON).", "file");
    QCommandLineOption siteOpt("site", "Site description (JSON): its cameras.", "file");
    QCommandLineOption clipsOpt("clips", "Folder of the fixture's clips.", "folder");
    QCommandLineOption addressOpt("address", "Loopback address to listen on.", "address", "127.0.0.1");
    QCommandLineOption stationOpt("station", "Answer as this station of the fixture.", "id");
    QCommandLineOption portOpt("port", "Port to listen on (default: a free one).", "port", "0");
    QCommandLineOption tlsOpt("tls", "TLS with a certificate made now for the address.");
    QCommandLineOption storageOpt("storage", "Play back the recordings of this site storage folder.", "folder");
    parser.addOptions({fixtureOpt, siteOpt, clipsOpt, addressOpt, portOpt, stationOpt, tlsOpt, storageOpt});
    parser.process(app);
    bool portOk = false;
    const uint port = parser.value(portOpt).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "bad port: %s\n", qPrintable(parser.value(portOpt)));
        return 1;
    }

    MediaServer server;
    QString error;
    SiteDescription site;
    if (parser.isSet(siteOpt)) {
        StreamFixture fixture;
        error = site.load(parser.value(siteOpt));
        if (error.isEmpty())
            error = fixture.load(QJsonDocument(site.streamFixture()).toJson(QJsonDocument::Compact));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "site: %s\n", qPrintable(error));
            return 1;
        }
        server.setFixture(fixture);
        // The site's users have the cameras the site gives them, and the station user its station's.
        server.setCameraCheck([&site](const QString &user, const QString &camera) {
            return !site.user(user) || site.mayView(user, camera);
        });
    } else if (!server.loadFixture(parser.value(fixtureOpt), &error)) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
        return 1;
    }
    server.setClipFolder(parser.value(clipsOpt));
    server.setStation(parser.value(stationOpt));
    server.setStorage(parser.value(storageOpt));
    if (parser.isSet(tlsOpt)) {
        // The certificate and key are read into memory: their folder goes at once, not at the end
        // (a server killed by its tests or scripts/run would leave it in the temporary folder).
        QTemporaryDir certDir;
        QSslCertificate cert;
        QSslKey key;
        if (!certDir.isValid() ||
            !LoopbackServer::MakeCertificate(certDir.path(), cert, key, &error, {parser.value(addressOpt)})) {
            std::fprintf(stderr, "certificate: %s\n", qPrintable(error));
            return 1;
        }
        server.setTls(cert, key);
        std::printf("%s", cert.toPem().constData());
    }
    // One line per live stream served: which of a camera's streams a client plays.
    QObject::connect(&server, &MediaServer::liveStreamOpened, [](const QString &user, const QString &camera, int streamIndex) {
        std::printf("live %s stream %d for %s\n", qPrintable(camera), streamIndex, qPrintable(user));
        std::fflush(stdout);
    });
    if (!server.listenOn(parser.value(addressOpt), &error, quint16(port))) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("listening on %s:%u\n", qPrintable(parser.value(addressOpt)), unsigned(server.serverPort()));
    std::fflush(stdout);
    return app.exec();
}
