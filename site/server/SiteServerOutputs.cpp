// The digital inputs and outputs of the site's cameras, stations and external devices: outputs the
// clients set, kept for the run, and inputs that follow the cameras' alarm schedules.
#include "SiteServer.h"

#include "SiteEvents.h"
#include "SiteProtocol.h"

#include <QDateTime>

namespace {
const QString kCamera = QStringLiteral("camera");
const QString kStation = QStringLiteral("station");
const QString kExternal = QStringLiteral("externalDevice");
} // namespace

void SiteServer::loadInputsOutputs()
{
    const auto add = [this](const QJsonArray &rows, const QString &kind) {
        for (const QJsonValue &v : rows) {
            const QJsonObject o = v.toObject();
            InputOutput io;
            io.id = o.value(QLatin1String("idRole")).toString();
            io.device = o.value(QLatin1String("parentNodeIdRole")).toString();
            io.kind = kind;
            io.output = o.value(QLatin1String("typeRole")).toInt() == 1;
            io.index = o.value(QLatin1String("baseIndexRole")).toInt();
            io.rising = o.value(QLatin1String("valueRole")).toInt() == 1;
            if (io.id.isEmpty() || io.device.isEmpty())
                continue;
            // A camera's first input is wired to what raises its alarms.
            if (kind == kCamera && !io.output && io.index == 1) {
                if (const SiteDescription::Camera *c = m_site.camera(io.device)) {
                    QVector<SiteEventSchedule> schedule;
                    SiteEvents::parseSchedule(c->facts.value(QLatin1String("media")).toObject().value(QLatin1String("events")),
                                              &schedule);
                    for (const SiteEventSchedule &s : qAsConst(schedule))
                        if (s.type == SiteEvents::typeOf(QStringLiteral("alarm")))
                            io.alarms.append(s);
                }
            }
            m_io.append(io);
        }
    };
    add(m_site.section("cameraInputsOutputs").toArray(), kCamera);
    add(m_site.section("stationInputsOutputs").toArray(), kStation);
    for (const QJsonValue &d : m_site.section("externalDevices").toArray())
        add(d.toObject().value(QLatin1String("children")).toObject().value(QLatin1String("items")).toArray(), kExternal);
}

bool SiteServer::risingNow(const InputOutput &io, qint64 nowMs)
{
    if (io.output || io.alarms.isEmpty())
        return io.rising;
    for (const SiteEventSchedule &s : io.alarms) {
        // the start of the period's event at or before now
        const qint64 start = nowMs - (((nowMs - s.atMs) % s.everyMs) + s.everyMs) % s.everyMs;
        if (nowMs < start + s.lengthMs)
            return true;
    }
    return false;
}

bool SiteServer::mayUse(const QString &user, const InputOutput &io) const
{
    return io.kind != kCamera || mayView(user, io.device);
}

QVariantMap SiteServer::setOutput(const QString &user, const QVariantMap &request)
{
    const QString cameraId = request.value(QStringLiteral("cameraId")).toString();
    const QString relayPath = request.value(QStringLiteral("relayPath")).toString();
    const QVariant numberValue = request.value(QStringLiteral("number"));
    bool whole = false;
    const int number = numberValue.toInt(&whole);
    QVariantMap reply{{QStringLiteral("success"), false},     {QStringLiteral("deviceId"), cameraId},
                      {QStringLiteral("relayPath"), relayPath}, {QStringLiteral("number"), numberValue},
                      {QStringLiteral("error"), QString()}};
    // A station's own outputs name it by its relay path; a camera or device under a station by both.
    QString device = cameraId == QLatin1String("__self__") ? relayPath
                     : relayPath.isEmpty()                  ? cameraId
                                                            : relayPath + QLatin1Char('/') + cameraId;
    // The site names its inputs and outputs "<device>_DO_<n>", which the program's output control
    // takes whole as the camera part of the output's node id: such a name stands for its device.
    for (const InputOutput &io : qAsConst(m_io))
        if (io.id == device) {
            device = io.device;
            break;
        }
    if (!whole || request.value(QStringLiteral("rising")).userType() != QMetaType::Bool) {
        reply.insert(QStringLiteral("error"), QStringLiteral("no output number or level"));
        return reply;
    }
    for (InputOutput &io : m_io) {
        if (!io.output || io.device != device || io.index != number - 1)
            continue;
        if (!mayUse(user, io))
            break;
        io.rising = request.value(QStringLiteral("rising")).toBool();
        reply.insert(QStringLiteral("success"), true);
        reply.insert(QStringLiteral("output"), io.id);
        reply.insert(QStringLiteral("device"), io.device);
        reply.insert(QStringLiteral("kind"), io.kind);
        reply.insert(QStringLiteral("index"), io.index);
        reply.insert(QStringLiteral("rising"), io.rising);
        emit outputSet(user, io.id, io.rising);
        return reply;
    }
    reply.insert(QStringLiteral("error"), QStringLiteral("no output %1 of %2").arg(number).arg(device));
    return reply;
}

