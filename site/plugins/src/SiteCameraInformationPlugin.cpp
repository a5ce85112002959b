#include "SitePluginSupport.h"

// ---- camera information --------------------------------------------------------------------------

bool SiteCameraInformationPlugin::getCameraResolutionsById(const QString &cameraId, const QString &relayPath)
{
    // A sub-station's camera is named on the site by its relay path and its id.
    const QString nodeId = relayPath.isEmpty() ? cameraId : relayPath + QLatin1Char('/') + cameraId;
    askCamera(this, m_requests, nodeId, [this, cameraId, relayPath, nodeId](const QVariantMap &camera) {
        if (camera.isEmpty())
            logInfo(QStringLiteral("CameraInformationPlugin: no camera %1 for this user").arg(nodeId));
        // One size per stream, in stream order, as the views read them.
        QVariantList sizes;
        for (const QVariant &s : camera.value(QStringLiteral("streams")).toList()) {
            const QVariantMap st = s.toMap();
            sizes.append(QVariantMap{{QStringLiteral("width"), st.value("width").toInt()},
                                     {QStringLiteral("height"), st.value("height").toInt()}});
        }
        emit getCameraResolutionsResp(!camera.isEmpty(), cameraId, relayPath, sizes);
    }, [this](const QString &n, const QVariantMap &p) { return request(n, p); });
    return true;
}

bool SiteCameraInformationPlugin::getCameraStreamID(const QString &nodeID, const QString &, const QVariant &requestID)
{
    askCamera(this, m_requests, nodeID, [this, nodeID, requestID](const QVariantMap &camera) {
        if (camera.isEmpty())
            logInfo(QStringLiteral("CameraInformationPlugin: no camera %1 for this user").arg(nodeID));
        emit getCameraStreamIDResp(!camera.isEmpty(), requestID, camera.isEmpty() ? 0 : m_streamIds.value(nodeID, 1000));
    }, [this](const QString &n, const QVariantMap &p) { return request(n, p); });
    return true;
}

bool SiteCameraInformationPlugin::setCameraStreamID(const QString &camera, const QString &, int streamId)
{
    m_streamIds.insert(camera, streamId);
    return true;
}

void SiteCameraInformationPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Camera)
        m_requests.answer(reply);
}
