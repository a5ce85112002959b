#pragma once
// The local site's media network without servers: the video items' source (MediaSource) played
// from a stream description (StreamFixture) and the clips made from it. The standalone player
// plays the site's local-database mounts from it, and the QML test harness puts it in place for
// every suite (QML: its MediaFixture singleton), with the controls a test needs: the media clock,
// faults of the network, pushed stream data and the log of the items' commands.
//
// It owns the media clock: with manualClock set, time moves only by advance(ms) and every frame
// due in that span is presented inside the call, in time order over all items; otherwise a timer
// moves it with the wall clock. The server clock is the description's epoch plus the media clock,
// so a test knows every time a frame carries. Every command of an item is kept in callLog with the
// item's settable properties at that moment (passwords as "***").
//
// Without a description loaded it serves nothing: the items go to the network, and only the call
// log and the pushed stream data reach them.
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <cmath>

#include "MediaSource.h"
#include "StreamFixture.h"

class ViewCell;

class ScriptedMedia : public QObject, public MediaSource
{
    Q_OBJECT
    Q_PROPERTY(QString backend READ backend NOTIFY backendChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY backendChanged)
    Q_PROPERTY(bool manualClock READ manualClock WRITE setManualClock NOTIFY manualClockChanged)
    Q_PROPERTY(QString clipFolder READ clipFolder WRITE setClipFolder NOTIFY backendChanged)
    Q_PROPERTY(double serverTime READ serverTime)
    Q_PROPERTY(QVariantList callLog READ callLog NOTIFY callLogChanged)

public:
    // One per process; it loads the description KESL_MEDIA_FIXTURE names, if any.
    static ScriptedMedia *instance();

    // "fixture" once a description is loaded; else "network": the items ask real media servers.
    QString backend() const { return m_loaded ? QStringLiteral("fixture") : QStringLiteral("network"); }
    QString lastError() const { return m_lastError; }
    bool manualClock() const { return m_manual; }
    void setManualClock(bool on);
    QString clipFolder() const { return m_clipFolder; }
    void setClipFolder(const QString &folder);
    QVariantList callLog() const;

    // False with lastError set (and the description unchanged) for bad JSON or a missing key.
    Q_INVOKABLE bool loadFixture(const QString &file);
    Q_INVOKABLE void advance(double ms);
    Q_INVOKABLE void dropLink(const QString &cameraId);
    Q_INVOKABLE void setServerDown(bool down);
    Q_INVOKABLE void connectDelay(int ms) { m_connectDelay = qMax(0, ms); }
    Q_INVOKABLE void stallAfterConnecting(const QString &cameraId) { m_stalled.insert(cameraId); }
    Q_INVOKABLE void pushMetadata(const QString &cameraId, const QVariantList &list);
    // Sets any of metadata, metj, motionDetectionAlerts and humanDetectionArea (the keys of record)
    // of the items showing that camera, on a later turn like the stream would.
    Q_INVOKABLE void pushStreamData(const QString &cameraId, const QVariantMap &record);
    Q_INVOKABLE void setStreamFacts(const QString &cameraId, const QVariantMap &facts);
    Q_INVOKABLE void clearCallLog();
    // The network's settings (MediaBackend), here too for a test's one handle.
    Q_INVOKABLE bool trustCertificate(const QString &pem);
    Q_INVOKABLE void networkTimeout(int ms);
    // [[start, end], ...] of a location (ms since the epoch), for fakes of the interval search.
    Q_INVOKABLE QVariantList locationIntervals(const QString &locationId) const;
    // The bookmarks [{id, start, end, name, creator, description}] and events [{type, start, end}]
    // of a location, for fakes of the bookmark and event searches; [] for an unknown location.
    Q_INVOKABLE QVariantList locationBookmarks(const QString &locationId) const;
    Q_INVOKABLE QVariantList locationEvents(const QString &locationId) const;
    // The frame sizes a camera's streams offer, "<width>x<height>", smallest first; [] for an
    // unknown camera. nodeId: the topology node id ("C_1", "S_2/C_7").
    Q_INVOKABLE QStringList frameSizes(const QString &nodeId) const override;
    // Back to the start: the free clock, no injected faults, the network's defaults, no
    // description but KESL_MEDIA_FIXTURE's.
    Q_INVOKABLE void reset();

