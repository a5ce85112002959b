#include "SitePluginSupport.h"

// ---- camera control ------------------------------------------------------------------------------

namespace {
// A sub-station's camera is named on the site by its relay path and its id.
QString ptzNode(const QString &camID, const QString &relayPath)
{
    return relayPath.isEmpty() ? camID : relayPath + QLatin1Char('/') + camID;
}
} // namespace

bool SiteCameraControlPlugin::askList(const QString &request, const QString &camID, const QString &relayPath,
                                      QList<QPair<QString, QString>> *asked)
{
    if (camID.isEmpty() || !SitePlugin::request(request, {{QStringLiteral("nodeID"), ptzNode(camID, relayPath)}}))
        return false;
    asked->append({camID, relayPath});
    return true;
}

bool SiteCameraControlPlugin::getPreset(const QString &camID, const QString &relayPath)
{
    return askList(SiteProtocol::PtzPresets, camID, relayPath, &m_presetsAsked);
}

bool SiteCameraControlPlugin::getPatrol(const QString &camID, const QString &relayPath)
{
    return askList(SiteProtocol::PtzPatrols, camID, relayPath, &m_patrolsAsked);
}

QObject *SiteCameraControlPlugin::getPresetModel()
{
    return listModel(&m_presets, "preset", this);
}

QObject *SiteCameraControlPlugin::getPatrolModel()
{
    return listModel(&m_patrols, "preset", this);
}

bool SiteCameraControlPlugin::getPTZSettings(const QString &nodeID, const QString &requestID)
{
    if (nodeID.isEmpty() || !request(SiteProtocol::PtzSettings, {{QStringLiteral("nodeID"), nodeID}}))
        return false;
    m_settingsAsked.append(requestID);
    return true;
}

bool SiteCameraControlPlugin::command(const char *name, const QString &camID, const QString &relayPath, int stream,
                                      const QVariantList &args)
{
    if (camID.isEmpty())
        return false;
    return request(SiteProtocol::PtzCommand, {{QStringLiteral("nodeID"), ptzNode(camID, relayPath)},
                                              {QStringLiteral("stream"), stream},
                                              {QStringLiteral("command"), QLatin1String(name)},
                                              {QStringLiteral("args"), args}});
}

