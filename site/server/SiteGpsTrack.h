#pragma once
// The fixes a GPS receiver of the site records: the description gives each receiver that moves a
// "track", and the fixes are worked out from it for any time, so the server keeps no list of them
// and a test knows every point it will be answered.
//
//   "track": { "since": "2026-01-05T00:00:00Z", "everySeconds": 60, "loopSeconds": 3600,
//              "waypoints": [[latitude, longitude], ...] }
//
// The receiver records a fix every `everySeconds` from `since` on (never after the present). It
// drives round the closed loop of the waypoints (the last one leads back to the first) once every
// `loopSeconds`, each leg taking the same time; a fix lies on its leg in proportion to the time
// spent on it, in degrees rounded to six decimals, with the leg's speed over ground in knots (a
// minute of latitude is a nautical mile). Every fix is a valid one (status "A").
//
// Cost: a fix is worked out in constant time; a span's fixes are linear in their number.
#include <QJsonValue>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

class SiteGpsTrack
{
public:
    // Reads a "track" entry; empty when it is sound, else why not (`track` is then unchanged).
    static QString parse(const QJsonValue &value, SiteGpsTrack *track);

    qint64 since() const { return m_since; }
    qint64 interval() const { return m_every; }
    // The time of the newest fix recorded at or before `time`; -1 when none is (before `since`).
    qint64 fixTimeAtOrBefore(qint64 time) const;
    // The fix recorded at `fixTime` (a time fixTimeAtOrBefore gives): {latitude, longitude, status,
    // speedOverGround, timestamp}.
    QVariantMap fix(qint64 fixTime) const;
    // The fixes of [start, end] recorded until `now`, oldest first, each {latitude, longitude,
    // timestamp}.
    QVariantList fixes(qint64 start, qint64 end, qint64 now) const;

private:
    qint64 m_since = 0;
    qint64 m_every = 60000;
    qint64 m_loop = 3600000;
    QVector<QPointF> m_waypoints; // x latitude, y longitude
};
