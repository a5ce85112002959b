// Smart search II of the site: the station searches what its own analytics saw in a camera's
// recording, where smart search I decodes the recording in the client. The site's stations have no
// analytics of their own, so what they saw is the same for every camera: while a camera records,
// something crosses its picture for three seconds in every five (the slots of the wall clock), each
// time in another of four bands of 16 columns by 32 rows of the 64 x 64 grid, from left to right.
// A search finds the crossings whose band meets the searched cells, reports the cells where it saw
// them, merges crossings closer than the merge interval and drops the ones shorter than the
// minimum duration. A person is a crossing whose band's centre lies in the camera's person-detection
// area (the picture polygon of the description's "humanDetectionArea").
#include "SiteServer.h"

#include "SiteProtocol.h"
#include "SiteServerLimits.h"
#include "SiteStorage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointF>
#include <QVector>

#include <algorithm>

namespace {

constexpr int kColumns = 64;
constexpr int kRows = 64;
constexpr int kCells = kColumns * kRows;
constexpr qint64 kSlotMs = 5000;
constexpr qint64 kSeenMs = 3000;
constexpr int kBands = 4;
constexpr int kBandColumns = kColumns / kBands;
constexpr int kBandTop = 16;
constexpr int kBandRows = 32;

struct Crossing
{
    qint64 start = 0;
    qint64 end = 0;
    QVector<char> cells; // the searched cells it was seen in
};

bool inBand(int band, int cell)
{
    const int row = cell / kColumns, column = cell % kColumns;
    return row >= kBandTop && row < kBandTop + kBandRows && column >= band * kBandColumns
           && column < (band + 1) * kBandColumns;
}

// Even-odd test of a point of the picture (0..1) against a polygon of the picture.
bool inside(const QVector<QPointF> &polygon, const QPointF &p)
{
    bool in = false;
    for (int i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const QPointF &a = polygon.at(i), &b = polygon.at(j);
        if ((a.y() > p.y()) != (b.y() > p.y())
            && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

} // namespace

QVariantMap SiteServer::smartSearchII(const QString &user, const QVariantMap &query) const
{
    QVariantMap reply{{QStringLiteral("key"), query.value(QStringLiteral("key"))},
                      {QStringLiteral("serial"), query.value(QStringLiteral("serial"))},
                      {QStringLiteral("results"), QVariantList()},
                      {QStringLiteral("error"), QString()}};
    const auto refused = [&reply](const QString &why) {
        reply.insert(QStringLiteral("error"), why);
        return reply;
    };
    qint64 start = 0, end = 0;
    const QString badWindow = windowOf(query, &start, &end);
    if (!badWindow.isEmpty())
        return refused(badWindow);
    const QVariant cellList = query.value(QStringLiteral("cells"));
    const QVariantList cells = cellList.toList();
    if (cellList.userType() != QMetaType::QVariantList || cells.size() != kCells)
        return refused(QStringLiteral("\"cells\" is not a list of %1 cells").arg(kCells));
    QVector<char> searched(kCells, 0);
    for (int i = 0; i < kCells; ++i) {
        const qint64 v = timeOf(cells.at(i));
        if (v != 0 && v != 1)
            return refused(QStringLiteral("cell %1 is neither 0 nor 1").arg(i));
        searched[i] = char(v);
    }
    qint64 limits[2] = {0, 0};
    const char *limitNames[2] = {"minDurationMs", "mergeMs"};
    for (int i = 0; i < 2; ++i) {
        const QVariant v = query.value(QLatin1String(limitNames[i]));
        limits[i] = v.isValid() ? timeOf(v) : 0;
        if (limits[i] < 0)
            return refused(QStringLiteral("\"%1\" is no whole number of milliseconds from 0").arg(limitNames[i]));
    }
    const qint64 minDuration = limits[0], merge = limits[1];
    const QString nodeId = cameraOfLocation(query.value(QStringLiteral("locationID")).toString());
    const SiteDescription::Camera *camera = nodeId.isEmpty() ? nullptr : m_site.camera(nodeId);
    if (!camera || !m_storage || !m_site.mayView(user, nodeId))
        return reply;
    // The bands a person crosses: the ones whose centre the person-detection area holds.
    bool person[kBands] = {true, true, true, true};
    if (query.value(QStringLiteral("people")).toBool()) {
        QVector<QPointF> area;
        const QJsonArray fov = camera->facts.value(QLatin1String("smartSearchII"))
                                   .toObject()
                                   .value(QLatin1String("humanDetectionArea"))
                                   .toObject()
                                   .value(QLatin1String("Fov"))
                                   .toObject()
                                   .value(QLatin1String("Fov"))
                                   .toArray();
        for (const QJsonValue &p : fov)
            area.append(QPointF(p.toObject().value(QLatin1String("x")).toDouble() / 10000,
                                p.toObject().value(QLatin1String("y")).toDouble() / 10000));
        for (int b = 0; b < kBands; ++b)
            person[b] = area.size() >= 3
                        && inside(area, QPointF((b + 0.5) * kBandColumns / kColumns,
                                                (kBandTop + kBandRows / 2.0) / kRows));
    }
    QVector<Crossing> found;
    QString error;
    for (const SiteStorage::Interval &i : m_storage->intervals(nodeId, &error)) {
        const qint64 from = qMax(i.startMs, start), to = qMin(i.endMs, end);
        for (qint64 slot = from / kSlotMs; slot * kSlotMs < to; ++slot) {
            const qint64 a = qMax(slot * kSlotMs, from), b = qMin(slot * kSlotMs + kSeenMs, to);
            const int band = int(slot % kBands);
            if (b <= a || !person[band])
                continue;
            Crossing c{a, b, QVector<char>(kCells, 0)};
            bool seen = false;
            for (int cell = 0; cell < kCells; ++cell)
                if (searched.at(cell) && inBand(band, cell)) {
                    c.cells[cell] = 1;
                    seen = true;
                }
            if (seen)
                found.append(c);
        }
    }
    std::sort(found.begin(), found.end(), [](const Crossing &x, const Crossing &y) { return x.start < y.start; });
    QVector<Crossing> merged;
    for (const Crossing &c : qAsConst(found)) {
        if (!merged.isEmpty() && c.start - merged.last().end < merge) {
            Crossing &last = merged.last();
            last.end = qMax(last.end, c.end);
            for (int cell = 0; cell < kCells; ++cell)
                last.cells[cell] = char(last.cells.at(cell) | c.cells.at(cell));
        } else {
            merged.append(c);
        }
    }
    QVariantList results;
    for (const Crossing &c : qAsConst(merged)) {
        if (c.end - c.start < minDuration)
            continue;
        if (results.size() == kMostResults)
            break;
        QVariantList areaList;
        areaList.reserve(kCells);
        for (char cell : c.cells)
            areaList.append(int(cell));
        results.append(QVariantMap{{QStringLiteral("motionUtcTS"), (c.start + c.end) / 2},
                                   {QStringLiteral("startUtcTS"), c.start},
                                   {QStringLiteral("endUtcTS"), c.end},
                                   {QStringLiteral("areaList"), areaList}});
    }
    reply.insert(QStringLiteral("results"), results);
    return reply;
}

QVariantMap SiteServer::smartSearchIISupport(const QVariantMap &query) const
{
    const QString relayPath = query.value(QStringLiteral("relayPath")).toString();
    const SiteDescription::Station *station = relayPath.isEmpty() ? nullptr : m_site.station(relayPath);
    const bool supported =
        relayPath.isEmpty() || (station && station->facts.value(QLatin1String("connected")).toBool());
    return QVariantMap{{QStringLiteral("relayPath"), relayPath}, {QStringLiteral("supported"), supported}};
}

QVariantMap SiteServer::humanDetectionArea(const QString &user, const QVariantMap &query) const
{
    const QString relayPath = query.value(QStringLiteral("relayPath")).toString();
    const QString cameraId = query.value(QStringLiteral("cameraID")).toString();
    const QString nodeId = relayPath.isEmpty() ? cameraId : relayPath + QLatin1Char('/') + cameraId;
    QVariantMap reply{{QStringLiteral("nodeID"), nodeId}, {QStringLiteral("json"), QString()},
                      {QStringLiteral("error"), QString()}};
    const SiteDescription::Camera *camera = cameraId.isEmpty() ? nullptr : m_site.camera(nodeId);
    if (!camera || !m_site.mayView(user, nodeId)) {
        reply.insert(QStringLiteral("error"), QStringLiteral("no camera \"%1\"").arg(nodeId));
        return reply;
    }
    const QJsonValue area =
        camera->facts.value(QLatin1String("smartSearchII")).toObject().value(QLatin1String("humanDetectionArea"));
    if (area.isObject())
        reply.insert(QStringLiteral("json"),
                     QString::fromUtf8(QJsonDocument(area.toObject()).toJson(QJsonDocument::Compact)));
    return reply;
}