    bool loaded() const { return m_loaded; }
    const StreamFixture &fixture() const { return m_fixture; }
    double clock() const { return m_clock; }
    double serverTime() const { return m_fixture.epoch + m_clock; }
    // When the clock next moves the item; NaN when it moves it no more.
    double nextDue(const ViewCell *cell) const
    {
        const Session *s = sessionOf(cell);
        return s ? s->nextDue : std::nan("");
    }
    // The location an item plays (or would play with its settings); null when none.
    const FixtureLocation *location(const ViewCell *cell) const;

    // MediaSource
    bool active() const override { return m_loaded; }
    bool presenting() const override { return m_running; }
    void attach(ViewCell *cell) override;
    void detach(ViewCell *cell) override;
    int command(ViewCell *cell, const QString &name, const QVariantList &arguments) override;
    void outcome(int command, const QString &result) override;
    void connectLive(ViewCell *cell, int command) override;
    void disconnectLive(ViewCell *cell) override;
    void play(ViewCell *cell, int command, int dir) override;
    void pause(ViewCell *cell) override;
    void stop(ViewCell *cell) override;
    void step(ViewCell *cell, int command, int dir) override;
    void speedChanged(ViewCell *cell) override;
    QString cameraOf(const ViewCell *cell) const override;
    QVariant rulesOf(const QString &cameraId) const override;

signals:
    void backendChanged();
    void manualClockChanged();
    void callLogChanged();

private:
    // What an item plays from the description.
    struct Session
    {
        enum class Mode { Idle, Live, Playback };
        Mode mode = Mode::Idle;
        double nextDue = std::nan(""); // media clock of the next frame or event; NaN: none
        double lastPresentClock = 0;
        QString liveCamera;
        int liveStream = 1;
        QString liveClip;
        bool awaitingConnected = false;
        qint64 liveFrame = 0;
        QString location;
        int dir = 1;
        bool running = false;
        double pos = 0;       // recording time of the next frame while running
        bool shown = false;   // a frame of this session was presented
        double lastShown = 0; // its recording time
    };

    ScriptedMedia();
    Session &session(ViewCell *cell);
    const Session *sessionOf(const ViewCell *cell) const;
    void runUntil(double target);
    void tick();
    // The free clock runs while some item waits for a frame.
    void wake();
    void runDue(ViewCell *cell);
    void endLive(ViewCell *cell, const QString &why);
    void endPlayback(ViewCell *cell, const QString &why);
    // Presents the recording at or next to t in dir; false when the recording ended.
    bool presentRecording(ViewCell *cell, double t, int dir);
    void applyStreamFacts(ViewCell *cell, const QString &cameraId, const FixtureStream &s);
    QVariantMap facts(const QString &cameraId) const;
    QString clipPath(const FixtureStream &s) const;
    const FixtureLocation *resolveLocation(const ViewCell *cell, QString *why) const;
    double frameMs(const ViewCell *cell) const;
    int stopDescription(const ViewCell *cell) const;
    // Over the recordings of the items playing in step with this one (itself alone when in none).
    bool anyRecordedAt(const ViewCell *cell, double t) const;
    double nextRecorded(const ViewCell *cell, double t, int dir, double frameMs) const;

    StreamFixture m_fixture;
    bool m_loaded = false;
    QString m_lastError;
    QString m_clipFolder;
    bool m_manual = false;
    double m_clock = 0;
    bool m_running = false; // inside runUntil: no re-entry from a handler
    QTimer m_tick;
    QElapsedTimer m_wall;
    double m_wallAt = 0;
    bool m_serverDown = false;
    int m_connectDelay = 0;
    QSet<QString> m_stalled;
    QMap<QString, QVariantMap> m_facts;
    QVector<QPointer<ViewCell>> m_cells;
    QHash<const ViewCell *, Session> m_sessions;
    QVariantList m_callLog;
    QVector<QPointer<QObject>> m_callItems; // the item of each entry; null once it is deleted
};