bool SiteCameraControlPlugin::continuousPanTilt(const QString &camID, const QString &relayPath, int stream, int x,
                                                int y, int speed)
{
    return command("continuousPanTilt", camID, relayPath, stream, {x, y, speed});
}
bool SiteCameraControlPlugin::stopContinuousPanTilt(const QString &camID, const QString &relayPath, int stream)
{
    return command("stopContinuousPanTilt", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::startPan(const QString &camID, const QString &relayPath, int stream)
{
    return command("startPan", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::stopPan(const QString &camID, const QString &relayPath, int stream)
{
    return command("stopPan", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setFocusFar(const QString &camID, const QString &relayPath, int stream)
{
    return command("setFocusFar", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setFocusNear(const QString &camID, const QString &relayPath, int stream)
{
    return command("setFocusNear", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setFocusAuto(const QString &camID, const QString &relayPath, int stream)
{
    return command("setFocusAuto", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setFocusSpeed(const QString &camID, const QString &relayPath, int stream, int speed)
{
    return command("setFocusSpeed", camID, relayPath, stream, {speed});
}
bool SiteCameraControlPlugin::moveToHome(const QString &camID, const QString &relayPath, int stream)
{
    return command("moveToHome", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::zoomIn(const QString &camID, const QString &relayPath, int stream, int speed)
{
    return command("zoomIn", camID, relayPath, stream, {speed});
}
bool SiteCameraControlPlugin::zoomOut(const QString &camID, const QString &relayPath, int stream, int speed)
{
    return command("zoomOut", camID, relayPath, stream, {speed});
}
bool SiteCameraControlPlugin::stopZoom(const QString &camID, const QString &relayPath, int stream)
{
    return command("stopZoom", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::stopPatrol(const QString &camID, const QString &relayPath, int stream,
                                         const QString &patrolId)
{
    return command("stopPatrol", camID, relayPath, stream, {patrolId});
}
bool SiteCameraControlPlugin::moveToPresetName(const QString &camID, const QString &relayPath, int stream,
                                               const QString &name, const QString &token)
{
    return command("moveToPresetName", camID, relayPath, stream, {name, token});
}
bool SiteCameraControlPlugin::moveToPreset(const QString &camID, const QString &relayPath, int stream,
                                           const QString &presetId)
{
    return command("moveToPreset", camID, relayPath, stream, {presetId});
}
bool SiteCameraControlPlugin::startPatrol(const QString &camID, const QString &relayPath, int stream,
                                          const QString &patrolId)
{
    return command("startPatrol", camID, relayPath, stream, {patrolId});
}
bool SiteCameraControlPlugin::startPatrolName(const QString &camID, const QString &relayPath, int stream,
                                              int position, int patrolIdx, const QString &token)
{
    // The server knows a patrol by its token; the list position and index travel for the record.
    return command("startPatrolName", camID, relayPath, stream, {position, patrolIdx, token});
}
bool SiteCameraControlPlugin::startTrack(const QString &camID, const QString &relayPath, int stream)
{
    return command("startTrack", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setIrisOpen(const QString &camID, const QString &relayPath, int stream)
{
    return command("setIrisOpen", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setIrisClose(const QString &camID, const QString &relayPath, int stream)
{
    return command("setIrisClose", camID, relayPath, stream);
}
bool SiteCameraControlPlugin::setIrisAuto(const QString &camID, const QString &relayPath, int stream)
{
    return command("setIrisAuto", camID, relayPath, stream);
}

bool SiteCameraControlPlugin::setPanoramicPTZ(const QString &camID, const QString &relayPath, const QVariant &area)
{
    QVariantMap plain;
    const QVariantMap given = area.userType() == qMetaTypeId<QJSValue>() ? area.value<QJSValue>().toVariant().toMap()
                                                                         : area.toMap();
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        const QVariant &v = it.value();
        if (v.userType() == QMetaType::QPointF || v.userType() == QMetaType::QPoint)
            plain.insert(it.key(), QVariantList{v.toPointF().x(), v.toPointF().y()});
        else if (v.userType() == QMetaType::QSizeF || v.userType() == QMetaType::QSize)
            plain.insert(it.key(), QVariantList{v.toSizeF().width(), v.toSizeF().height()});
        else
            plain.insert(it.key(), v);
    }
    return command("setPanoramicPTZ", camID, relayPath, 0, {plain});
}

bool SiteCameraControlPlugin::setWasherStatusOn(const QString &camID, const QString &relayPath)
{
    return command("setWasherStatusOn", camID, relayPath, 0);
}

void SiteCameraControlPlugin::onLinkDown()
{
    m_presetsAsked.clear();
    m_patrolsAsked.clear();
    m_settingsAsked.clear();
}

void SiteCameraControlPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    const bool presets = name == SiteProtocol::PtzPresets;
    if (presets || name == SiteProtocol::PtzPatrols) {
        QList<QPair<QString, QString>> &asked = presets ? m_presetsAsked : m_patrolsAsked;
        if (asked.isEmpty())
            return;
        // Replies come in the order of the requests; a failed one leaves the camera without a list.
        const QPair<QString, QString> camera = asked.takeFirst();
        QVariantList rows, list;
        for (const QVariant &v : reply.value(presets ? QStringLiteral("presets") : QStringLiteral("patrols")).toList()) {
            const QVariantMap e = v.toMap();
            const QString token = e.value(QStringLiteral("token")).toString();
            rows.append(QVariantMap{{QStringLiteral("idRole"), token},
                                    {QStringLiteral("nameRole"), e.value(QStringLiteral("name"))}});
            if (presets)
                list.append(QVariantMap{{QStringLiteral("presetName"), e.value(QStringLiteral("name"))},
                                        {QStringLiteral("presetToken"), token}});
            else
                list.append(QVariantMap{{QStringLiteral("patrolIdx"), e.value(QStringLiteral("index"))},
                                        {QStringLiteral("patrolToken"), token}});
        }
        refillList(presets ? &m_presets : &m_patrols, "preset", this, rows, [&name](const QString &e) {
            logError(QStringLiteral("CameraControlPlugin: %1 not filled: %2").arg(name, e));
        });
        if (presets)
            emit presetRetrieved(camera.first, camera.second, list);
        else
            emit patrolRetrieved(camera.first, camera.second, list);
        return;
    }
    if (name == SiteProtocol::PtzSettings) {
        if (!m_settingsAsked.isEmpty())
            emit getPTZSettingsResp(m_settingsAsked.takeFirst(), ok && reply.value(QStringLiteral("defaultOn")).toBool());
        return;
    }
    if (name != SiteProtocol::PtzCommand)
        return;
    if (!ok) // said by the failed request's own line
        return;
    if (!reply.value(QStringLiteral("accepted")).toBool()) {
        logError(QStringLiteral("CameraControlPlugin: %1 of %2 refused: %3")
                     .arg(reply.value(QStringLiteral("command")).toString(), reply.value(QStringLiteral("nodeID")).toString(),
                          reply.value(QStringLiteral("error")).toString()));
        return;
    }
    const QString status = reply.value(QStringLiteral("status")).toString();
    const QString patrol = reply.value(QStringLiteral("patrol")).toString();
    if (status == QLatin1String("panStarted")) {
        emit panStarted();
    } else if (status == QLatin1String("panStopped")) {
        emit panStopped();
    } else if (status == QLatin1String("trackStarted")) {
        emit trackStarted();
    } else if (status == QLatin1String("patrolStarted")) {
        emit patrolStarted();
        emit patrolStatusChanged(patrol, true);
    } else if (status == QLatin1String("patrolStopped")) {
        emit patrolStopped();
        emit patrolStatusChanged(patrol, false);
    }
}
