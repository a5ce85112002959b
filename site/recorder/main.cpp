// kesl_site_recorder: the local site's recorder, started beside its media server.
//   kesl_site_recorder (--site site.json | --fixture streams.json) --media-port N [--address 127.0.0.1]
//                      [--storage DIR] [--storage-limit SIZE] [--history MINUTES --clips DIR]
//                      [--user U --password P]
// Records every camera's main live stream into the storage folder (default: the user's cache
// folder, kesl-site/recordings) until SIGTERM or SIGINT, which close the open intervals. At start
// the engine's recovery closes what a recorder killed before left open. --storage-limit caps the
// folder (megabytes, or a number with K, M or G): the engine's recycling takes the oldest days
// once it runs full. --history lays down older recordings from the cameras' clips over that many
// minutes before now, for each camera the folder has nothing of yet. The cameras raise the events
// of their schedules ("events" of a camera's media, SiteEvents.h) into the engine's event input
// while they record, and the older recordings get theirs. The account
// is the site's first user unless --user names one. Prints "recording <n> cameras into <folder>"
// once the locations are open; exits 1 with one line on standard error when the folder cannot be
// written or the engine does not open.
#include "SiteDescription.h"
#include "SiteRecorder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    (void)!write(g_signalPipe[1], &c, 1);
}

int fail(const QString &why)
{
    std::fprintf(stderr, "kesl_site_recorder: %s\n", qPrintable(why));
    return 1;
}

// "<n>" megabytes or "<n>K", "<n>M", "<n>G" (binary units) in bytes; 0 for anything else.
qint64 sizeOf(QString text)
{
    text = text.trimmed().toUpper();
    qint64 unit = qint64(1) << 20;
    if (text.endsWith(QLatin1Char('K')) || text.endsWith(QLatin1Char('M')) || text.endsWith(QLatin1Char('G'))) {
        unit = qint64(1) << (text.endsWith(QLatin1Char('K')) ? 10 : text.endsWith(QLatin1Char('M')) ? 20 : 30);
        text.chop(1);
    }
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // Up to a petabyte.
    return ok && n > 0 && n <= (qint64(1) << 50) / unit ? n * unit : 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption siteOpt("site", "Site description (JSON): its cameras and first user.", "file");
    QCommandLineOption fixtureOpt("fixture", "Stream fixture (JSON) instead of a site description.", "file");
    QCommandLineOption addressOpt("address", "The media server's loopback address.", "address", "127.0.0.1");
    QCommandLineOption portOpt("media-port", "The media server's port.", "port");
    QCommandLineOption storageOpt("storage", "Storage folder of the recordings.", "folder");
    QCommandLineOption userOpt("user", "Account on the media server.", "name");
    QCommandLineOption passwordOpt("password", "Its password.", "password");
    QCommandLineOption limitOpt("storage-limit", "Size the storage folder may take (MB, or with K, M or G).", "size");
    QCommandLineOption historyOpt("history", "Older recordings laid down over this many minutes.", "minutes");
    QCommandLineOption clipsOpt("clips", "Folder of the cameras' clips (for --history).", "folder");
    parser.addOptions({siteOpt, fixtureOpt, addressOpt, portOpt, storageOpt, limitOpt, historyOpt, clipsOpt, userOpt,
                       passwordOpt});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOpt).toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535)
        return fail(QStringLiteral("bad media port: %1").arg(parser.value(portOpt)));
    StreamFixture fixture;
    QString error;
    QByteArray document;
    if (parser.isSet(siteOpt)) {
        SiteDescription site;
        error = site.load(parser.value(siteOpt));
        if (error.isEmpty())
            document = QJsonDocument(site.streamFixture()).toJson(QJsonDocument::Compact);
    } else {
        QFile f(parser.value(fixtureOpt));
        if (f.open(QIODevice::ReadOnly))
            document = f.readAll();
        else
            error = QStringLiteral("cannot open %1").arg(f.fileName());
    }
    if (error.isEmpty())
        error = fixture.load(document);
    if (!error.isEmpty())
        return fail(QStringLiteral("cameras: %1").arg(error));
    QHash<QString, QVector<SiteEventSchedule>> events;
    const QJsonObject cameras = QJsonDocument::fromJson(document).object().value(QStringLiteral("cameras")).toObject();
    for (auto it = cameras.begin(); it != cameras.end(); ++it) {
        QVector<SiteEventSchedule> schedule;
        error = SiteEvents::parseSchedule(it.value().toObject().value(QStringLiteral("events")), &schedule);
        if (!error.isEmpty())
            return fail(QStringLiteral("camera %1: %2").arg(it.key(), error));
        if (!schedule.isEmpty())
            events.insert(it.key(), schedule);
    }

    SiteRecorder::Options options;
    options.address = parser.value(addressOpt);
    options.port = quint16(port);
    options.storage = parser.isSet(storageOpt)
                          ? parser.value(storageOpt)
                          : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                                QStringLiteral("/kesl-site/recordings");
    options.storage = QDir::cleanPath(QDir().absoluteFilePath(options.storage));
    if (parser.isSet(limitOpt)) {
        options.storageLimit = sizeOf(parser.value(limitOpt));
        if (options.storageLimit <= 0)
            return fail(QStringLiteral("bad storage limit: %1").arg(parser.value(limitOpt)));
    }
    if (parser.isSet(historyOpt)) {
        bool ok = false;
        options.historyMinutes = parser.value(historyOpt).toInt(&ok);
        // Up to ten years.
        if (!ok || options.historyMinutes < 0 || options.historyMinutes > 10 * 366 * 1440)
            return fail(QStringLiteral("bad history minutes: %1").arg(parser.value(historyOpt)));
        if (options.historyMinutes > 0 && !parser.isSet(clipsOpt))
            return fail(QStringLiteral("--history needs --clips"));
        options.clips = parser.value(clipsOpt);
    }
    options.events = events;
    options.user = parser.value(userOpt);
    options.password = parser.value(passwordOpt);
    if (options.user.isEmpty() && !fixture.servers.isEmpty() && !fixture.servers.first().users.isEmpty()) {
        options.user = fixture.servers.first().users.first().name;
        options.password = fixture.servers.first().users.first().password;
    }

    if (pipe(g_signalPipe) != 0)
        return fail(QStringLiteral("no signal pipe"));
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);

    SiteRecorder recorder;
    if (!recorder.open(options, fixture, &error))
        return fail(error);
    recorder.start();
    std::printf("recording %d cameras into %s\n", recorder.cameras(), qPrintable(options.storage));
    std::fflush(stdout);
    const int status = app.exec();
    recorder.close();
    return status;
}
