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

void SiteDeviceManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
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
