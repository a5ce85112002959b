#pragma once
// HeatmapFetcher: IHeatmapFetcher over the camera-analytics control (which cameras exist, where they
// answer), the host's plug-in communication (their credentials) and an HTTP client.
//
//   HeatmapFetcher fetcher(tunnel, comm, nullptr); // nullptr: it makes its own Orvella
//   fetcher.GetCameraFOV("cam1", [](bool ok, const QString& path, const QVariant& fov) { ... });
//
// A request is refused (false, no callback) when the camera is unknown, lacks the heat-map
// capability, has no credentials or no usable port; a started one answers exactly once, with
// success only when the camera's whole reply arrived without error (and parsed, for JSON replies).
// Credentials are asked for again for every request and never logged. No thread, no lock: callbacks
// run where the HTTP client delivers. Dropping the fetcher ends a GetAllData run in flight quietly.

#include "IHeatmapFetcher.h"
#include "IOrvella.h"

#include <memory>

class HttpGetContext;
class IKeslTunnelClient;
class ILocalPluginCommunication;
class ITrevasse;
class QObject;
struct CamInfo;

class HEATMAPFETCHER_EXPORT HeatmapFetcher : public IHeatmapFetcher {
public:
    HeatmapFetcher(IKeslTunnelClient* tunnel, ILocalPluginCommunication* comm, std::shared_ptr<IOrvella> httpClient);
    // Not usable until all three setters have run.
    HeatmapFetcher();
    ~HeatmapFetcher() override;
    HeatmapFetcher(const HeatmapFetcher&) = delete;
    HeatmapFetcher& operator=(const HeatmapFetcher&) = delete;

    void setTrevasse(std::shared_ptr<ITrevasse> control);
    void setHttpClient(std::shared_ptr<IOrvella> httpClient);
    void setLocalPluginComm(ILocalPluginCommunication* comm);

    bool GetCameraFOV(const QString& camId, Callback callback) override;
    bool GetCameraHeight(const QString& camId, Callback callback) override;
    bool GetCameraMatrix(const QString& camId, Callback callback) override;
    bool GetTranslationToMaster(const QString& camId, Callback callback) override;
    bool GetHeatmapData(const QString& camId, qint64 startTime, qint64 endTime, Callback callback) override;
    bool GetCameraSnapshot(const QString& camId, Callback callback) override;
    bool GetIsHeatmap(const QString& camId, Callback callback) override;
    bool GetAllData(const QVariantMap& args, Callback callback) override;
    bool IsHeatmapCamera(const QString& camId) override;

    // The request chain: the camera's address and credentials, then the GET with `sink`.
    bool GetHttpData(const QString& camId, const QString& path, IOrvella::Sink sink);
    // The camera's user and password from the credential plug-in; left as they were on failure.
    bool GetCameraAuth(const QString& camId, QString& user, QString& password);
    // The reply's bytes, or its JSON as a variant.
    bool GetHTTPRequestRawData(const QString& camId, const QString& path, Callback callback);
    bool GetHTTPRequestJsonData(const QString& camId, const QString& path, Callback callback);
    // Starts one part of a GetAllData run.
    bool DoOneFromGetAll(HttpGetContext* context, const QString& part, const QVariantMap& args, Callback callback);

    // Test hook, process-wide: called with each GetAllData run's context when it is made.
    static void SetTestContextObserver(std::function<void(QObject* context)> observer);

private:
    const CamInfo* FindHeatmapCamera(const char* operation, const QString& camId);
    void ContinueGetAll(HttpGetContext* context, const QString& part, bool success, const QString& path,
                        const QVariant& data, const QVariantMap& args, const Callback& callback);

    std::shared_ptr<ITrevasse> m_trevasse;
    std::shared_ptr<IOrvella> m_httpClient;
    ILocalPluginCommunication* m_comm = nullptr;
    // Expires when the fetcher goes; GetAllData's completions hold it weakly.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
