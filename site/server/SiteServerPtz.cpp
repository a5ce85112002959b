// PTZ of the site's cameras: the presets, patrols and PTZ settings a camera's "ptz" facts give, and
// the motion commands (and a fisheye camera's area PTZ: the circle or rectangle drawn on its picture;
// a run of the wiper of a camera that has one), checked against what the camera can do and kept (the
// last one per camera) so a test can read where a command went.
//
//   "ptz": { "panTilt": true, "zoomModule": true, "zoom": true, "iris": true, "focus": true,
//            "tracking": true, "area": true, "washer": true, "defaultOn": false,
//            "presets": [{ "token": "PS_3", "name": "Gate" }],
//            "patrols": [{ "index": 1, "token": "PR_1", "name": "Perimeter" }] }
#include "SiteServer.h"

#include "SiteProtocol.h"

#include <QJsonObject>

#include <cmath>

namespace {

constexpr int kPtzOperation = 16; // the user-management plug-in's PTZ right

// What a command needs of the camera and which arguments it takes.
enum class Need { PanTilt, Zoom, Focus, Iris, Tracking, Area, Washer };
enum class Args {
    None,
    PanTiltSpeeds, // x, y, speed
    Speed,         // one speed
    PresetId,      // a preset's token
    PresetName,    // name, token
    PatrolId,      // a patrol's token
    PatrolName,    // position in the list, index, token
    Area,          // the drawn area: its numbers by name (x, y, radius or width and height, ...)
};

struct Rule
{
    const char *command;
    Need need;
    Args args;
    const char *status; // what the camera reports when it takes the command
};

const Rule kRules[] = {
    {"continuousPanTilt", Need::PanTilt, Args::PanTiltSpeeds, ""},
    {"stopContinuousPanTilt", Need::PanTilt, Args::None, ""},
    {"startPan", Need::PanTilt, Args::None, "panStarted"},
    {"stopPan", Need::PanTilt, Args::None, "panStopped"},
    {"moveToHome", Need::PanTilt, Args::None, ""},
    {"moveToPreset", Need::PanTilt, Args::PresetId, ""},
    {"moveToPresetName", Need::PanTilt, Args::PresetName, ""},
    {"startPatrol", Need::PanTilt, Args::PatrolId, "patrolStarted"},
    {"startPatrolName", Need::PanTilt, Args::PatrolName, "patrolStarted"},
    {"stopPatrol", Need::PanTilt, Args::PatrolId, "patrolStopped"},
    {"startTrack", Need::Tracking, Args::None, "trackStarted"},
    {"zoomIn", Need::Zoom, Args::Speed, ""},
    {"zoomOut", Need::Zoom, Args::Speed, ""},
    {"stopZoom", Need::Zoom, Args::None, ""},
    {"setFocusFar", Need::Focus, Args::None, ""},
    {"setFocusNear", Need::Focus, Args::None, ""},
    {"setFocusAuto", Need::Focus, Args::None, ""},
    {"setFocusSpeed", Need::Focus, Args::Speed, ""},
    {"setIrisOpen", Need::Iris, Args::None, ""},
    {"setIrisClose", Need::Iris, Args::None, ""},
    {"setIrisAuto", Need::Iris, Args::None, ""},
    {"setPanoramicPTZ", Need::Area, Args::Area, ""},
    // one run of the wiper: the camera keeps no on or off of it
    {"setWasherStatusOn", Need::Washer, Args::None, ""},
};

bool capable(const QJsonObject &ptz, Need need)
{
    auto has = [&ptz](const char *key) { return ptz.value(QLatin1String(key)).toBool(); };
    switch (need) {
    case Need::PanTilt:
        return has("panTilt");
    case Need::Zoom:
        return has("zoom") || has("zoomModule");
    case Need::Focus:
        return has("focus");
    case Need::Iris:
        return has("iris");
    case Need::Tracking:
        return has("tracking");
    case Need::Area:
        return has("area");
    case Need::Washer:
        return has("washer");
    }
    return false;
}

// A whole number (not a text) within [low, high].
bool whole(const QVariant &v, int low, int high)
{
    if (!v.canConvert<double>() || v.userType() == QMetaType::QString || v.userType() == QMetaType::Bool)
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) && d == std::floor(d) && d >= low && d <= high;
}

// The entry of a "presets" or "patrols" list with that token, or an empty object.
QJsonObject entryOf(const QJsonObject &ptz, const char *list, const QVariant &token)
{
    if (token.userType() != QMetaType::QString || token.toString().isEmpty())
        return QJsonObject();
    for (const QJsonValue &v : ptz.value(QLatin1String(list)).toArray())
        if (v.toObject().value(QLatin1String("token")).toString() == token.toString())
            return v.toObject();
    return QJsonObject();
}

