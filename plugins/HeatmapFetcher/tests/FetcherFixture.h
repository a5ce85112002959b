/*
 * Prepares both ends of a request and collects what comes back. SetCamera and SetCredentials go
 * before Start, because the fetcher refuses a camera that is unknown or has no credentials.
 * Start's result tells only whether the request began; the outcome lands in the list behind
 * Record's callback.
 */
#pragma once
// Shared by the fetcher's tests against the loopback camera: the camera map, the credential fake,
// and a recorder of callbacks.

#include "CameraServer.h"
#include "FakeLocalPluginCommunication.h"
#include "HeatmapFetcher.h"
#include "ITrevasse.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace fixture {

const QString kOwner = QStringLiteral("0B74D70F70B54FFBBBF6B196459721A5");
const QString kCam = QStringLiteral("cam1");
const QString kUser = QStringLiteral("viewer");
const QString kPassword = QStringLiteral("Xq7-secret-9Lm");

struct Answer {
    bool success;
    QString path;
    QVariant data;
};
using Answers = std::shared_ptr<QList<Answer>>;

inline IHeatmapFetcher::Callback Record(const Answers& answers)
{
    // The callback shares ownership of the list, so an answer that comes after the test let go of
    // its own pointer still has a list to go to.
    return [answers](bool success, const QString& path, const QVariant& data) {
        answers->append({success, path, data});
    };
}

// The camera map holds kCam at 127.0.0.1:port.
inline void SetCamera(quint16 port, quint32 capabilities = CamInfo::CapabilityHeatmap, qint32 httpPort = 0)
{
    CamInfo cam;
    cam.capabilities = capabilities;
    cam.host = QStringLiteral("127.0.0.1");
    // An httpPort of 0 selects port, so a map entry with port 0 needs both to be 0.
    cam.httpPort = httpPort ? httpPort : port;
    ITrevasse::SetTestCameraMap(kOwner, {{kCam, cam}});
}

// Gives both sides the same pair; a test of mismatched credentials must change one side
// afterwards.
inline void SetCredentials(CameraServer& camera, FakeLocalPluginCommunication& comm)
{
    camera.setCredentials(kUser, kPassword);
    comm.setAuth({kUser, kPassword});
    comm.setAuthFails(false);
}

enum Operation { Fov, Height, Matrix, Translation, Heatmap, Snapshot, IsHeatmap };

inline bool Start(IHeatmapFetcher& fetcher, int operation, const QString& camId, IHeatmapFetcher::Callback callback)
{
    switch (operation) {
    case Fov:
        return fetcher.GetCameraFOV(camId, std::move(callback));
    case Height:
        return fetcher.GetCameraHeight(camId, std::move(callback));
    case Matrix:
        return fetcher.GetCameraMatrix(camId, std::move(callback));
    case Translation:
        return fetcher.GetTranslationToMaster(camId, std::move(callback));
    case Heatmap:
        return fetcher.GetHeatmapData(camId, 100, 200, std::move(callback));
    case Snapshot:
        return fetcher.GetCameraSnapshot(camId, std::move(callback));
    // Takes IsHeatmap and also every number outside the enum.
    default:
        return fetcher.GetIsHeatmap(camId, std::move(callback));
    }
}

} // namespace fixture
