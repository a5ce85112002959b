#include "StreamFixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
bool readTime(const QJsonValue &v, double *out)
{
    if (v.isDouble()) {
        *out = v.toDouble();
        return true;
    }
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        return false;
    *out = double(t.toMSecsSinceEpoch());
    return true;
}

// Reads obj[key] as a required member; on a miss sets the reason.
bool need(const QJsonObject &obj, const char *key, const QString &where, QString *error)
{
    if (obj.contains(QLatin1String(key)))
        return true;
    *error = QStringLiteral("%1: missing \"%2\"").arg(where, QLatin1String(key));
    return false;
}
} // namespace

const FixtureStream *FixtureCamera::stream(int index) const
{
    for (const auto &s : streams)
        if (s.index == index)
            return &s;
    return nullptr;
}

bool FixtureLocation::has(double t) const
{
    for (const auto &i : intervals)
        if (t >= i.start && t < i.end)
            return true;
    return false;
}

double FixtureLocation::nextRecorded(double t, int dir, double frameMs) const
{
    if (has(t))
        return t;
    if (dir >= 0) {
        for (const auto &i : intervals)
            if (i.start > t)
                return i.start;
    } else {
        for (auto it = intervals.crbegin(); it != intervals.crend(); ++it)
            if (it->end <= t)
                return std::max(it->start, it->end - frameMs);
    }
    return std::nan("");
}

QString StreamFixture::clipName(const QString &cameraId, int streamIndex)
{
    QString safe = cameraId;
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return QStringLiteral("%1_s%2.mp4").arg(safe).arg(streamIndex);
}

const FixtureServer *StreamFixture::server(const QString &address) const
{
    for (const auto &s : servers)
        if (s.address == address)
            return &s;
    return nullptr;
}

const FixtureStation *StreamFixture::station(const QString &id) const
{
    for (const auto &s : stations)
        if (s.id == id)
            return &s;
    return nullptr;
}

const FixtureStation *StreamFixture::stationAt(const QString &address) const
{
    if (address.isEmpty())
        return nullptr;
    for (const auto &s : stations)
        if (s.address == address || s.wifiAddress == address)
            return &s;
    return nullptr;
}

const FixtureCamera *StreamFixture::camera(const QString &id) const
{
    auto it = cameras.constFind(id);
    return it == cameras.constEnd() ? nullptr : &it.value();
}