// Why the arguments are not the command's, or empty; `patrol` gets the patrol they name.
QString argumentFault(const Rule &rule, const QJsonObject &ptz, const QVariantList &args, QString *patrol)
{
    static const int counts[] = {0, 3, 1, 1, 2, 1, 3, 1};
    if (args.size() != counts[int(rule.args)])
        return QStringLiteral("%1 takes %2 arguments").arg(QLatin1String(rule.command)).arg(counts[int(rule.args)]);
    switch (rule.args) {
    case Args::None:
        return QString();
    case Args::PanTiltSpeeds:
        return whole(args[0], -127, 127) && whole(args[1], -127, 127) && whole(args[2], 0, 127)
                   ? QString()
                   : QStringLiteral("pan and tilt are whole numbers from -127 to 127, the speed from 0 to 127");
    case Args::Speed:
        return whole(args[0], 0, 127) ? QString() : QStringLiteral("the speed is a whole number from 0 to 127");
    case Args::PresetId:
        return entryOf(ptz, "presets", args[0]).isEmpty() ? QStringLiteral("no such preset") : QString();
    case Args::PresetName:
        return entryOf(ptz, "presets", args[1]).isEmpty() ? QStringLiteral("no such preset") : QString();
    case Args::Area: {
        // The circle drawn on the whole picture (x, y, radius, ...) or the rectangle on the panorama
        // (position, radius, ...): named numbers, pairs of numbers (a point, a size) or flags.
        auto number = [](const QVariant &v) {
            return v.userType() != QMetaType::QString && v.userType() != QMetaType::Bool && v.canConvert<double>()
                   && std::isfinite(v.toDouble());
        };
        const QVariantMap area = args[0].toMap();
        if (args[0].userType() != QMetaType::QVariantMap || !number(area.value(QStringLiteral("radius"))))
            return QStringLiteral("the area is a map with its radius");
        for (auto it = area.cbegin(); it != area.cend(); ++it) {
            const QVariant &v = it.value();
            const QVariantList pair = v.toList();
            const bool shaped = v.userType() == QMetaType::QVariantList && pair.size() == 2 && number(pair[0])
                                && number(pair[1]);
            if (!number(v) && !shaped && v.userType() != QMetaType::Bool)
                return QStringLiteral("the area's %1 is no number").arg(it.key());
        }
        return QString();
    }
    case Args::PatrolId:
    case Args::PatrolName: {
        const QVariant token = rule.args == Args::PatrolId ? args[0] : args[2];
        if (rule.args == Args::PatrolName && !whole(args[0], 0, 1000))
            return QStringLiteral("the patrol's position is a whole number");
        if (entryOf(ptz, "patrols", token).isEmpty())
            return QStringLiteral("no such patrol");
        *patrol = token.toString();
        return QString();
    }
    }
    return QString();
}

} // namespace

QJsonObject SiteServer::ptzOf(const QString &user, const QString &nodeId) const
{
    const SiteDescription::Camera *c = m_site.camera(nodeId);
    if (!c || !m_site.mayView(user, nodeId))
        return QJsonObject();
    return c->facts.value(QLatin1String("ptz")).toObject();
}

QVariantMap SiteServer::ptzList(const QString &user, const QString &nodeId, const QString &what) const
{
    const bool presets = what == QLatin1String("presets");
    QVariantList out;
    for (const QJsonValue &v : ptzOf(user, nodeId).value(what).toArray()) {
        const QJsonObject e = v.toObject();
        QVariantMap row{{QStringLiteral("token"), e.value(QLatin1String("token")).toString()},
                        {QStringLiteral("name"), e.value(QLatin1String("name")).toString()}};
        if (!presets)
            row.insert(QStringLiteral("index"), e.value(QLatin1String("index")).toInt());
        out.append(row);
    }
    return QVariantMap{{QStringLiteral("nodeID"), nodeId}, {what, out}};
}

QVariantMap SiteServer::ptzSettings(const QString &user, const QString &nodeId) const
{
    return QVariantMap{{QStringLiteral("nodeID"), nodeId},
                       {QStringLiteral("defaultOn"), ptzOf(user, nodeId).value(QLatin1String("defaultOn")).toBool()}};
}

QVariantMap SiteServer::ptzCommand(const QString &user, const QVariantMap &request)
{
    const QString nodeId = request.value(QStringLiteral("nodeID")).toString();
    const QString command = request.value(QStringLiteral("command")).toString();
    const QVariantList args = request.value(QStringLiteral("args")).toList();
    const QVariant stream = request.value(QStringLiteral("stream"));
    QVariantMap reply{{QStringLiteral("nodeID"), nodeId}, {QStringLiteral("command"), command},
                      {QStringLiteral("accepted"), false}, {QStringLiteral("status"), QString()},
                      {QStringLiteral("patrol"), QString()}};
    auto refuse = [&reply](const QString &why) {
        reply.insert(QStringLiteral("error"), why);
        return reply;
    };
    const Rule *rule = nullptr;
    for (const Rule &r : kRules)
        if (command == QLatin1String(r.command))
            rule = &r;
    if (!rule)
        return refuse(QStringLiteral("unknown command"));
    if (!m_site.camera(nodeId) || !m_site.mayView(user, nodeId))
        return refuse(QStringLiteral("no such camera"));
    if (!may(user, kPtzOperation))
        return refuse(QStringLiteral("not allowed"));
    const QJsonObject ptz = ptzOf(user, nodeId);
    if (!capable(ptz, rule->need))
        return refuse(QStringLiteral("the camera cannot do that"));
    if (!whole(stream, 0, 1000))
        return refuse(QStringLiteral("the stream is a whole number"));
    QString patrol;
    const QString fault = argumentFault(*rule, ptz, args, &patrol);
    if (!fault.isEmpty())
        return refuse(fault);
    const QVariantMap record{{QStringLiteral("user"), user}, {QStringLiteral("stream"), stream.toInt()},
                             {QStringLiteral("command"), command}, {QStringLiteral("args"), args}};
    m_lastPtz.insert(nodeId, record);
    emit ptzCommanded(nodeId, record);
    reply.insert(QStringLiteral("accepted"), true);
    reply.insert(QStringLiteral("error"), QString());
    reply.insert(QStringLiteral("status"), QLatin1String(rule->status));
    reply.insert(QStringLiteral("patrol"), patrol);
    return reply;
}
