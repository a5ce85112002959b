/*
 * Turns a site description, given as lists of stations and cameras, into a set of nested maps
 * ready to be shown as trees and lists. Stations are first linked into a tree through their
 * slash-separated ids, then cameras are attached to the stations they name, and entries that fit
 * nowhere are counted and left out. Two device trees are built bottom-up from those links, while
 * one walk over the stations fills the camera, location and logical lists. The remaining lists are
 * passed through as they came.
 */
#include "SiteTopology.h"

#include <QHash>
#include <QVector>

namespace {

// Stored in the records as plain integers, so renumbering changes what readers of nodeTypeRole
// see.
enum NodeType { CameraNode = 0, StationNode = 1 };
enum LogicalType { LogicalFolder = 0, LogicalCamera = 1 };

// Cuts the last segment off: "a/b/c" gives "a/b", and "a" gives the empty text, which is the root
// station's id.
QString parentOf(const QString &stationId)
{
    const int slash = stationId.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : stationId.left(slash);
}

// Wraps the outermost list of a model; nested lists go through children(), which carries no kind.
QVariantMap level(const char *kind, const QVariantList &items)
{
    return QVariantMap{{QStringLiteral("kind"), QLatin1String(kind)}, {QStringLiteral("items"), items}};
}

QVariantMap children(const QVariantList &items)
{
    return QVariantMap{{QStringLiteral("items"), items}};
}

// Copies `from`'s value under `key` to `role` when it has one (a record has no key for a fact the
// site does not give).
void copy(QVariantMap &record, const char *role, const QVariantMap &from, const char *key)
{
    // The key's presence decides, not its value: a null or empty value is still copied.
    const auto it = from.constFind(QLatin1String(key));
    if (it != from.cend())
        record.insert(QLatin1String(role), it.value());
}

// Links are indexes rather than pointers because the vector holding the nodes may move them as it
// grows.
struct Node
{
    QVariantMap facts;
    QString id;
    QVector<int> cameras; // indexes into the reply's cameras
    // Indexes into the nodes vector, each greater than this node's own, since a station is
    // accepted only after its parent.
    QVector<int> substations;
};

} // namespace

