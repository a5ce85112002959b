#include "SitePluginSupport.h"

#include <utility>

// ---- camera proxy --------------------------------------------------------------------------------

bool SiteCameraProxyPlugin::getLiveVcaRules(const QString &cameraId, const QString &relayPath, const QVariant &requestID)
{
    askCamera(this, m_requests, cameraId, [this, cameraId, relayPath, requestID](const QVariantMap &camera) {
        if (camera.isEmpty())
            logInfo(QStringLiteral("CameraProxyPlugin: no camera %1 for this user").arg(cameraId));
        // The camera's own answer: its rules as XML ("rulesXml" of the site's camera), or as JSON
        // ("jsonRules"); nothing when the site gives it neither.
        const QVariantMap analytics = camera.value(QStringLiteral("analytics")).toMap();
        const QString xml = analytics.value(QStringLiteral("rulesXml")).toString();
        const QVariant json = analytics.value(QStringLiteral("jsonRules"));
        QVariant raw;
        if (!xml.isEmpty() || json.isValid()) {
            raw = QVariantMap{{QStringLiteral("camID"), cameraId},
                              {QStringLiteral("relayPath"), relayPath},
                              {QStringLiteral("isJSON"), xml.isEmpty()},
                              {QStringLiteral("rules"), xml.isEmpty() ? QString::fromUtf8(QJsonDocument::fromVariant(json)
                                                                                              .toJson(QJsonDocument::Compact))
                                                                      : xml}};
        }
        emit getLiveVcaRulesResp(raw, requestID);
    }, [this](const QString &n, const QVariantMap &p) { return request(n, p); });
    return true;
}

bool SiteCameraProxyPlugin::getRecordingVCARules(const QVariant &startTime, const QVariant &locations,
                                                 const QVariant &relayPath, const QVariant &requestID)
{
    // The server checks what it is given; the texts and lists go as the view passed them.
    if (request(SiteProtocol::RecordingRules, {{QStringLiteral("start"), startTime},
                                               {QStringLiteral("locations"), locations},
                                               {QStringLiteral("relayPath"), relayPath},
                                               {QStringLiteral("requestID"), requestID}})) {
        m_recordingRules.append({requestID, relayPath});
        return true;
    }
    // No link: the view hears so, on a later turn as from the server.
    QMetaObject::invokeMethod(this, [this, requestID, relayPath] {
        emit getRecordingVCARulesResp(requestID, false, relayPath, QVariantMap());
    }, Qt::QueuedConnection);
    return false;
}

void SiteCameraProxyPlugin::onLinkDown()
{
    m_requests.clear();
    for (const auto &asked : std::exchange(m_recordingRules, {}))
        emit getRecordingVCARulesResp(asked.first, false, asked.second, QVariantMap());
}

void SiteCameraProxyPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Camera)
        m_requests.answer(reply);
    if (name == SiteProtocol::RecordingRules && !m_recordingRules.isEmpty()) {
        // answered in the order asked
        const QPair<QVariant, QVariant> asked = m_recordingRules.takeFirst();
        const bool success = ok && reply.value(QStringLiteral("success")).toBool();
        if (ok && !success)
            logInfo(QStringLiteral("CameraProxyPlugin: recording rules refused: %1")
                        .arg(reply.value(QStringLiteral("error")).toString()));
        emit getRecordingVCARulesResp(asked.first, success, asked.second,
                                      success ? reply.value(QStringLiteral("rules")).toMap() : QVariantMap());
    }
}
