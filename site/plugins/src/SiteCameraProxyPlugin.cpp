#include "SitePluginSupport.h"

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

void SiteCameraProxyPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Camera)
        m_requests.answer(reply);
}
