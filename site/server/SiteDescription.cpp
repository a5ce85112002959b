/*
 * Reads one JSON description of a site, checks it and answers questions from it. A parse takes the
 * sections in the order of their references: users, stations, cameras, then maps, recordings and
 * GPS tracks, and the first fault ends it with a line of text. Stations and cameras are kept in
 * vectors in document order, with a hash from id to position beside each for the lookups. The
 * const methods build the topology, the models and the stream fixture from these vectors and the
 * kept document, so they need a successful parse first.
 */
#include "SiteDescription.h"

#include "SiteAnalytics.h"
#include "SiteEvents.h"
#include "SiteTopology.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
// Why a camera's "smartSearchII" facts cannot be the site's, or empty: an object with the analytics
// version the camera runs, and optionally its person-detection area, whose field of view on the
// picture ("Fov" of "Fov") is a polygon of at least three points of 0 to 10000.
QString smartSearchIIFault(const QJsonValue &smart)
{
    // A missing key is a camera without this feature and passes. An explicit JSON null is not
    // undefined, so it goes on to the object check and is refused.
    if (smart.isUndefined())
        return QString();
    if (!smart.isObject())
        return QStringLiteral("\"smartSearchII\" is not an object");
    const QJsonObject o = smart.toObject();
    // A version that is not a string reads as empty here, so a bare number such as 6 is refused
    // too.
    if (o.value(QLatin1String("vcaVersion")).toString().isEmpty())
        return QStringLiteral("\"smartSearchII\" names no \"vcaVersion\"");
    const QJsonValue area = o.value(QLatin1String("humanDetectionArea"));
    if (area.isUndefined())
        return QString();
    // A wrong type at any step of this chain yields an empty object or array, so a malformed area
    // ends up as a polygon of no points and fails the size check below.
    const QJsonArray fov = area.toObject().value(QLatin1String("Fov")).toObject().value(QLatin1String("Fov")).toArray();
    // The flag starts from the point count and can then turn false but not true again: two points
    // fail even when both lie in range.
    bool inside = fov.size() >= 3;
    for (const QJsonValue &p : fov) {
        const QJsonValue x = p.toObject().value(QLatin1String("x")), y = p.toObject().value(QLatin1String("y"));
        // The type checks matter because a missing or textual coordinate would convert to 0 and
        // pass the range check. Both ends count as inside, so 0 and 10000 are accepted.
        inside = inside && x.isDouble() && y.isDouble() && x.toDouble() >= 0 && x.toDouble() <= 10000
                 && y.toDouble() >= 0 && y.toDouble() <= 10000;
    }
    return inside ? QString()
                  : QStringLiteral("the person-detection area's field of view is no polygon of points from 0 to 10000");
}

// Why a camera's "ptz" facts cannot be the site's, or empty: an object whose presets and patrols
// each have a token of their own (the commands name them by it).
QString ptzFault(const QJsonValue &ptz)
{
    if (ptz.isUndefined())
        return QString();
    if (!ptz.isObject())
        return QStringLiteral("\"ptz\" is not an object");
    for (const char *list : {"presets", "patrols"}) {
        // Either list may be absent, and an absent one gives an empty loop below.
        const QJsonValue entries = ptz.toObject().value(QLatin1String(list));
        if (!entries.isUndefined() && !entries.isArray())
            return QStringLiteral("PTZ %1 are not a list").arg(QLatin1String(list));
        // The set is new for each list, so a preset and a patrol may share a token while two
        // presets may not.
        QSet<QString> tokens;
        for (const QJsonValue &e : entries.toArray()) {
            const QString token = e.toObject().value(QLatin1String("token")).toString();
            if (token.isEmpty() || tokens.contains(token))
                return QStringLiteral("PTZ %1 without a token or with one token twice").arg(QLatin1String(list));
            tokens.insert(token);
        }
    }
    return QString();
}

// The id up to its last slash: "S_2/S_3" gives "S_2". An id without a slash gives an empty string,
// which stands for the server itself.
QString parentOf(const QString &stationId)
{
    const int slash = stationId.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : stationId.left(slash);
}

} // namespace

