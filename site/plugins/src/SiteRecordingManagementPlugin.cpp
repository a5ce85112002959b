#include "SitePluginSupport.h"

// ---- recording storage ---------------------------------------------------------------------------

QObject *SiteRecordingManagementPlugin::getVolumeModel()
{
    return listModel(&m_volumes, "volume", this);
}

QObject *SiteRecordingManagementPlugin::getRecordingGroupModel()
{
    return listModel(&m_groups, "recordingGroup", this);
}

QString SiteRecordingManagementPlugin::getRecordingGroup()
{
    if (!request(SiteProtocol::RecordingGroups))
        return QString();
    const QString id = QString::number(++m_lastRequestId);
    m_groupRequests.append(id);
    return id;
}

bool SiteRecordingManagementPlugin::removePathFromRecordingGroup(const QVariant &groupIds, const QVariant &paths)
{
    return change({{QStringLiteral("op"), QStringLiteral("removePaths")},
                   {QStringLiteral("groupIDs"), groupIds.toList()},
                   {QStringLiteral("paths"), paths.toList()}});
}

bool SiteRecordingManagementPlugin::addRecordingGroup(const QVariant &name, const QVariant &path, const QVariant &pathType)
{
    return change({{QStringLiteral("op"), QStringLiteral("add")}, {QStringLiteral("name"), text(name)},
                   {QStringLiteral("path"), text(path)}, {QStringLiteral("pathType"), pathType}});
}

bool SiteRecordingManagementPlugin::addPathToRecordingGroup(const QVariant &groupId, const QVariant &path,
                                                            const QVariant &pathType)
{
    return change({{QStringLiteral("op"), QStringLiteral("addPath")}, {QStringLiteral("groupID"), text(groupId)},
                   {QStringLiteral("path"), text(path)}, {QStringLiteral("pathType"), pathType}});
}

// A change that could not be sent is answered as refused on a later turn: the views wait for the
// answer, not for the return value.
bool SiteRecordingManagementPlugin::change(const QVariantMap &payload)
{
    const QString op = payload.value(QStringLiteral("op")).toString();
    if (!request(SiteProtocol::RecordingGroupChange, payload)) {
        later(this, [this, op] { changeAnswered(op, false); });
        return false;
    }
    m_changes.append(op);
    return true;
}

void SiteRecordingManagementPlugin::changeAnswered(const QString &op, bool success)
{
    if (op == QLatin1String("removePaths"))
        emit removePathFromRecordingGroupResp(success, true);
    else if (op == QLatin1String("add"))
        emit addRecordingGroupResponded(success);
    else
        emit addPathToRecordingGroupResponded(success);
}

void SiteRecordingManagementPlugin::onLinkDown()
{
    m_groupRequests.clear();
    m_changes.clear();
}

void SiteRecordingManagementPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Volumes && ok) {
        refillList(&m_volumes, "volume", this, reply.value(QStringLiteral("volumes")), [](const QString &e) {
            logError(QStringLiteral("RecordingManagementPlugin: volumes not filled: ") + e);
        });
    } else if (name == SiteProtocol::RecordingGroups && !m_groupRequests.isEmpty()) {
        const QString id = m_groupRequests.takeFirst();
        if (ok)
            refillList(&m_groups, "recordingGroup", this, reply.value(QStringLiteral("groups")), [](const QString &e) {
                logError(QStringLiteral("RecordingManagementPlugin: recording groups not filled: ") + e);
            });
        emit getRecordingGroupResponded(id);
    } else if (name == SiteProtocol::RecordingGroupChange && !m_changes.isEmpty()) {
        const QString op = m_changes.takeFirst();
        const bool success = ok && reply.value(QStringLiteral("success")).toBool();
        if (ok && !success)
            logError(QStringLiteral("RecordingManagementPlugin: %1 refused: %2")
                         .arg(op, reply.value(QStringLiteral("error")).toString()));
        changeAnswered(op, success);
    }
}