QVariantMap SiteTopology::models(const QVariantMap &topology, int *dropped)
{
    // Counts dropped stations and cameras together.
    int lost = 0;
    QVector<Node> nodes;
    QHash<QString, int> at;
    for (const QVariant &v : topology.value(QStringLiteral("stations")).toList()) {
        Node n;
        n.facts = v.toMap();
        n.id = n.facts.value(QStringLiteral("id")).toString();
        // The root is the first station accepted, not necessarily the first listed: entries before
        // it are dropped without filling nodes.
        const bool root = nodes.isEmpty();
        const auto parent = at.constFind(parentOf(n.id));
        // The root must have the empty id; every later station needs a non-empty, unused id and a
        // parent already accepted. With "", "a/b", "a" in that order, "a/b" is dropped because "a"
        // is not known yet, and "a" is kept. Anything below a dropped station is dropped too,
        // unless that station's id was accepted from another entry.
        if ((root && !n.id.isEmpty()) || (!root && (n.id.isEmpty() || at.contains(n.id) || parent == at.cend()))) {
            ++lost;
            continue;
        }
        // nodes.size() is the index this station is about to get, so this must come before the
        // append. The parent iterator is also used before the insert into the hash, which may
        // invalidate it.
        if (!root)
            nodes[*parent].substations.append(nodes.size());
        at.insert(n.id, nodes.size());
        nodes.append(n);
    }
    const QVariantList cameras = topology.value(QStringLiteral("cameras")).toList();
    // Holds dropped cameras as well, so that an index means the same camera here, in treeRecords
    // and in Node::cameras.
    QVector<QVariantMap> facts(cameras.size());
    for (int i = 0; i < cameras.size(); ++i) {
        facts[i] = cameras[i].toMap();
        // A camera without a station reads as the empty id and so lands on the root. If no station
        // was accepted, every camera is lost.
        const auto station = at.constFind(facts[i].value(QStringLiteral("station")).toString());
        if (station == at.cend() || facts[i].value(QStringLiteral("nodeID")).toString().isEmpty())
            ++lost;
        else
            nodes[*station].cameras.append(i);
    }
    if (dropped)
        *dropped = lost;

    // The record of a camera in the device trees; the other models add to it or take from it.
    auto cameraRecord = [](const QVariantMap &f) {
        const QVariant id = f.value(QStringLiteral("nodeID"));
        QVariantMap r{{QStringLiteral("idRole"), id},
                      {QStringLiteral("nodeIDRole"), id},
                      {QStringLiteral("nodeTypeRole"), CameraNode},
                      {QStringLiteral("connectedRole"), f.value(QStringLiteral("connected")).toBool()},
                      {QStringLiteral("recordingRole"), f.value(QStringLiteral("recording")).toBool()}};
        copy(r, "nameRole", f, "name");
        copy(r, "camTypeRole", f, "type");
        copy(r, "ipRole", f, "ip");
        return r;
    };
    auto stationRecord = [](const Node &n, bool failover) {
        const QVariantMap &f = n.facts;
        QVariantMap r{{QStringLiteral("idRole"), n.id},
                      {QStringLiteral("nodeIDRole"), n.id},
                      {QStringLiteral("nodeTypeRole"), StationNode},
                      {QStringLiteral("connectedRole"), f.value(QStringLiteral("connected")).toBool()}};
        copy(r, "nameRole", f, "name");
        copy(r, "ipRole", f, "address");
        copy(r, "httpPortRole", f, "httpPort");
        copy(r, "httpsPortRole", f, "httpsPort");
        copy(r, "wifiAddressRole", f, "wifiAddress");
        const QString takenOverBy = f.value(QStringLiteral("takenOverBy")).toString();
        // An empty takenOverBy counts as not taken over, and then neither role is present, rather
        // than one set to false.
        if (failover && !takenOverBy.isEmpty()) {
            r.insert(QStringLiteral("takenOverRole"), true);
            r.insert(QStringLiteral("takenOverIdRole"), takenOverBy);
        }
        return r;
    };
    // Made once, as both device trees use the same camera records.
    QVector<QVariantMap> treeRecords(facts.size());
    for (int i = 0; i < facts.size(); ++i)
        treeRecords[i] = cameraRecord(facts[i]);

    // Each station's cameras, then its sub-stations, under it. Stations are listed after their
    // parents, so one pass from the last to the first makes every level before the one holding it.
    auto tree = [&](bool failover) {
        if (nodes.isEmpty())
            return level("topology", QVariantList());
        QVector<QVariantList> items(nodes.size());
        // For stations "", "a", "a/b" at 0, 1, 2: step 2 fills the items of "a/b", step 1 puts
        // them inside its record under "a", and step 0 puts "a" under the root.
        for (int n = nodes.size() - 1; n >= 0; --n) {
            for (int c : qAsConst(nodes[n].cameras))
                items[n].append(treeRecords[c]);
            for (int sub : qAsConst(nodes[n].substations)) {
                QVariantMap r = stationRecord(nodes[sub], failover);
                r.insert(QStringLiteral("children"), children(items[sub]));
                items[n].append(r);
                // The record just added keeps its own reference to the list; this only lets go of
                // the working one.
                items[sub].clear();
            }
        }
        // Extras follow the root's own cameras and sub-stations, and only in the standard tree.
        // With no stations the early return leaves them out.
        if (!failover)
            items[0] += topology.value(QStringLiteral("topologyExtras")).toList();
        // No node lists the root as a sub-station, so its record is made here, without takeover
        // roles even in the failover tree.
        QVariantMap root = stationRecord(nodes[0], false);
        root.insert(QStringLiteral("children"), children(items[0]));
        return level("topology", QVariantList{root});
    };

    QVariantList cameraItems, locationItems, logicalItems;
    // Runs on across stations to keep the logical ids distinct: if the root has two cameras, they
    // are LT_1 and LT_2, and the next camera is LT_3. The ids follow position, so they shift when
    // cameras are added or removed before them.
    int row = 0;
    // Every station gets a location entry and a folder, even without cameras. Both lists are flat:
    // a sub-station's entry stands beside its parent's, not inside it.
    for (const Node &n : qAsConst(nodes)) {
        QVariantList locations, rows;
        for (int c : n.cameras) {
            const QVariantMap &f = facts[c];
            const QVariant id = f.value(QStringLiteral("nodeID"));
            // The device tree's record without its node type, and where the camera is.
            QVariantMap r{{QStringLiteral("idRole"), id},
                          {QStringLiteral("nodeIDRole"), id},
                          {QStringLiteral("connectedRole"), f.value(QStringLiteral("connected")).toBool()},
                          {QStringLiteral("recordingRole"), f.value(QStringLiteral("recording")).toBool()},
                          {QStringLiteral("parentNodeIdRole"), n.id},
                          {QStringLiteral("parentStationIDRole"), n.id},
                          {QStringLiteral("relayPathRole"), n.id},
                          {QStringLiteral("brandRole"), f.value(QStringLiteral("brand"), QStringLiteral("KRVN")).toString()},
                          {QStringLiteral("baseIndexRole"), 0},
                          {QStringLiteral("diNumRole"), f.value(QStringLiteral("inputs")).toInt()},
                          {QStringLiteral("doNumRole"), f.value(QStringLiteral("outputs")).toInt()}};
            copy(r, "nameRole", f, "name");
            copy(r, "camTypeRole", f, "type");
            // Here typeRole holds the camera's own type, whereas in the logical tree the same role
            // holds a LogicalType number.
            copy(r, "typeRole", f, "type");
            copy(r, "ipRole", f, "ip");
            cameraItems.append(r);

            QVariantMap location{{QStringLiteral("idRole"), id},
                                 {QStringLiteral("locationRole"), QStringLiteral("LOC_") + id.toString()},
                                 {QStringLiteral("queryFromRole"), 0},
                                 {QStringLiteral("relayPathRole"), n.id}};
            copy(location, "nameRole", f, "name");
            locations.append(location);

            QVariantMap logical{{QStringLiteral("idRole"), QStringLiteral("LT_%1").arg(++row)},
                                {QStringLiteral("typeRole"), LogicalCamera},
                                {QStringLiteral("cameraNodeIDRole"), id},
                                {QStringLiteral("parentStationIDRole"), n.id},
                                {QStringLiteral("settingStatusRole"), 0},
                                {QStringLiteral("joystickKeyRole"), -1},
                                {QStringLiteral("connectedRole"), f.value(QStringLiteral("connected")).toBool()},
                                {QStringLiteral("recordingRole"), f.value(QStringLiteral("recording")).toBool()},
                                {QStringLiteral("nodeTypeRole"), CameraNode}};
            copy(logical, "nameRole", f, "name");
            copy(logical, "camTypeRole", f, "type");
            rows.append(logical);
        }
        QVariantMap location{{QStringLiteral("idRole"), n.id},
                             {QStringLiteral("relayPathRole"), n.id},
                             {QStringLiteral("children"), children(locations)}};
        copy(location, "nameRole", n.facts, "name");
        locationItems.append(location);
        // The root's id is empty, so its folder is named LF_root instead of a bare prefix.
        QVariantMap folder{
            {QStringLiteral("idRole"), QStringLiteral("LF_") + (n.id.isEmpty() ? QStringLiteral("root") : n.id)},
            {QStringLiteral("typeRole"), LogicalFolder},
            {QStringLiteral("cameraNodeIDRole"), QString()},
            {QStringLiteral("children"), children(rows)}};
        copy(folder, "nameRole", n.facts, "name");
        logicalItems.append(folder);
    }
    // Unlike topologyExtras, these are added even when there are no stations.
    logicalItems += topology.value(QStringLiteral("logicalTreeExtras")).toList();

    // A missing key yields an empty list, so each model is present in the result whatever the
    // input lacks.
    auto listed = [&topology](const char *key) { return topology.value(QLatin1String(key)).toList(); };
    return QVariantMap{
        {QStringLiteral("standardTopology"), tree(false)},
        {QStringLiteral("failoverTopology"), tree(true)},
        {QStringLiteral("camera"), level("camera", cameraItems)},
        {QStringLiteral("location"), level("location", locationItems)},
        {QStringLiteral("logicalTree"), level("logicalTree", logicalItems)},
        {QStringLiteral("externalDevice"), level("externalDevice", listed("externalDevices"))},
        {QStringLiteral("cameraDiDo"), level("dido", listed("cameraInputsOutputs"))},
        {QStringLiteral("stationDiDo"), level("dido", listed("stationInputsOutputs"))},
        {QStringLiteral("area"), level("area", listed("areas"))},
    };
}
