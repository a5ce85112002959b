#include "SiteEvents.h"

#include "ZercEvent.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <cerrno>
#include <cstdlib>

namespace {
constexpr qint64 kMaxPeriodSeconds = 86400;

// A whole number of seconds in [low, high], or -1.
qint64 secondsOf(const QJsonValue &v, qint64 low, qint64 high)
{
    if (!v.isDouble())
        return -1;
    const double d = v.toDouble();
    if (!(d >= double(low) && d <= double(high)) || d != double(qint64(d)))
        return -1;
    return qint64(d);
}

TZERC_TIMEPOINT_TZDS timePoint(qint64 utcMs)
{
    TZERC_TIMEPOINT_TZDS t{};
    t.dwSec = uint32_t(utcMs / 1000);
    t.dwMSec = uint32_t(utcMs % 1000);
    t.nTimeZoneOffset = QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc();
    t.sDaylightSavingOffset = 0; // the offset above has it already
    t.bOffsetFormGiven = 1;
    return t;
}
} // namespace

namespace SiteEvents {

int typeOf(const QString &name)
{
    if (name == QLatin1String("motion"))
        return 1;
    if (name == QLatin1String("alarm"))
        return 2;
    return 0;
}

bool isTypeCode(int code)
{
    return code >= 1 && code <= 17;
}

QString parseSchedule(const QJsonValue &events, QVector<SiteEventSchedule> *out)
{
    if (events.isUndefined() || events.isNull()) {
        out->clear();
        return QString();
    }
    if (!events.isArray())
        return QStringLiteral("\"events\" is not a list");
    QVector<SiteEventSchedule> read;
    const QJsonArray list = events.toArray();
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const QString where = QStringLiteral("event schedule %1").arg(i);
        if (!list.at(i).isObject())
            return where + QStringLiteral(" is not an object");
        SiteEventSchedule s;
        s.type = typeOf(o.value(QLatin1String("type")).toString());
        if (s.type == 0)
            return where + QStringLiteral(": \"type\" is neither \"motion\" nor \"alarm\"");
        const qint64 every = secondsOf(o.value(QLatin1String("everySeconds")), 1, kMaxPeriodSeconds);
        if (every < 0)
            return where + QStringLiteral(": \"everySeconds\" is not a whole number from 1 to %1").arg(kMaxPeriodSeconds);
        const qint64 at = secondsOf(o.value(QLatin1String("atSecond")), 0, every - 1);
        if (at < 0)
            return where + QStringLiteral(": \"atSecond\" is not a whole number below \"everySeconds\"");
        const qint64 length = secondsOf(o.value(QLatin1String("lengthSeconds")), 1, qMin(every, kMaxLengthMs / 1000));
        if (length < 0)
            return where + QStringLiteral(": \"lengthSeconds\" is not a whole number from 1 to the period (an hour at most)");
        s.everyMs = every * 1000;
        s.atMs = at * 1000;
        s.lengthMs = length * 1000;
        read.append(s);
    }
    *out = read;
    return QString();
}

QVector<qint64> startsIn(const SiteEventSchedule &s, qint64 fromMs, qint64 toMs)
{
    QVector<qint64> out;
    if (s.everyMs <= 0 || toMs <= fromMs)
        return out;
    // The first start after fromMs: the period's start below fromMs plus the offset, moved on.
    qint64 t = fromMs - ((fromMs % s.everyMs) + s.everyMs) % s.everyMs + s.atMs;
    while (t <= fromMs)
        t += s.everyMs;
    for (; t <= toMs; t += s.everyMs)
        out.append(t);
    return out;
}

qint64 write(t_zerc_loc_handle *location, int type, qint64 startMs, qint64 lengthMs)
{
    const TZERC_TIMEPOINT_TZDS at = timePoint(startMs);
    const QByteArray value = QByteArray::number(lengthMs);
    return Zerc_InputOneEvent(location, &at, &at, uint32_t(type), value.constData());
}

qint64 lengthOf(const char *value)
{
    if (!value || *value < '0' || *value > '9')
        return 0;
    errno = 0;
    char *end = nullptr;
    const long long n = std::strtoll(value, &end, 10);
    if (errno != 0 || *end != '\0' || n < 0 || n > kMaxLengthMs)
        return 0;
    return n;
}

} // namespace SiteEvents
