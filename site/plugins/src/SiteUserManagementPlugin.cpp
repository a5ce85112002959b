#include "SitePluginSupport.h"

// ---- user management -----------------------------------------------------------------------------

void SiteUserManagementPlugin::onLinkUp()
{
    request(SiteProtocol::User);
}

void SiteUserManagementPlugin::onLinkDown()
{
    m_permissions.clear();
    emit permissionListChanged();
    setFlag(this, m_retrieved, false, &SiteUserManagementPlugin::retrievedChanged);
}

void SiteUserManagementPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name != SiteProtocol::User || !ok)
        return;
    m_permissions = reply.value(QStringLiteral("permissions")).toList();
    emit permissionListChanged();
    setFlag(this, m_retrieved, true, &SiteUserManagementPlugin::retrievedChanged);
}
