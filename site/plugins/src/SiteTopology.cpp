#include "SiteTopology.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

enum NodeType { CameraNode = 0, StationNode = 1 };
enum LogicalType { LogicalFolder = 0, LogicalCamera = 1 };

// The recording location of a camera node ("S_2/C_7" -> "Loc7"); none for an id of another form
// (the number written as QString::number writes it: no sign, no leading zero, above 0, an int).
// Read in place: the models ask for ten thousand of these at a time, so only the answer is made.
QString locationOf(const QString &node)
{
    const QStringView camera = QStringView(node).mid(node.lastIndexOf(QLatin1Char('/')) + 1);
    if (!camera.startsWith(QLatin1String("C_")))
        return QString();
    const QStringView digits = camera.mid(2);
    if (digits.isEmpty() || digits.size() > 10 || digits.front() == QLatin1Char('0'))
        return QString();
    qint64 n = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
        n = n * 10 + (c.unicode() - '0');
    }
    if (n > std::numeric_limits<int>::max())
        return QString();
    QString out(3 + digits.size(), Qt::Uninitialized);
    QChar *w = out.data();
    *w++ = QLatin1Char('L');
    *w++ = QLatin1Char('o');
    *w++ = QLatin1Char('c');
    std::copy(digits.cbegin(), digits.cend(), w);
    return out;
}

// "<prefix><n>" made with one allocation.
QString numbered(QLatin1String prefix, int n)
{
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", n);
    QString out(prefix.size() + length, Qt::Uninitialized);
    QChar *w = out.data();
    for (const char c : prefix)
        *w++ = QLatin1Char(c);
    for (int i = 0; i < length; ++i)
        *w++ = QLatin1Char(digits[i]);
    return out;
}

QString parentOf(const QString &stationId)
{
    const int slash = stationId.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : stationId.left(slash);
}

// One fact of a station or camera; a record has no key for a fact the site does not give.
struct Fact
{
    QVariant value;
    bool present = false;
};

Fact fact(const QVariantMap &facts, const QString &key)
{
    const auto it = facts.constFind(key);
    return it == facts.cend() ? Fact() : Fact{it.value(), true};
}

ModelRow row(const QString &id, const QString &name, bool named, int values)
{
    ModelRow r;
    r.id = id;
    r.hasId = true;
    r.name = name;
    r.hasName = named;
    r.values.reserve(values);
    return r;
}

ModelRow row(const QString &id, const Fact &name, int values)
{
    return row(id, name.value.toString(), name.present, values);
}

// The pair is made in place and moved into the row: a text value is shared once, not copied into a
// temporary pair first (tens of thousands of rows, a dozen values each).
void add(ModelRow &r, QString key, QVariant value)
{
    QPair<QString, QVariant> pair;
    pair.first = std::move(key);
    pair.second = std::move(value);
    r.values.append(std::move(pair));
}

void add(ModelRow &r, QString key, const Fact &f)
{
    if (f.present)
        add(r, std::move(key), f.value);
}

ModelLevel level(const char *kind, QVector<ModelRow> rows)
{
    ModelLevel l;
    l.kind = QLatin1String(kind);
    l.rows = std::move(rows);
    return l;
}

std::shared_ptr<const ModelLevel> children(QVector<ModelRow> rows)
{
    auto l = std::make_shared<ModelLevel>();
    l->rows = std::move(rows);
    return l;
}

QVector<ModelRow> rowsOf(const QVariantList &records)
{
    QVector<ModelRow> rows;
    rows.reserve(records.size());
    for (const QVariant &r : records)
        rows.append(ModelRows::rowOf(r.toMap()));
    return rows;
}

struct Node
{
    QVariantMap facts;
    QString id;
    QVector<int> cameras; // indexes into the reply's cameras
    QVector<int> substations;
};

// What the models read of a camera, read in one pass over its facts.
struct Camera
{
    QString id, station, name;
    bool named = false;
    Fact type, ip, model;
    bool connected = false, recording = false;
    QString brand = QStringLiteral("KRVN");
    int inputs = 0, outputs = 0;
    QVariantMap ptz; // what a PTZ camera can do; empty for another
    QVariantMap smartSearchII; // the analytics a station searches for it; empty for another camera

