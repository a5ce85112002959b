#include "SitePluginSupport.h"

// ---- inserting cameras ---------------------------------------------------------------------------

bool SiteDeviceManagerPlugin::insertCamera(const QVariant &name, const QVariant &ip, const QVariant &, const QVariant &,
                                           const QVariant &, const QVariant &port, const QVariant &channel,
                                           const QVariant &groupId, const QVariant &, const QVariant &,
                                           const QVariant &offlineAuthed, const QVariant &, const QVariant &,
                                           const QVariant &)
{
    return insert({{QStringLiteral("name"), text(name)}, {QStringLiteral("ip"), text(ip)},
                   {QStringLiteral("port"), port}, {QStringLiteral("channel"), text(channel)},
                   {QStringLiteral("groupID"), text(groupId)}, {QStringLiteral("offlineAuthed"), offlineAuthed.toBool()},
                   {QStringLiteral("byUrl"), false}});
}

bool SiteDeviceManagerPlugin::insertCameraByStreamingUrl(const QVariant &name, const QVariant &ip, const QVariant &,
                                                         const QVariant &, const QVariant &port, const QVariant &,
                                                         const QVariant &, const QVariant &groupId, const QVariant &,
                                                         const QVariant &)
{
    return insert({{QStringLiteral("name"), text(name)}, {QStringLiteral("ip"), text(ip)},
                   {QStringLiteral("port"), port}, {QStringLiteral("channel"), QStringLiteral("1")},
                   {QStringLiteral("groupID"), text(groupId)}, {QStringLiteral("offlineAuthed"), false},
                   {QStringLiteral("byUrl"), true}});
}

bool SiteDeviceManagerPlugin::insert(const QVariantMap &payload)
{
    if (request(SiteProtocol::InsertCamera, payload)) {
        m_inserting.append(payload);
        return true;
    }
    // Not sent: refused on a later turn, as the server would have answered.
    later(this, [this, payload] {
        emit insertCameraResp(SiteProtocol::InsertCode::Refused, QString(), payload.value(QStringLiteral("ip")),
                              payload.value(QStringLiteral("port")), payload.value(QStringLiteral("channel")));
    });
    return false;
}

// ---- digital outputs -----------------------------------------------------------------------------

bool SiteDeviceManagerPlugin::setDO(const QVariant &camId, const QVariant &doNumber, const QVariant &rising,
                                    const QVariant &relayPath)
{
    const QVariantMap payload{{QStringLiteral("cameraId"), text(camId)},
                              {QStringLiteral("number"), doNumber.toInt()},
                              {QStringLiteral("rising"), rising.toBool()},
                              {QStringLiteral("relayPath"), text(relayPath)}};
    if (request(SiteProtocol::SetOutput, payload)) {
        m_setting.append(payload);
        return true;
    }
    later(this, [this, payload] {
        emit setDOResp(false, payload.value(QStringLiteral("cameraId")), payload.value(QStringLiteral("relayPath")),
                       payload.value(QStringLiteral("number")));
    });
    return false;
}

void SiteDeviceManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::SetOutput && !m_setting.isEmpty()) {
        const QVariantMap asked = m_setting.takeFirst();
        const bool set = ok && reply.value(QStringLiteral("success")).toBool();
        if (!set)
            logError(QStringLiteral("DeviceManagerPlugin.setDO: output %1 of %2 refused: %3")
                         .arg(asked.value(QStringLiteral("number")).toString(),
                              asked.value(QStringLiteral("cameraId")).toString(),
                              ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer")));
        emit setDOResp(set, asked.value(QStringLiteral("cameraId")), asked.value(QStringLiteral("relayPath")),
                       asked.value(QStringLiteral("number")));
        if (set)
            siteChanged(SiteProtocol::InputsOutputs);
        return;
    }
    if (name != SiteProtocol::InsertCamera || m_inserting.isEmpty())
        return;
    // A failed request is answered for what it asked.
    const QVariantMap asked = m_inserting.takeFirst();
    const QString code = ok ? reply.value(QStringLiteral("returnCode")).toString() : SiteProtocol::InsertCode::Refused;
    emit insertCameraResp(code, reply.value(QStringLiteral("camID")).toString(),
                          ok ? reply.value(QStringLiteral("camIP")) : asked.value(QStringLiteral("ip")),
                          ok ? reply.value(QStringLiteral("camPort")) : asked.value(QStringLiteral("port")),
                          (ok ? reply : asked).value(QStringLiteral("channel")));
    if (code == QLatin1String("0"))
        siteChanged(SiteProtocol::Topology);
}