// Wraps each step of the station path in braces. Empty steps are dropped, so the server's empty id
// gives an empty path and not "{}".
QString SiteDescription::bracedRelayPath(const QString &stationId)
{
    QStringList parts;
    for (const QString &p : stationId.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << QLatin1Char('{') + p + QLatin1Char('}');
    return parts.join(QLatin1Char('/'));
}

// Reads the whole file and leaves the checking to parse, putting the path before its fault so that
// the message tells which file is meant. When the file cannot be opened, parse is not reached and
// the earlier contents stay.
QString SiteDescription::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(path);
    const QString error = parse(f.readAll());
    return error.isEmpty() ? error : path + QStringLiteral(": ") + error;
}

// Fills the object from the text in one pass. Text that is not a JSON object leaves the earlier
// contents alone. Any later fault leaves what was read up to it, so after an error the object must
// not be used as a site.
QString SiteDescription::parse(const QByteArray &json)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError)
        return QStringLiteral("not JSON (%1 at offset %2)").arg(pe.errorString()).arg(pe.offset);
    if (!doc.isObject())
        return QStringLiteral("not a JSON object");
    *this = SiteDescription();
    // The object was just reset, so a second parse does not add to the users, stations and indexes
    // of the first. Pointers handed out earlier by user, camera, station or gpsTrack are no longer
    // valid from here.
    m_doc = doc.object();
    m_server = m_doc.value(QLatin1String("server")).toObject();
    if (m_server.value(QLatin1String("name")).toString().isEmpty())
        return QStringLiteral("the server has no name");

    for (const QJsonValue &v : m_doc.value(QLatin1String("users")).toArray()) {
        const QJsonObject o = v.toObject();
        User u;
        u.name = o.value(QLatin1String("name")).toString();
        u.password = o.value(QLatin1String("password")).toString();
        // Lower case is the form checkPassword compares with, so the document may write the hex
        // digits in either case.
        u.hash = o.value(QLatin1String("hash")).toString().toLower();
        // A given hash wins over the password, and a user may have the hash alone. The hash is
        // made from the UTF-8 bytes, as checkPassword does it.
        if (u.hash.isEmpty() && !u.password.isEmpty())
            u.hash = QString::fromLatin1(QCryptographicHash::hash(u.password.toUtf8(), QCryptographicHash::Sha256).toHex());
        u.directory = o.value(QLatin1String("kind")).toString() == QLatin1String("ad");
        u.permissions = o.value(QLatin1String("permissions")).toArray();
        if (u.name.isEmpty() || u.hash.isEmpty())
            return QStringLiteral("a user without a name or password");
        // The cameras are not read yet at this point, so the names are only collected here and
        // checked against the camera index further down.
        for (const QJsonValue &c : o.value(QLatin1String("cameras")).toArray()) {
            if (c.toString() == QLatin1String("*"))
                u.allCameras = true;
            else
                u.cameras.insert(c.toString());
        }
        m_users.append(u);
    }
    // A site without users is refused, and so is one whose "users" is not a list, since that reads
    // as an empty list.
    if (m_users.isEmpty())
        return QStringLiteral("no users");

    for (const QJsonValue &v : m_doc.value(QLatin1String("stations")).toArray()) {
        const QJsonObject o = v.toObject();
        Station s{o.value(QLatin1String("id")).toString(), o};
        // The index holds the stations read so far, which is enough to find a second use of the
        // same id.
        if (s.id.isEmpty() || m_stationIndex.contains(s.id))
            return QStringLiteral("station \"%1\" is unnamed or named twice").arg(s.id);
        // Parents must come before their children: "S_2/S_3" is accepted once "S_2" is in the
        // index. A station without a parent hangs directly under the server.
        const QString parent = parentOf(s.id);
        if (!parent.isEmpty() && !m_stationIndex.contains(parent))
            return QStringLiteral("station \"%1\" is under unknown station \"%2\"").arg(s.id, parent);
        const QJsonValue generation = o.value(QLatin1String("generation"));
        // The comparison is between JSON values, so the text "1" is not the number 1 and is
        // refused. A missing generation is allowed.
        if (!generation.isUndefined() && generation != QJsonValue(1) && generation != QJsonValue(2))
            return QStringLiteral("station \"%1\" runs no server generation 1 or 2").arg(s.id);
        // The size before the append is the position the station is about to get, so the index
        // entry has to be made first.
        m_stationIndex.insert(s.id, m_stations.size());
        m_stations.append(s);
    }
    for (const QJsonValue &v : m_doc.value(QLatin1String("cameras")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString id = o.value(QLatin1String("id")).toString();
        const QString station = o.value(QLatin1String("station")).toString();
        // The slash separates station and camera in a node id. With one in its own id, camera
        // "S_2/C_1" on the server could not be told from camera "C_1" on station "S_2".
        if (id.isEmpty() || id.contains(QLatin1Char('/')))
            return QStringLiteral("camera \"%1\" has no id or an id with \"/\"").arg(id);
        if (!station.isEmpty() && !m_stationIndex.contains(station))
            return QStringLiteral("camera \"%1\" names unknown station \"%2\"").arg(id, station);
        // The schedule is parsed here for its fault alone and then dropped, like the analytics
        // below. The camera keeps its facts as written in the document.
        QVector<SiteEventSchedule> schedule;
        const QString eventError =
            SiteEvents::parseSchedule(o.value(QLatin1String("media")).toObject().value(QLatin1String("events")), &schedule);
        if (!eventError.isEmpty())
            return QStringLiteral("camera \"%1\": %2").arg(id, eventError);
        SiteCameraAnalytics analytics;
        const QString analyticsError =
            SiteAnalytics::parse(o.value(QLatin1String("media")).toObject().value(QLatin1String("analytics")), &analytics);
        if (!analyticsError.isEmpty())
            return QStringLiteral("camera \"%1\": %2").arg(id, analyticsError);
        const QString ptzError = ptzFault(o.value(QLatin1String("ptz")));
        if (!ptzError.isEmpty())
            return QStringLiteral("camera \"%1\": %2").arg(id, ptzError);
        const QString smartError = smartSearchIIFault(o.value(QLatin1String("smartSearchII")));
        if (!smartError.isEmpty())
            return QStringLiteral("camera \"%1\": %2").arg(id, smartError);
        // Camera "C_1" on station "S_2" becomes "S_2/C_1", and on the server it stays "C_1".
        Camera c{station.isEmpty() ? id : station + QLatin1Char('/') + id, station, o};
        // Uniqueness is checked on the node id, so two stations may each have a "C_1".
        if (m_cameraIndex.contains(c.nodeId))
            return QStringLiteral("camera \"%1\" is named twice").arg(c.nodeId);
        m_cameraIndex.insert(c.nodeId, m_cameras.size());
        m_cameras.append(c);
    }
    // Now that every camera is known, the names the users gave can be checked. They must be node
    // ids, and names listed beside "*" are checked as well.
    for (const User &u : qAsConst(m_users))
        for (const QString &c : u.cameras)
            if (!m_cameraIndex.contains(c))
                return QStringLiteral("user \"%1\" may see unknown camera \"%2\"").arg(u.name, c);
    // The tree is built in a local array and stored only when it has no fault, so m_maps does not
    // hold half a tree.
    QJsonArray maps;
    const QString mapError = parseMaps(m_doc.value(QLatin1String("maps")).toArray(), QString(), 0, &maps);
    if (!mapError.isEmpty())
        return mapError;
    m_maps = QJsonObject{{QStringLiteral("kind"), QStringLiteral("emap")}, {QStringLiteral("items"), maps}};
    const QJsonObject recordings = m_doc.value(QLatin1String("recordings")).toObject();
    // A recording that names no camera is refused too, because the empty string is not a node id
    // in the index.
    for (auto it = recordings.begin(); it != recordings.end(); ++it) {
        const QString cam = it.value().toObject().value(QLatin1String("camera")).toString();
        if (!m_cameraIndex.contains(cam))
            return QStringLiteral("recording \"%1\" of unknown camera \"%2\"").arg(it.key(), cam);
    }
    for (const QJsonValue &v : m_doc.value(QLatin1String("gps")).toObject().value(QLatin1String("receivers")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString id = o.value(QLatin1String("idRole")).toString();
        // A receiver without a track is valid. It gets no entry, which is why gpsTrack answers
        // null for it.
        if (!o.contains(QLatin1String("track")))
            continue;
        SiteGpsTrack track;
        const QString error = SiteGpsTrack::parse(o.value(QLatin1String("track")), &track);
        if (!error.isEmpty())
            return QStringLiteral("GPS receiver \"%1\": %2").arg(id, error);
        // Of two receivers with the same id, the later track replaces the earlier one.
        m_gpsTracks.insert(id, track);
    }
    return QString();
}

// Checks one level of the map tree and appends a record for each entry to items, calling itself
// for the children of an area. The top level starts with an empty parent id and depth 0. On a
// fault items may already hold some records, and the callers drop them.
QString SiteDescription::parseMaps(const QJsonArray &level, const QString &parentId, int depth, QJsonArray *items)
{
    // Deeper trees than any site draws are refused before they can exhaust the stack.
    constexpr int kMaxDepth = 16;
    // Depth counts the areas above this level. Level 16 may still hold maps, but an area there is
    // refused even when empty, since its children are always visited at depth 17.
    if (depth > kMaxDepth)
        return QStringLiteral("maps under \"%1\" are nested deeper than %2 areas").arg(parentId, QString::number(kMaxDepth));
    // Names need to differ only within one level, because the parent's path keeps equal names in
    // different areas apart.
    QSet<QString> names;
    for (const QJsonValue &v : level) {
        const QJsonObject o = v.toObject();
        const QString name = o.value(QLatin1String("name")).toString();
        // Ids are paths of names: a name that is a path step of its own would name another map.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
            || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            return QStringLiteral("map \"%1\" under \"%2\" has no usable name").arg(name, parentId);
        if (names.contains(name))
            return QStringLiteral("map \"%1\" is named twice under \"%2\"").arg(name, parentId);
        names.insert(name);
        // Ids begin with a slash: "Campus" at the top becomes "/Campus", and "Parking" in it
        // "/Campus/Parking".
        const QString id = parentId + QLatin1Char('/') + name;
        const bool area = o.value(QLatin1String("area")).toBool();
        // An entry without "area" counts as a map. Children given to it are reported, as they
        // would otherwise be lost without a word.
        if (!area && o.contains(QLatin1String("children")))
            return QStringLiteral("map \"%1\" is not an area but has children").arg(id);
        // Both id roles carry the same path. A map without a "subType" gets 1, the picture kind,
        // while an area gets 0 whatever the document says.
        QJsonObject record{{QStringLiteral("idRole"), id},
                           {QStringLiteral("mapIDRole"), id},
                           {QStringLiteral("nameRole"), name},
                           {QStringLiteral("mapTypeRole"), area ? 1 : 0},
                           {QStringLiteral("mapSubTypeRole"), area ? 0 : o.value(QLatin1String("subType")).toInt(1)},
                           {QStringLiteral("persistentRole"), o.value(QLatin1String("persistent")).toBool()}};
        // a map's items document and the plan the local site draws for its picture
        for (const char *key : {"widgets", "picture"})
            if (o.contains(QLatin1String(key)))
                record.insert(QLatin1String(key), o.value(QLatin1String(key)));
        if (area) {
            // An area without children still gets a child level, with an empty item list.
            QJsonArray children;
            const QString error = parseMaps(o.value(QLatin1String("children")).toArray(), id, depth + 1, &children);
            if (!error.isEmpty())
                return error;
            record.insert(QStringLiteral("children"), QJsonObject{{QStringLiteral("items"), children}});
        }
        items->append(record);
    }
    return QString();
}

// Searches in document order with an exact, case-sensitive match. The pointer leads into m_users
// and lasts until the next parse.
const SiteDescription::User *SiteDescription::user(const QString &name) const
{
    for (const User &u : m_users)
        if (u.name == name)
            return &u;
    return nullptr;
}

// With hashed set, the caller passes the hex digest itself, in either case. Otherwise the clear
// text is hashed here and compared with the stored digest.
bool SiteDescription::checkPassword(const QString &userName, const QString &password, bool hashed) const
{
    const User *u = user(userName);
    // An unknown user and an empty password both fail before anything is compared.
    if (!u || password.isEmpty())
        return false;
    return hashed ? password.toLower() == u->hash
                  : QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex() == u->hash.toLatin1();
}

// The order of the checks decides the answer: an unknown camera is refused to everyone, then an
// empty user name, meaning no particular user, sees every camera, and then the user's own list
// counts. A name that is not in the document sees nothing.
bool SiteDescription::mayView(const QString &userName, const QString &nodeId) const
{
    if (!m_cameraIndex.contains(nodeId))
        return false;
    if (userName.isEmpty())
        return true;
    const User *u = user(userName);
    return u && (u->allCameras || u->cameras.contains(nodeId));
}

// Takes the full node id, "S_2/C_1", and answers null for an unknown one. The pointer leads into
// m_cameras and lasts until the next parse.
const SiteDescription::Camera *SiteDescription::camera(const QString &nodeId) const
{
    const auto it = m_cameraIndex.constFind(nodeId);
    return it == m_cameraIndex.constEnd() ? nullptr : &m_cameras[*it];
}

// The server has no record among the stations, so its empty id gives null here.
const SiteDescription::Station *SiteDescription::station(const QString &id) const
{
    const auto it = m_stationIndex.constFind(id);
    return it == m_stationIndex.constEnd() ? nullptr : &m_stations[*it];
}

QVariantMap SiteDescription::topology(const QString &userName) const
{
    // Copies just the listed keys that are present, so a missing fact stays missing and does not
    // turn into a null. Facts off the list, such as a station's password, do not reach the reply.
    // A new fact has to be added to its list to be sent.
    auto facts = [](const QJsonObject &from, std::initializer_list<const char *> keys) {
        QVariantMap out;
        for (const char *key : keys) {
            const auto it = from.constFind(QLatin1String(key));
            if (it != from.constEnd())
                out.insert(QLatin1String(key), it.value().toVariant());
        }
        return out;
    };
    static const std::initializer_list<const char *> kStation{"name",      "connected",   "address",    "httpPort",
                                                              "httpsPort", "wifiAddress", "takenOverBy", "generation"};
    // The server itself is the root station "" of every tree, of this generation's server software; a
    // station says which it runs when the site describes it.
    constexpr int kGeneration = 2;
    QVariantList stations;
    stations.reserve(m_stations.size() + 1);
    // These inserts come after the copied facts and replace them: the server is connected and of
    // generation 2 whatever its own section says.
    QVariantMap root = facts(m_server, kStation);
    root.insert(QStringLiteral("id"), QString());
    root.insert(QStringLiteral("connected"), true);
    root.insert(QStringLiteral("generation"), kGeneration);
    stations.append(root);
    // Stations are listed for every user. Only cameras and the items tied to them are filtered.
    for (const Station &s : m_stations) {
        QVariantMap o = facts(s.facts, kStation);
        o.insert(QStringLiteral("id"), s.id);
        stations.append(o);
    }
    QVariantList cameras;
    cameras.reserve(m_cameras.size());
    for (const Camera &c : m_cameras) {
        if (c.facts.value(QLatin1String("addedLater")).toBool() || !mayView(userName, c.nodeId))
            continue;
        QVariantMap o =
            facts(c.facts, {"name", "type", "model", "connected", "recording", "ip", "brand", "inputs", "outputs"});
        // What a PTZ camera can do travels with the topology; its presets and patrols are asked for.
        if (c.facts.contains(QLatin1String("ptz")))
            o.insert(QStringLiteral("ptz"), facts(c.facts.value(QLatin1String("ptz")).toObject(),
                                                  {"panTilt", "zoomModule", "zoom", "focus", "iris", "tracking", "area", "washer"}));
        // A camera whose station searches its own analytics (smart search II) tells the version it
        // runs and whether it detects people; the area itself is asked for.
        if (c.facts.contains(QLatin1String("smartSearchII"))) {
            const QJsonObject smart = c.facts.value(QLatin1String("smartSearchII")).toObject();
            o.insert(QStringLiteral("smartSearchII"),
                     QVariantMap{{QStringLiteral("vcaVersion"), smart.value(QLatin1String("vcaVersion")).toString()},
                                 {QStringLiteral("humanDetection"), smart.contains(QLatin1String("humanDetectionArea"))}});
        }
        // The document's own "id" is not passed on. The node id takes its place, as it is unique
        // across stations.
        o.insert(QStringLiteral("nodeID"), c.nodeId);
        o.insert(QStringLiteral("station"), c.station);
        cameras.append(o);
    }
    // Inputs and outputs of cameras the user may not see are not the user's either.
    auto visible = [&](const QJsonArray &items, const char *cameraKey) {
        QJsonArray out;
        for (const QJsonValue &v : items) {
            QJsonObject o = v.toObject();
            const QString cam = o.value(QLatin1String(cameraKey)).toString();
            // An item is dropped only if it names a camera of this site that the user may not see.
            // One that names no camera, such as a grouping item, is kept. A dropped item takes its
            // children with it.
            if (m_cameraIndex.contains(cam) && !mayView(userName, cam))
                continue;
            if (o.contains(QLatin1String("children"))) {
                // This is a copy, so the filtered child list must be put back into it, and the
                // copy into the item, to take effect. Other keys beside "items" are kept.
                QJsonObject ch = o.value(QLatin1String("children")).toObject();
                ch.insert(QStringLiteral("items"), [&] {
                    QJsonArray kept;
                    for (const QJsonValue &c : ch.value(QLatin1String("items")).toArray()) {
                        const QString n = c.toObject().value(QLatin1String(cameraKey)).toString();
                        if (!m_cameraIndex.contains(n) || mayView(userName, n))
                            kept.append(c);
                    }
                    return kept;
                }());
                o.insert(QStringLiteral("children"), ch);
            }
            out.append(o);
        }
        return out.toVariantList();
    };
    // A missing section gives an empty list, so the reply has the same keys for every site.
    auto section = [this](const char *key) { return m_doc.value(QLatin1String(key)).toArray().toVariantList(); };
    return QVariantMap{{QStringLiteral("stations"), stations},
                       {QStringLiteral("cameras"), cameras},
                       {QStringLiteral("topologyExtras"), section("topologyExtras")},
                       {QStringLiteral("logicalTreeExtras"),
                        visible(m_doc.value(QLatin1String("logicalTreeExtras")).toArray(), "cameraNodeIDRole")},
                       {QStringLiteral("externalDevices"), section("externalDevices")},
                       {QStringLiteral("cameraInputsOutputs"),
                        visible(m_doc.value(QLatin1String("cameraInputsOutputs")).toArray(), "parentNodeIdRole")},
                       {QStringLiteral("stationInputsOutputs"), section("stationInputsOutputs")},
                       {QStringLiteral("areas"), section("areas")}};
}

// Goes through the topology reply, so the models hold the same cameras for a user as the topology
// does.
QJsonObject SiteDescription::models(const QString &userName) const
{
    return QJsonObject{{QStringLiteral("models"), QJsonObject::fromVariantMap(SiteTopology::models(topology(userName)))}};
}

// Collects what is needed to serve the streams, for the whole site and not for one user: cameras
// are not filtered here, and those marked "addedLater" are included.
QJsonObject SiteDescription::streamFixture() const
{
    QJsonArray users;
    for (const User &u : m_users) {
        // The password is empty for a user whom the document gives only a hash.
        QJsonObject o{{QStringLiteral("name"), u.name}, {QStringLiteral("password"), u.password},
                      {QStringLiteral("hash"), u.hash}};
        if (u.directory)
            o.insert(QStringLiteral("kind"), QStringLiteral("ad"));
        users.append(o);
    }
    QJsonObject server;
    // A key the server section lacks reads as undefined, and inserting an undefined value adds no
    // key.
    for (const char *key : {"address", "httpPort", "httpsPort"})
        server.insert(QLatin1String(key), m_server.value(QLatin1String(key)));
    server.insert(QStringLiteral("users"), users);

    // Stations a client can reach directly carry a station password.
    QJsonArray stations;
    for (const Station &s : m_stations) {
        if (!s.facts.contains(QLatin1String("password")))
            continue;
        QJsonObject o{{QStringLiteral("id"), s.id}, {QStringLiteral("relayPath"), bracedRelayPath(s.id)}};
        for (const char *key : {"address", "password", "httpPort", "httpsPort", "wifiAddress"})
            if (s.facts.contains(QLatin1String(key)))
                o.insert(QLatin1String(key), s.facts.value(QLatin1String(key)));
        stations.append(o);
    }
    QJsonObject cameras;
    // A camera without "media" has nothing to stream and is left out.
    for (const Camera &c : m_cameras) {
        if (!c.facts.contains(QLatin1String("media")))
            continue;
        // The media section is the base of the entry. Brand and station are added to it from the
        // camera's own facts and replace equal keys in it.
        QJsonObject o = c.facts.value(QLatin1String("media")).toObject();
        o.insert(QStringLiteral("brand"), c.facts.value(QLatin1String("brand")).toString(QStringLiteral("KRVN")));
        if (!c.station.isEmpty())
            o.insert(QStringLiteral("station"), c.station);
        cameras.insert(c.nodeId, o);
    }
    // The one server is wrapped in a list, and the document's "recordings" go out under the name
    // "locations".
    return QJsonObject{{QStringLiteral("epoch"), m_doc.value(QLatin1String("epoch"))},
                       {QStringLiteral("servers"), QJsonArray{server}},
                       {QStringLiteral("stations"), stations},
                       {QStringLiteral("cameras"), cameras},
                       {QStringLiteral("locations"), m_doc.value(QLatin1String("recordings")).toObject()}};
}