    explicit Camera(const QVariantMap &facts)
    {
        for (auto it = facts.cbegin(); it != facts.cend(); ++it) {
            const QString &key = it.key();
            if (key == QLatin1String("nodeID")) {
                id = it.value().toString();
            } else if (key == QLatin1String("station")) {
                station = it.value().toString();
            } else if (key == QLatin1String("name")) {
                name = it.value().toString();
                named = true;
            } else if (key == QLatin1String("type")) {
                type = {it.value(), true};
            } else if (key == QLatin1String("ip")) {
                ip = {it.value(), true};
            } else if (key == QLatin1String("model")) {
                model = {it.value(), true};
            } else if (key == QLatin1String("connected")) {
                connected = it.value().toBool();
            } else if (key == QLatin1String("recording")) {
                recording = it.value().toBool();
            } else if (key == QLatin1String("brand")) {
                brand = it.value().toString();
            } else if (key == QLatin1String("inputs")) {
                inputs = it.value().toInt();
            } else if (key == QLatin1String("outputs")) {
                outputs = it.value().toInt();
            } else if (key == QLatin1String("ptz")) {
                ptz = it.value().toMap();
            } else if (key == QLatin1String("smartSearchII")) {
                smartSearchII = it.value().toMap();
            }
        }
    }
};

} // namespace