QString StreamFixture::load(const QByteArray &json)
{
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &perr);
    if (perr.error != QJsonParseError::NoError)
        return QStringLiteral("bad JSON at offset %1: %2").arg(perr.offset).arg(perr.errorString());
    if (!doc.isObject())
        return QStringLiteral("bad JSON: the document is not an object");
    const QJsonObject root = doc.object();
    QString error;
    for (const char *key : {"epoch", "servers", "stations", "cameras", "locations"})
        if (!need(root, key, QStringLiteral("fixture"), &error))
            return error;
    StreamFixture f;
    if (!readTime(root.value(QLatin1String("epoch")), &f.epoch))
        return QStringLiteral("fixture: \"epoch\" is not a time");

    for (const QJsonValue &sv : root.value(QLatin1String("servers")).toArray()) {
        const QJsonObject o = sv.toObject();
        for (const char *key : {"address", "httpPort", "httpsPort", "users"})
            if (!need(o, key, QStringLiteral("server"), &error))
                return error;
        FixtureServer s;
        s.address = o.value(QLatin1String("address")).toString();
        s.httpPort = o.value(QLatin1String("httpPort")).toInt();
        s.httpsPort = o.value(QLatin1String("httpsPort")).toInt();
        for (const QJsonValue &uv : o.value(QLatin1String("users")).toArray()) {
            const QJsonObject u = uv.toObject();
            for (const char *key : {"name", "password", "hash"})
                if (!need(u, key, QStringLiteral("user of server %1").arg(s.address), &error))
                    return error;
            const QString kind = u.value(QLatin1String("kind")).toString(QStringLiteral("basic"));
            if (kind != QLatin1String("basic") && kind != QLatin1String("ad"))
                return QStringLiteral("fixture: user kind \"%1\" is neither \"basic\" nor \"ad\"").arg(kind);
            s.users.append({u.value(QLatin1String("name")).toString(), u.value(QLatin1String("password")).toString(),
                            u.value(QLatin1String("hash")).toString().toLower(), kind == QLatin1String("ad")});
        }
        f.servers.append(s);
    }
    for (const QJsonValue &sv : root.value(QLatin1String("stations")).toArray()) {
        const QJsonObject o = sv.toObject();
        for (const char *key : {"id", "relayPath"})
            if (!need(o, key, QStringLiteral("station"), &error))
                return error;
        FixtureStation st;
        st.id = o.value(QLatin1String("id")).toString();
        st.relayPath = o.value(QLatin1String("relayPath")).toString();
        st.address = o.value(QLatin1String("address")).toString();
        st.wifiAddress = o.value(QLatin1String("wifiAddress")).toString();
        st.httpPort = o.value(QLatin1String("httpPort")).toInt();
        st.httpsPort = o.value(QLatin1String("httpsPort")).toInt();
        st.password = o.value(QLatin1String("password")).toString();
        f.stations.append(st);
    }
    const QJsonObject cams = root.value(QLatin1String("cameras")).toObject();
    for (auto it = cams.begin(); it != cams.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        const QString where = QStringLiteral("camera %1").arg(it.key());
        for (const char *key : {"colour", "streams"})
            if (!need(o, key, where, &error))
                return error;
        FixtureCamera c;
        c.id = it.key();
        c.station = o.value(QLatin1String("station")).toString();
        c.brand = o.value(QLatin1String("brand")).toString();
        c.colour = QColor(o.value(QLatin1String("colour")).toString());
        if (!c.colour.isValid())
            return QStringLiteral("%1: \"colour\" is not a colour").arg(where);
        c.clockOffsetMs = qint64(o.value(QLatin1String("clockOffsetMs")).toDouble());
        c.facts = o.value(QLatin1String("facts")).toObject().toVariantMap();
        c.analytics = o.value(QLatin1String("analytics")).toObject().toVariantMap();
        for (const QJsonValue &stv : o.value(QLatin1String("streams")).toArray()) {
            const QJsonObject so = stv.toObject();
            FixtureStream s;
            s.index = so.value(QLatin1String("index")).toInt(1);
            s.fps = so.value(QLatin1String("fps")).toDouble(25);
            s.size = QSize(so.value(QLatin1String("width")).toInt(640), so.value(QLatin1String("height")).toInt(360));
            s.clip = so.value(QLatin1String("clip")).toString(clipName(c.id, s.index));
            if (s.fps <= 0 || s.fps > 240 || s.size.isEmpty())
                return QStringLiteral("%1: stream %2 has no usable rate or size").arg(where).arg(s.index);
            c.streams.append(s);
        }
        if (!c.station.isEmpty() && !f.station(c.station))
            return QStringLiteral("%1: unknown station \"%2\"").arg(where, c.station);
        f.cameras.insert(c.id, c);
    }
    const QJsonObject locs = root.value(QLatin1String("locations")).toObject();
    for (auto it = locs.begin(); it != locs.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        const QString where = QStringLiteral("location %1").arg(it.key());
        for (const char *key : {"camera", "intervals"})
            if (!need(o, key, where, &error))
                return error;
        FixtureLocation l;
        l.id = it.key();
        l.camera = o.value(QLatin1String("camera")).toString();
        if (!f.cameras.contains(l.camera))
            return QStringLiteral("%1: unknown camera \"%2\"").arg(where, l.camera);
        l.stream = o.value(QLatin1String("stream")).toInt(1);
        l.relayPath = o.value(QLatin1String("relayPath")).toString();
        l.mountPath = o.value(QLatin1String("mountPath")).toString();
        l.transport = o.value(QLatin1String("transport")).toString(QStringLiteral("tcp"));
        l.password = o.value(QLatin1String("password")).toString();
        for (const QJsonValue &file : o.value(QLatin1String("files")).toArray())
            l.files << file.toString();
        for (const QJsonValue &iv : o.value(QLatin1String("intervals")).toArray()) {
            const QJsonArray a = iv.toArray();
            FixtureInterval i;
            if (a.size() != 2 || !readTime(a.at(0), &i.start) || !readTime(a.at(1), &i.end) || i.end <= i.start)
                return QStringLiteral("%1: an interval is not [start, end]").arg(where);
            l.intervals.append(i);
        }
        const QJsonArray bookmarks = o.value(QLatin1String("bookmarks")).toArray();
        for (int k = 0; k < bookmarks.size(); ++k) {
            const QJsonObject b = bookmarks.at(k).toObject();
            FixtureBookmark bm;
            bm.id = b.value(QLatin1String("id")).toString();
            if (bm.id.isEmpty() || !readTime(b.value(QLatin1String("start")), &bm.start)
                || !readTime(b.value(QLatin1String("end")), &bm.end) || bm.end < bm.start)
                return QStringLiteral("%1: bookmark %2 (\"%3\") is not {id, start, end}").arg(where).arg(k).arg(bm.id);
            bm.name = b.value(QLatin1String("name")).toString();
            bm.creator = b.value(QLatin1String("creator")).toString();
            bm.description = b.value(QLatin1String("description")).toString();
            l.bookmarks.append(bm);
        }
        const QJsonArray events = o.value(QLatin1String("events")).toArray();
        for (int k = 0; k < events.size(); ++k) {
            const QJsonObject e = events.at(k).toObject();
            FixtureEvent ev;
            const QJsonValue type = e.value(QLatin1String("type"));
            ev.type = type.toInt(-1);
            if (!type.isDouble() || ev.type < 0 || double(ev.type) != type.toDouble()
                || !readTime(e.value(QLatin1String("start")), &ev.start)
                || !readTime(e.value(QLatin1String("end")), &ev.end) || ev.end < ev.start)
                return QStringLiteral("%1: event %2 is not {type code, start, end}").arg(where).arg(k);
            l.events.append(ev);
        }
        std::sort(l.intervals.begin(), l.intervals.end(),
                  [](const FixtureInterval &a, const FixtureInterval &b) { return a.start < b.start; });
        for (int k = 1; k < l.intervals.size(); ++k)
            if (l.intervals[k].start < l.intervals[k - 1].end)
                return QStringLiteral("%1: intervals overlap").arg(where);
        f.locations.insert(l.id, l);
    }
    *this = f;
    return QString();
}
