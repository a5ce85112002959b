/*
 * Turns a receiver's track entry into fixes by arithmetic alone. parse checks the entry in locals
 * and fills the track last, so a refused entry leaves it as it was. fixTimeAtOrBefore snaps a time
 * to the grid of fix times that starts at m_since, fix interpolates the position for one such
 * time, and fixes walks the grid over a span. Times are UTC milliseconds. fix takes a remainder by
 * the number of waypoints, so the track must have been filled by parse first.
 */
#include "SiteGpsTrack.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {
double rounded(double v, double scale)
{
    return std::round(v * scale) / scale;
}
} // namespace

QString SiteGpsTrack::parse(const QJsonValue &value, SiteGpsTrack *track)
{
    const QJsonObject o = value.toObject();
    const QDateTime since = QDateTime::fromString(o.value(QLatin1String("since")).toString(), Qt::ISODateWithMs);
    if (!since.isValid())
        return QStringLiteral("the track's \"since\" is no time");
    const double every = o.value(QLatin1String("everySeconds")).toDouble(0);
    const double loop = o.value(QLatin1String("loopSeconds")).toDouble(0);
    if (every < 1 || every != std::floor(every) || every > 86400)
        return QStringLiteral("the track's \"everySeconds\" is not 1 to 86400 whole seconds");
    const QJsonArray points = o.value(QLatin1String("waypoints")).toArray();
    if (points.size() < 2)
        return QStringLiteral("the track has fewer than two waypoints");
    if (loop < points.size() || loop != std::floor(loop) || loop > 7 * 86400)
        return QStringLiteral("the track's \"loopSeconds\" is not a whole number of seconds from one a waypoint to a week");
    QVector<QPointF> waypoints;
    for (const QJsonValue &p : points) {
        const QJsonArray pair = p.toArray();
        // The default of 1000 is outside both ranges, so a missing or non-numeric coordinate fails
        // the check below.
        const double lat = pair.at(0).toDouble(1000), lng = pair.at(1).toDouble(1000);
        if (pair.size() != 2 || std::fabs(lat) > 90 || std::fabs(lng) > 180)
            return QStringLiteral("the track has a waypoint that is no [latitude, longitude]");
        waypoints.append(QPointF(lat, lng));
    }
    track->m_since = since.toMSecsSinceEpoch();
    track->m_every = qint64(every) * 1000;
    track->m_loop = qint64(loop) * 1000;
    track->m_waypoints = waypoints;
    return QString();
}

qint64 SiteGpsTrack::fixTimeAtOrBefore(qint64 time) const
{
    if (time < m_since)
        return -1;
    // Integer division drops the part interval: 150000 ms after m_since at 60000 per fix gives
    // 120000.
    return m_since + (time - m_since) / m_every * m_every;
}

QVariantMap SiteGpsTrack::fix(qint64 fixTime) const
{
    const int n = m_waypoints.size();
    const double leg = double(m_loop) / n;
    const double into = double((fixTime - m_since) % m_loop);
    // Four waypoints in 3600000 ms make legs of 900000; 1350000 into the loop is leg 1, half done.
    // The bound guards against rounding up to n.
    const int i = qBound(0, int(into / leg), n - 1);
    const QPointF from = m_waypoints.at(i), to = m_waypoints.at((i + 1) % n);
    const double f = (into - i * leg) / leg;
    const double lat = from.x() + f * (to.x() - from.x()), lng = from.y() + f * (to.y() - from.y());
    const double pi = std::acos(-1.0);
    const double dLat = to.x() - from.x(), dLng = (to.y() - from.y()) * std::cos((from.x() + to.x()) / 2 * pi / 180);
    // Degrees times 60 are nautical miles, divided by the leg's hours.
    const double knots = 60 * std::sqrt(dLat * dLat + dLng * dLng) / (leg / 3600000.0);
    return QVariantMap{{QStringLiteral("latitude"), rounded(lat, 1e6)},
                       {QStringLiteral("longitude"), rounded(lng, 1e6)},
                       {QStringLiteral("status"), QStringLiteral("A")},
                       {QStringLiteral("speedOverGround"), rounded(knots, 100)},
                       {QStringLiteral("timestamp"), fixTime}};
}

QVariantList SiteGpsTrack::fixes(qint64 start, qint64 end, qint64 now) const
{
    QVariantList out;
    const qint64 last = fixTimeAtOrBefore(qMin(end, now));
    if (last < 0)
        return out;
    // Gives the first grid time not before start; stepping from start - 1 keeps a fix exactly at
    // start.
    qint64 t = start <= m_since ? m_since : fixTimeAtOrBefore(start - 1) + m_every;
    for (; t <= last; t += m_every) {
        QVariantMap f = fix(t);
        f.remove(QStringLiteral("status"));
        f.remove(QStringLiteral("speedOverGround"));
        out.append(f);
    }
    return out;
}
