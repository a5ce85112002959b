#pragma once
// Trevasse: the camera-analytics control of the product, as far as its clients use it here: one
// control object per owner, which knows the analytics cameras (their capabilities, address and rules).
//
//   auto control = ITrevasse::GetControl("0B74...", tunnel);
//   if (const auto* cams = control->GetCameraMap()) { ... cams->value("cam1").host ... }
//
// The stand-in learns its cameras from the test hook SetTestCameraMap instead of the server.

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class IKeslTunnelClient;

// One analytics rule of a camera.
struct RuleInfo {
    QString ruleId;
    QString name;
    qint32 type = 0;
};

struct CamInfo {
    enum : quint32 { CapabilityHeatmap = 2 };

    quint32 capabilities = 0;
    QString host;
    qint32 httpPort = -1; // -1: not set
    QList<RuleInfo> rules;
};

class ITrevasse {
public:
    virtual ~ITrevasse() = default;

    // The control of `ownerId`: the same object for every call with that id, for the process's life.
    static std::shared_ptr<ITrevasse> GetControl(const QString& ownerId, IKeslTunnelClient* tunnel);

    // Camera id to camera; null while the control knows no cameras. Valid until the map changes.
    virtual const QMap<QString, CamInfo>* GetCameraMap() = 0;

    // Test hooks: give the owner's control a camera map, or take it away (GetCameraMap answers null).
    static void SetTestCameraMap(const QString& ownerId, const QMap<QString, CamInfo>& cameras);
    static void ClearTestCameraMap(const QString& ownerId);
};
