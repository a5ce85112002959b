#pragma once
// The local site's recorder: takes every camera's live stream from the site's media server (the
// address a tile plays) and records it with the storage engine into one location per camera,
// on one storage folder laid out as SiteStorage describes.
//
// With a storage limit the folder counts as a volume of that size to the engine, whose recycling
// then takes the oldest days (never today's) once the folder runs full. History lays down older
// recordings from the cameras' clips at the first start of a camera.
//
// Each camera has its own connection on the one event loop, so a camera that stalls holds up no
// other. A stream that ends, fails or sends nothing for a while closes the camera's interval; the
// recorder asks again five times a second and a stream that comes back starts a new interval.
//
// While a camera records, the events of its schedule (SiteEvents.h) go into the engine's event
// input at their times, and the older recordings laid down at start get theirs too: the events
// of a camera are those of its recorded times.
#include "SiteEvents.h"
#include "StreamFixture.h"

#include <QHash>

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class CameraFeed;
class SiteStorage;
struct t_zerc_loc_handle;

class SiteRecorder : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString storage;
        QString address = QStringLiteral("127.0.0.1");
        quint16 port = 0;
        QString user;
        QString password;
        int stallMs = 2000; // no part for this long: the stream is taken as stopped
        int retryMs = 200;
        // Bytes the storage folder may hold (0: the volume's own space).
        qint64 storageLimit = 0;
        // Older recordings laid down at start over this many minutes before now, for each camera
        // the storage has no recordings of; the clips are read from `clips`.
        int historyMinutes = 0;
        QString clips;
        // Each camera's event schedule, by node id (none: the camera raises no events).
        QHash<QString, QVector<SiteEventSchedule>> events;
    };

    explicit SiteRecorder(QObject *parent = nullptr);
    ~SiteRecorder() override;

    // The storage folder made ready and one location opened per camera that has a stream; false
    // with *error (one line, naming what failed) otherwise.
    bool open(const Options &options, const StreamFixture &fixture, QString *error);
    // Connects every camera.
    void start();
    // Ends every stream and closes the locations (their open intervals end).
    void close();
    int cameras() const { return int(m_feeds.size()); }

private:
    void watch();
    // One clip-long recording at a time, spread evenly over the history span, each its own interval.
    bool layDownHistory(const QString &node, const FixtureStream &stream, t_zerc_loc_handle *location,
                        QString *error);

    Options m_options;
    std::unique_ptr<SiteStorage> m_storage;
    std::vector<std::unique_ptr<CameraFeed>> m_feeds;
    QTimer m_watch;
};
