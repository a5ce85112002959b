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

QObject *SiteRecordingManagementPlugin::getNASServerModel()
{
    return listModel(&m_nasServers, "nasServer", this);
}

QObject *SiteRecordingManagementPlugin::getNASServerDirModel()
{
    return listModel(&m_nasFolders, "nasFolder", this);
}

QVariantMap SiteRecordingManagementPlugin::logon(const QVariant &path, const QVariant &logonDomain, const QVariant &user,
                                                 const QVariant &password)
{
    return QVariantMap{{QStringLiteral("path"), path.toString()},
                       {QStringLiteral("logonDomain"), logonDomain.toString()},
                       {QStringLiteral("user"), user.toString()},
                       {QStringLiteral("password"), password.toString()}};
}

bool SiteRecordingManagementPlugin::getNASServers()
{
    return request(SiteProtocol::NasServers);
}

bool SiteRecordingManagementPlugin::addNASServer(const QVariant &host, const QVariant &logonDomain, const QVariant &user,
                                                 const QVariant &password)
{
    QVariantMap payload = logon(QVariant(), logonDomain, user, password);
    payload.remove(QStringLiteral("path"));
    payload.insert(QStringLiteral("host"), host.toString());
    if (!request(SiteProtocol::NasAddServer, payload))
        return false;
    ++m_nasAdds;
    return true;
}

void SiteRecordingManagementPlugin::ignoreAddNASServerResponse()
{
    m_ignoredNasAdds = m_nasAdds;
}

bool SiteRecordingManagementPlugin::getNASServerDir(const QVariant &path, const QVariant &logonDomain,
                                                    const QVariant &user, const QVariant &password)
{
    return request(SiteProtocol::NasDir, logon(path, logonDomain, user, password));
}

bool SiteRecordingManagementPlugin::getNASServerCapacity(const QVariant &path, const QVariant &logonDomain,
                                                         const QVariant &user, const QVariant &password)
{
    return request(SiteProtocol::NasCapacity, logon(path, logonDomain, user, password));
}

bool SiteRecordingManagementPlugin::addNASPathToVolume(const QVariant &path, const QVariant &logonDomain,
                                                       const QVariant &user, const QVariant &password)
{
    return request(SiteProtocol::NasAddPath, logon(path, logonDomain, user, password));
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
    m_nasAdds = m_ignoredNasAdds = 0;
}

void SiteRecordingManagementPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    constexpr int unknown = 5; // NASResultCode.unknown: the server gave no answer
    const auto refill = [this](IKRVNTreeModel **model, const char *kind, const QVariant &rows) {
        refillList(model, kind, this, rows, [kind](const QString &e) {
            logError(QStringLiteral("RecordingManagementPlugin: %1 not filled: %2").arg(QLatin1String(kind), e));
        });
    };
    if (name == SiteProtocol::NasServers) {
        if (ok)
            refill(&m_nasServers, "nasServer", reply.value(QStringLiteral("servers")));
        emit getNASServersResponded();
        return;
    }
    if (name == SiteProtocol::NasAddServer && m_nasAdds > 0) {
        --m_nasAdds;
        if (ok)
            refill(&m_nasServers, "nasServer", reply.value(QStringLiteral("servers")));
        if (m_ignoredNasAdds > 0)
            --m_ignoredNasAdds;
        else
            emit addNASServerResponded(ok ? reply.value(QStringLiteral("result")).toInt() : unknown,
                                       reply.value(QStringLiteral("srvId")).toString());
        return;
    }
    if (name == SiteProtocol::NasDir) {
        const int result = ok ? reply.value(QStringLiteral("result")).toInt() : unknown;
        if (result == 0) {
            QVariantList rows;
            for (const QVariant &f : reply.value(QStringLiteral("folders")).toList())
                rows.append(QVariantMap{{QStringLiteral("idRole"), f}, {QStringLiteral("nameRole"), f}});
            refill(&m_nasFolders, "nasFolder", rows);
        }
        emit getNASServerDirResponded(result, reply.value(QStringLiteral("path")).toString());
        return;
    }
    if (name == SiteProtocol::NasCapacity) {
        emit getNASServerCapacityResponded(ok ? reply.value(QStringLiteral("result")).toInt() : unknown,
                                           reply.value(QStringLiteral("total")), reply.value(QStringLiteral("used")));
        return;
    }
    if (name == SiteProtocol::NasAddPath) {
        if (ok && !reply.value(QStringLiteral("success")).toBool())
            logError(QStringLiteral("RecordingManagementPlugin: NAS folder not added: %1")
                         .arg(reply.value(QStringLiteral("error")).toString()));
        if (ok)
            refill(&m_volumes, "volume", reply.value(QStringLiteral("volumes")));
        return;
    }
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
