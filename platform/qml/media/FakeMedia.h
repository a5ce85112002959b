#pragma once
// The scripted back end of the video items and its test hooks (QML: the FakeMedia singleton of
// KExtension.ViewCell). It owns the stream fixture and the media clock: with manualClock set,
// time moves only by advance(ms) and every frame due in that span is presented inside the call,
// in time order over all items; otherwise a timer moves it with the wall clock.
//
// The server clock is the fixture's epoch plus the media clock, so a test knows every time a
// frame carries. Every command of an item is kept in callLog with the item's settable
// properties at that moment (passwords as "***").
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include "StreamFixture.h"

class ViewCell;

class FakeMedia : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString backend READ backend NOTIFY backendChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY backendChanged)
    Q_PROPERTY(bool manualClock READ manualClock WRITE setManualClock NOTIFY manualClockChanged)
    Q_PROPERTY(QString clipFolder READ clipFolder WRITE setClipFolder NOTIFY backendChanged)
    Q_PROPERTY(double serverTime READ serverTime)
    Q_PROPERTY(QVariantList callLog READ callLog NOTIFY callLogChanged)

public:
    static FakeMedia *instance();

    // "fixture" once a fixture is loaded; else "network": the items ask real media servers.
    QString backend() const { return m_loaded ? QStringLiteral("fixture") : QStringLiteral("network"); }
    QString lastError() const { return m_lastError; }
    bool manualClock() const { return m_manual; }
    void setManualClock(bool on);
    QString clipFolder() const { return m_clipFolder; }
    void setClipFolder(const QString &folder);
    QVariantList callLog() const;

    // False with lastError set (and the fixture unchanged) for bad JSON or a missing key.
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
    // Network back end: TLS peers are checked against the system's authorities and the
    // certificates given here (PEM text; false when it holds none). Certificate errors are never
    // ignored.
    Q_INVOKABLE bool trustCertificate(const QString &pem);
    // How long a network stream may stay silent (no answer, no part) before it ends.
    Q_INVOKABLE void networkTimeout(int ms) { m_networkTimeout = qMax(1, ms); }
    // [[start, end], ...] of a location (ms since the epoch), for fakes of the interval search.
    Q_INVOKABLE QVariantList locationIntervals(const QString &locationId) const;
    // The bookmarks [{id, start, end, name, creator, description}] and events [{type, start, end}]
    // of a location, for fakes of the bookmark and event searches; [] for an unknown location.
    Q_INVOKABLE QVariantList locationBookmarks(const QString &locationId) const;
    Q_INVOKABLE QVariantList locationEvents(const QString &locationId) const;
    // The frame sizes a camera's streams offer, "<width>x<height>", smallest first; [] for an
    // unknown camera. nodeId: the topology node id ("C_1", "S_2/C_7").
    Q_INVOKABLE QStringList frameSizes(const QString &nodeId) const;
    // Back to the start: the free clock, no injected faults, no fixture but KESL_MEDIA_FIXTURE's.
    Q_INVOKABLE void reset();

    // For the items.
    bool loaded() const { return m_loaded; }
    const StreamFixture &fixture() const { return m_fixture; }
    double clock() const { return m_clock; }
    double serverTime() const { return m_fixture.epoch + m_clock; }
    bool serverDown() const { return m_serverDown; }
    int connectDelayMs() const { return m_connectDelay; }
    bool stalled(const QString &cameraId) const { return m_stalled.contains(cameraId); }
    QVariantMap facts(const QString &cameraId) const;
    QString clipPath(const FixtureStream &s) const;
    QList<QSslCertificate> trusted() const { return m_trusted; }
    int networkTimeoutMs() const { return m_networkTimeout; }
    void registerCell(ViewCell *cell);
    void unregisterCell(ViewCell *cell);
    // The entry is returned so that the caller can add its outcome ("result").
    int logCall(ViewCell *cell, const QString &call, const QVariantList &args = {});
    void setCallResult(int entry, const QString &result);
    // The free clock runs while some item waits for a frame.
    void wake();
    bool insideClock() const { return m_running; }

signals:
    void backendChanged();
    void manualClockChanged();
    void callLogChanged();
    void linkDropped(const QString &cameraId);
    void serverDownChanged(bool down);
    void metadataPushed(const QString &cameraId, const QVariantList &list);
    void streamDataPushed(const QString &cameraId, const QVariantMap &record);
    void streamFactsChanged(const QString &cameraId);

private:
    FakeMedia();
    void runUntil(double target);
    void tick();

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
    QVariantList m_callLog;
    QVector<QPointer<QObject>> m_callItems; // the item of each entry; null once it is deleted
    QList<QSslCertificate> m_trusted;
    int m_networkTimeout = 10000;
};
