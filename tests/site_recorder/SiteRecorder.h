#pragma once
// The local site's recorder: takes every camera's live stream from the site's media server (the
// address a tile plays) and records it with the storage engine into one location per camera,
// on one storage folder laid out as SiteStorage describes.
//
// Each camera has its own connection on the one event loop, so a camera that stalls holds up no
// other. A stream that ends, fails or sends nothing for a while closes the camera's interval; the
// recorder asks again five times a second and a stream that comes back starts a new interval.
#include "StreamFixture.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class CameraFeed;
class SiteStorage;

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

    Options m_options;
    std::unique_ptr<SiteStorage> m_storage;
    std::vector<std::unique_ptr<CameraFeed>> m_feeds;
    QTimer m_watch;
};