SiteTopology::Models SiteTopology::rows(const QVariantMap &topology, int *dropped, const QStringList &only)
{
    auto wanted = [&only](const char *model) { return only.isEmpty() || only.contains(QLatin1String(model)); };
    const bool standard = wanted("standardTopology"), failover = wanted("failoverTopology");
    const bool cameraModel = wanted("camera"), locationModel = wanted("location"), logicalModel = wanted("logicalTree");
    int lost = 0;
    QVector<Node> nodes;
    QHash<QString, int> at;
    for (const QVariant &v : topology.value(QStringLiteral("stations")).toList()) {
        Node n;
        n.facts = v.toMap();
        n.id = n.facts.value(QStringLiteral("id")).toString();
        const bool root = nodes.isEmpty();
        const auto parent = at.constFind(parentOf(n.id));
        if ((root && !n.id.isEmpty()) || (!root && (n.id.isEmpty() || at.contains(n.id) || parent == at.cend()))) {
            ++lost;
            continue;
        }
        if (!root)
            nodes[*parent].substations.append(nodes.size());
        at.insert(n.id, nodes.size());
        nodes.append(n);
    }
    // The record of a camera in the device trees; the other models add to it or take from it.
    auto cameraRecord = [](const Camera &c) {
        ModelRow r = row(c.id, c.name, c.named, 6);
        add(r, QStringLiteral("nodeIDRole"), c.id);
        add(r, QStringLiteral("nodeTypeRole"), CameraNode);
        add(r, QStringLiteral("connectedRole"), c.connected);
        add(r, QStringLiteral("recordingRole"), c.recording);
        add(r, QStringLiteral("camTypeRole"), c.type);
        add(r, QStringLiteral("ipRole"), c.ip);
        // the site's recorder keeps the events of every camera: the event searches take them all
        add(r, QStringLiteral("supportedDevice"), true);
        // A fisheye camera steered by an area drawn on its picture (area PTZ): offered and switched on.
        if (c.ptz.value(QStringLiteral("area")).toBool()) {
            add(r, QStringLiteral("supPPTZRole"), true);
            add(r, QStringLiteral("isPPTZEnabledRole"), true);
        }
        return r;
    };
    // A station's "takenOverBy" names the redundant server standing in for it: that server's records
    // carry the pair (who it stands in for), as the views read a take-over from the redundant side.
    QHash<QString, QString> standsInFor;
    for (const Node &n : qAsConst(nodes)) {
        const QString by = n.facts.value(QStringLiteral("takenOverBy")).toString();
        if (!by.isEmpty() && at.contains(by))
            standsInFor.insert(by, n.id);
    }
    auto stationRecord = [&standsInFor](const Node &n) {
        const QVariantMap &f = n.facts;
        ModelRow r = row(n.id, fact(f, QStringLiteral("name")), 11);
        add(r, QStringLiteral("nodeIDRole"), n.id);
        add(r, QStringLiteral("nodeTypeRole"), StationNode);
        add(r, QStringLiteral("connectedRole"), f.value(QStringLiteral("connected")).toBool());
        add(r, QStringLiteral("supportedDevice"), true);
        add(r, QStringLiteral("ipRole"), fact(f, QStringLiteral("address")));
        add(r, QStringLiteral("httpPortRole"), fact(f, QStringLiteral("httpPort")));
        add(r, QStringLiteral("httpsPortRole"), fact(f, QStringLiteral("httpsPort")));
        add(r, QStringLiteral("wifiAddressRole"), fact(f, QStringLiteral("wifiAddress")));
        // The views offer bookmarks and thumbnail search by the generation of a camera's station.
        const Fact generation = fact(f, QStringLiteral("generation"));
        if (generation.present) {
            add(r, QStringLiteral("isKesl2Role"), generation.value.toInt() == 2);
            add(r, QStringLiteral("isProfessionalRole"), generation.value.toInt() == 1);
        }
        if (standsInFor.contains(n.id))
            add(r, QStringLiteral("redundantServerRole"), true);
        return r;
    };
    // Made once, for both trees; the failover tree's adds, on a redundant server taking a station
    // over, the station it stands in for.
    QVector<ModelRow> stationRecords;
    if (standard || failover) {
        stationRecords.reserve(nodes.size());
        for (const Node &n : qAsConst(nodes))
            stationRecords.append(stationRecord(n));
    }
    auto failoverRecord = [&](int node) {
        ModelRow r = stationRecords[node];
        const auto taken = standsInFor.constFind(nodes[node].id);
        if (taken != standsInFor.cend()) {
            add(r, QStringLiteral("takenOverRole"), true);
            add(r, QStringLiteral("takenOverIdRole"), *taken);
        }
        return r;
    };
    // Each camera's rows are made as soon as its facts are read, all four at once: its texts are
    // still in the cache then (ten thousand cameras' texts are not, a pass later). They wait in
    // the reply's order and are placed in the stations' order below. A logical tree's id counts
    // the cameras in that order, so it is given there.
    const QVariantList reported = topology.value(QStringLiteral("cameras")).toList();
    const bool trees = standard || failover;
    // Made once: both trees hold the same rows (their values shared, not copied).
    QVector<ModelRow> treeRecords(trees ? reported.size() : 0);
    QVector<ModelRow> cameraRows(cameraModel ? reported.size() : 0);
    QVector<ModelRow> locationRows(locationModel ? reported.size() : 0);
    QVector<ModelRow> logicalRows(logicalModel ? reported.size() : 0);
    // A station's cameras mostly stand together: the last one found is tried first.
    int station = -1;
    QString stationOfLast;
    for (int i = 0; i < reported.size(); ++i) {
        const Camera c(reported.at(i).toMap());
        if (station < 0 || c.station != stationOfLast) {
            station = at.value(c.station, -1);
            stationOfLast = c.station;
        }
        if (station < 0 || c.id.isEmpty()) {
            ++lost;
            continue;
        }
        nodes[station].cameras.append(i);
        const QString &stationId = nodes.at(station).id;
        if (trees)
            treeRecords[i] = cameraRecord(c);
        if (cameraModel) {
            // The device tree's record without its node type, and where the camera is.
            ModelRow &r = cameraRows[i];
            r = row(c.id, c.name, c.named, c.ptz.isEmpty() ? 14 : 20);
            add(r, QStringLiteral("nodeIDRole"), c.id);
            add(r, QStringLiteral("connectedRole"), c.connected);
            add(r, QStringLiteral("recordingRole"), c.recording);
            add(r, QStringLiteral("parentNodeIdRole"), stationId);
            add(r, QStringLiteral("parentStationIDRole"), stationId);
            add(r, QStringLiteral("relayPathRole"), stationId);
            add(r, QStringLiteral("brandRole"), c.brand);
            add(r, QStringLiteral("baseIndexRole"), 0);
            add(r, QStringLiteral("diNumRole"), c.inputs);
            add(r, QStringLiteral("doNumRole"), c.outputs);
            add(r, QStringLiteral("camTypeRole"), c.type);
            add(r, QStringLiteral("typeRole"), c.type);
            add(r, QStringLiteral("ipRole"), c.ip);
            add(r, QStringLiteral("camModelRole"), c.model);
            // The capabilities the cells' PTZ offers read; a camera without PTZ has none of the keys.
            static const std::pair<const char *, const char *> kPtzRoles[] = {
                {"panTilt", "suppMechPtzRole"}, {"zoomModule", "supportZoomModuleRole"}, {"zoom", "suppZoomRole"},
                {"focus", "suppFocusRole"},     {"iris", "suppIrisRole"},                {"tracking", "suppAutoTrackingRole"},
                {"washer", "supportWasherRole"}};
            if (!c.ptz.isEmpty())
                for (const auto &[fact, role] : kPtzRoles)
                    add(r, QLatin1String(role), c.ptz.value(QLatin1String(fact)).toBool());
            if (!c.smartSearchII.isEmpty()) {
                add(r, QStringLiteral("vcaVersionRole"), c.smartSearchII.value(QStringLiteral("vcaVersion")).toString());
                add(r, QStringLiteral("suppSmartMotionRole"), true);
                add(r, QStringLiteral("authWebsocketRole"), true);
                add(r, QStringLiteral("supportHumanDetectionRole"),
                    c.smartSearchII.value(QStringLiteral("humanDetection")).toBool());
            }
        }
        if (locationModel) {
            ModelRow &location = locationRows[i];
            location = row(c.id, c.name, c.named, 3);
            // The camera's one recording location, "Loc<n>" for camera "C_<n>": the number the
            // playback address carries (n - 1), under the camera's relay path.
            add(location, QStringLiteral("locationRole"), locationOf(c.id));
            add(location, QStringLiteral("queryFromRole"), 0);
            add(location, QStringLiteral("relayPathRole"), stationId);
        }
        if (logicalModel) {
            ModelRow &logical = logicalRows[i];
            logical = row(QString(), c.name, c.named, 9);
            add(logical, QStringLiteral("typeRole"), LogicalCamera);
            add(logical, QStringLiteral("cameraNodeIDRole"), c.id);
            add(logical, QStringLiteral("parentStationIDRole"), stationId);
            add(logical, QStringLiteral("settingStatusRole"), 0);
            add(logical, QStringLiteral("joystickKeyRole"), -1);
            add(logical, QStringLiteral("connectedRole"), c.connected);
            add(logical, QStringLiteral("recordingRole"), c.recording);
            add(logical, QStringLiteral("nodeTypeRole"), CameraNode);
            add(logical, QStringLiteral("camTypeRole"), c.type);
        }
    }
    if (dropped)
        *dropped = lost;

    // Each station's cameras, then its sub-stations, under it. Stations are listed after their
    // parents, so one pass from the last to the first makes every level before the one holding it.
    // The last tree made takes the records instead of sharing them (a share is an atomic count
    // per text of every row).
    auto tree = [&](bool failover, bool last) {
        if (nodes.isEmpty())
            return level("topology", {});
        auto take = [last](ModelRow &r) -> ModelRow {
            if (last)
                return std::move(r);
            return r;
        };
        QVector<QVector<ModelRow>> items(nodes.size());
        for (int n = nodes.size() - 1; n >= 0; --n) {
            items[n].reserve(nodes[n].cameras.size() + nodes[n].substations.size());
            for (int c : qAsConst(nodes[n].cameras))
                items[n].append(take(treeRecords[c]));
            for (int sub : qAsConst(nodes[n].substations)) {
                ModelRow r = failover ? failoverRecord(sub) : take(stationRecords[sub]);
                r.children = children(std::move(items[sub]));
                items[n].append(std::move(r));
                items[sub] = {};
            }
        }
        if (!failover)
            items[0] += rowsOf(topology.value(QStringLiteral("topologyExtras")).toList());
        ModelRow root = failover ? failoverRecord(0) : take(stationRecords[0]);
        root.children = children(std::move(items[0]));
        return level("topology", {root});
    };

    QVector<ModelRow> cameraItems, locationItems, logicalItems;
    cameraItems.reserve(reported.size());
    locationItems.reserve(nodes.size());
    logicalItems.reserve(nodes.size());
    int serial = 0;
    for (const Node &n : qAsConst(nodes)) {
        if (!cameraModel && !locationModel && !logicalModel)
            break;
        QVector<ModelRow> locations, rows;
        locations.reserve(n.cameras.size());
        rows.reserve(n.cameras.size());
        for (int i : n.cameras) {
            // A logical tree's camera ids count every camera, whether or not that model is made.
            ++serial;
            if (cameraModel)
                cameraItems.append(std::move(cameraRows[i]));
            if (locationModel)
                locations.append(std::move(locationRows[i]));
            if (logicalModel) {
                logicalRows[i].id = numbered(QLatin1String("LT_"), serial);
                rows.append(std::move(logicalRows[i]));
            }
        }
        const Fact name = fact(n.facts, QStringLiteral("name"));
        if (locationModel) {
            ModelRow location = row(n.id, name, 1);
            add(location, QStringLiteral("relayPathRole"), n.id);
            location.children = children(std::move(locations));
            locationItems.append(std::move(location));
        }
        if (!logicalModel)
            continue;
        // A station's folder: the device tree tells the signed-in station's own ("" station) by
        // these and marks a disconnected one.
        ModelRow folder = row(QStringLiteral("LF_") + (n.id.isEmpty() ? QStringLiteral("root") : n.id), name, 5);
        add(folder, QStringLiteral("typeRole"), LogicalFolder);
        add(folder, QStringLiteral("cameraNodeIDRole"), QString());
        add(folder, QStringLiteral("nodeTypeRole"), StationNode);
        add(folder, QStringLiteral("parentStationIDRole"), n.id);
        add(folder, QStringLiteral("connectedRole"), n.id.isEmpty() || fact(n.facts, QStringLiteral("connected")).value.toBool());
        folder.children = children(std::move(rows));
        logicalItems.append(std::move(folder));
    }
    Models out;
    if (standard)
        out.insert(QStringLiteral("standardTopology"), tree(false, !failover));
    if (failover)
        out.insert(QStringLiteral("failoverTopology"), tree(true, true));
    if (cameraModel)
        out.insert(QStringLiteral("camera"), level("camera", std::move(cameraItems)));
    if (locationModel)
        out.insert(QStringLiteral("location"), level("location", std::move(locationItems)));
    if (logicalModel) {
        logicalItems += rowsOf(topology.value(QStringLiteral("logicalTreeExtras")).toList());
        out.insert(QStringLiteral("logicalTree"), level("logicalTree", std::move(logicalItems)));
    }
    // Records the site hands out as they are.
    const struct { const char *model, *kind, *key; } listed[] = {
        {"externalDevice", "externalDevice", "externalDevices"},
        {"cameraDiDo", "dido", "cameraInputsOutputs"},
        {"stationDiDo", "dido", "stationInputsOutputs"},
        {"area", "area", "areas"},
    };
    for (const auto &l : listed) {
        if (wanted(l.model))
            out.insert(QLatin1String(l.model), level(l.kind, rowsOf(topology.value(QLatin1String(l.key)).toList())));
    }
    return out;
}

QVariantMap SiteTopology::models(const QVariantMap &topology, int *dropped)
{
    const Models made = rows(topology, dropped);
    QVariantMap out;
    for (auto it = made.cbegin(); it != made.cend(); ++it)
        out.insert(it.key(), it.value().description());
    return out;
}