QVariantMap SiteServer::inputsOutputs(const QString &user) const
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QVariantList states;
    for (const InputOutput &io : m_io) {
        if (!mayUse(user, io))
            continue;
        states.append(QVariantMap{{QStringLiteral("id"), io.id},         {QStringLiteral("device"), io.device},
                                  {QStringLiteral("kind"), io.kind},     {QStringLiteral("output"), io.output},
                                  {QStringLiteral("index"), io.index},   {QStringLiteral("rising"), risingNow(io, now)}});
    }
    return QVariantMap{{QStringLiteral("states"), states}};
}

void SiteServer::applyInputOutputLevels(QVariantMap *reply) const
{
    if (m_io.isEmpty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QHash<QString, int> levels; // input or output node id -> 0 low, 1 high
    QHash<QString, int> byDevice; // "device|output|index" -> the same
    for (const InputOutput &io : m_io) {
        const int level = risingNow(io, now) ? 1 : 0;
        levels.insert(io.id, level);
        byDevice.insert(io.device + QLatin1Char('|') + QString::number(io.output) + QLatin1Char('|') +
                            QString::number(io.index),
                        level);
    }
    const auto rows = [&levels](QVariantList list) {
        for (QVariant &v : list) {
            QVariantMap row = v.toMap();
            const auto it = levels.constFind(row.value(QStringLiteral("idRole")).toString());
            if (it != levels.cend())
                row.insert(QStringLiteral("valueRole"), *it);
            v = row;
        }
        return list;
    };
    for (const char *key : {"cameraInputsOutputs", "stationInputsOutputs"})
        if (reply->contains(QLatin1String(key)))
            reply->insert(QLatin1String(key), rows(reply->value(QLatin1String(key)).toList()));
    if (reply->contains(QStringLiteral("externalDevices"))) {
        QVariantList devices = reply->value(QStringLiteral("externalDevices")).toList();
        for (QVariant &d : devices) {
            QVariantMap device = d.toMap();
            QVariantMap children = device.value(QStringLiteral("children")).toMap();
            children.insert(QStringLiteral("items"), rows(children.value(QStringLiteral("items")).toList()));
            device.insert(QStringLiteral("children"), children);
            d = device;
        }
        reply->insert(QStringLiteral("externalDevices"), devices);
    }
    // The logical tree's input and output rows (types 2 and 3) name their device and index.
    std::function<QVariantList(QVariantList)> tree = [&](QVariantList list) {
        for (QVariant &v : list) {
            QVariantMap row = v.toMap();
            const int type = row.value(QStringLiteral("typeRole")).toInt();
            if (type == 2 || type == 3) {
                const auto it = byDevice.constFind(row.value(QStringLiteral("cameraNodeIDRole")).toString() +
                                                   QLatin1Char('|') + QString::number(type == 3) + QLatin1Char('|') +
                                                   QString::number(row.value(QStringLiteral("didoIndexRole")).toInt()));
                if (it != byDevice.cend())
                    row.insert(QStringLiteral("didoValueRole"), *it);
            }
            if (row.contains(QStringLiteral("children"))) {
                QVariantMap children = row.value(QStringLiteral("children")).toMap();
                children.insert(QStringLiteral("items"), tree(children.value(QStringLiteral("items")).toList()));
                row.insert(QStringLiteral("children"), children);
            }
            v = row;
        }
        return list;
    };
    if (reply->contains(QStringLiteral("logicalTreeExtras")))
        reply->insert(QStringLiteral("logicalTreeExtras"), tree(reply->value(QStringLiteral("logicalTreeExtras")).toList()));
}
