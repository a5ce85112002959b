#include "HeatmapFetcher.h"

#include "HeatmapReply.h"
#include "HttpGetContext.h"
#include "IKeslTunnelClient.h"
#include "ILocalPluginCommunication.h"
#include "ITrevasse.h"
#include "Orvella.h"
#include "PraxLogClient.h"

#include <QStringList>

#include <new>

PRAXLOG_DEFINE_MODULE(HeatmapFetcher)

using namespace HeatmapFetcherCommon;

namespace {

const QString kControlOwnerId = QStringLiteral("0B74D70F70B54FFBBBF6B196459721A5");
const QString kCredentialPluginId = QStringLiteral("2BFC3189528248E88B4F60CC71F0D9E1");
constexpr int kRequestTimeoutMs = 10000;
constexpr quint16 kDefaultHttpPort = 80;

std::function<void(QObject*)>& ContextObserver()
{
    static std::function<void(QObject*)> observer;
    return observer;
}

} // namespace

HeatmapFetcher::HeatmapFetcher(IKeslTunnelClient* tunnel, ILocalPluginCommunication* comm,
                               std::shared_ptr<IOrvella> httpClient)
    : m_trevasse(ITrevasse::GetControl(kControlOwnerId, tunnel)),
      m_httpClient(httpClient ? std::move(httpClient) : std::make_shared<Orvella>(0)),
      m_comm(comm)
{
}

HeatmapFetcher::HeatmapFetcher() = default;

HeatmapFetcher::~HeatmapFetcher()
{
    // First, so that runs whose requests end while the HTTP client goes see the fetcher as gone.
    m_alive.reset();
}

void HeatmapFetcher::setTrevasse(std::shared_ptr<ITrevasse> control)
{
    m_trevasse = std::move(control);
}

void HeatmapFetcher::setHttpClient(std::shared_ptr<IOrvella> httpClient)
{
    m_httpClient = std::move(httpClient);
}

void HeatmapFetcher::setLocalPluginComm(ILocalPluginCommunication* comm)
{
    m_comm = comm;
}

void HeatmapFetcher::SetTestContextObserver(std::function<void(QObject*)> observer)
{
    ContextObserver() = std::move(observer);
}

const CamInfo* HeatmapFetcher::FindHeatmapCamera(const char* operation, const QString& camId)
{
    const QMap<QString, CamInfo>* cameras = m_trevasse ? m_trevasse->GetCameraMap() : nullptr;
    const auto it = cameras ? cameras->constFind(camId) : QMap<QString, CamInfo>::const_iterator();
    if (!cameras || it == cameras->constEnd()) {
        PRAXLOG(HeatmapFetcher, LT_LEVEL_ERROR, "%s, vca camera map is NULL or %s not found", operation,
                qUtf8Printable(camId));
        return nullptr;
    }
    if (!(it->capabilities & CamInfo::CapabilityHeatmap)) {
        PRAXLOG(HeatmapFetcher, LT_LEVEL_ERROR, "%s, %s is not heatmap camera ", operation, qUtf8Printable(camId));
        return nullptr;
    }
    return &*it;
}

bool HeatmapFetcher::IsHeatmapCamera(const QString& camId)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    return FindHeatmapCamera(__func__, camId) != nullptr;
}

bool HeatmapFetcher::GetCameraAuth(const QString& camId, QString& user, QString& password)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    if (!m_comm)
        return false;
    QStringList auth;
    const QList<QPair<QString, QVariant>> args{{QStringLiteral("QString"), camId}};
    if (!m_comm->CallPluginMethod(kCredentialPluginId, QStringLiteral("getAuth"), &auth, QStringLiteral("QStringList"),
                                  args))
        return false;
    user = auth.value(0);
    password = auth.value(1);
    return true;
}

bool HeatmapFetcher::GetHttpData(const QString& camId, const QString& path, IOrvella::Sink sink)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    const CamInfo* camera = FindHeatmapCamera(__func__, camId);
    if (!camera)
        return false;
    // An unset port means the HTTP default; any other value must be a real port, never a wrapped one.
    quint16 port = kDefaultHttpPort;
    if (camera->httpPort != -1) {
        if (camera->httpPort < 1 || camera->httpPort > 65535) {
            PRAXLOG(HeatmapFetcher, LT_LEVEL_ERROR, "%s, http port %d of %s is out of range", __func__,
                    int(camera->httpPort), qUtf8Printable(camId));
            return false;
        }
        port = quint16(camera->httpPort);
    }
    const QString host = camera->host;
    QString user;
    QString password;
    if (!GetCameraAuth(camId, user, password)) {
        PRAXLOG(HeatmapFetcher, LT_LEVEL_ERROR, "%s, get auth of %s failed", __func__, qUtf8Printable(camId));
        return false;
    }
    if (!m_httpClient) {
        PRAXLOG(HeatmapFetcher, LT_LEVEL_ERROR, "%s, no http client", __func__);
        return false;
    }
    return m_httpClient->Get(host, path, port, IOrvella::Http, user, password, std::move(sink), kRequestTimeoutMs);
}

bool HeatmapFetcher::GetHTTPRequestRawData(const QString& camId, const QString& path, Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    // The reply as it arrives, the first error any delivery carried, and whether it was reported.
    struct Collected {
        QByteArray bytes;
        int error = 0;
        bool reported = false;
    };
    std::shared_ptr<Collected> collected;
    try {
        collected = std::make_shared<Collected>();
    } catch (const std::bad_alloc&) {
        PRAXLOG(HeatmapFetcher, LT_LEVEL_ERROR, "%s, new buffer failed", __func__);
        return false;
    }
    // One callback per request, at its last delivery; success only when no delivery failed.
    auto sink = [collected, path, callback](int error, const QByteArray& bytes, bool last) {
        if (collected->reported)
            return;
        if (error) {
            PRAXLOG(HeatmapFetcher, LT_LEVEL_ERROR, "get data from http client failed, QNetworkReply::NetworkError(%d)",
                    error);
            if (!collected->error) {
                collected->error = error;
                collected->bytes = QByteArray();
            }
        } else if (!collected->error) {
            collected->bytes.append(bytes);
        }
        if (!last)
            return;
        collected->reported = true;
        if (collected->error) {
            callback(false, path, QByteArray());
            return;
        }
        const QVariant data(std::move(collected->bytes));
        collected->bytes = QByteArray();
        callback(true, path, data);
    };
    return GetHttpData(camId, path, std::move(sink));
}

bool HeatmapFetcher::GetHTTPRequestJsonData(const QString& camId, const QString& path, Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    return GetHTTPRequestRawData(camId, path, [callback](bool success, const QString& path, const QVariant& bytes) {
        if (!success) {
            callback(false, path, QVariant());
            return;
        }
        QVariant value;
        int parseError = 0;
        if (!HeatmapReply::ParseJson(bytes.toByteArray(), value, &parseError)) {
            PRAXLOG(HeatmapFetcher, LT_LEVEL_ERROR,
                    "parse translation to master from http client failed, QJsonParseError::ParseError(%d)", parseError);
            callback(false, path, QVariant());
            return;
        }
        callback(true, path, value);
    });
}

bool HeatmapFetcher::GetCameraFOV(const QString& camId, Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    return GetHTTPRequestJsonData(camId, QString::fromLatin1(URL_GETCAMFOV),
                                  [callback](bool success, const QString& path, const QVariant& reply) {
                                      callback(success, path, success ? HeatmapReply::Fov(reply) : reply);
                                  });
}

bool HeatmapFetcher::GetCameraHeight(const QString& camId, Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    return GetHTTPRequestJsonData(camId, QString::fromLatin1(URL_GETCAMHEIGHT),
                                  [callback](bool success, const QString& path, const QVariant& reply) {
                                      callback(success, path,
                                               reply.isValid() ? HeatmapReply::CameraHeight(reply) : QVariant());
                                  });
}

bool HeatmapFetcher::GetCameraMatrix(const QString& camId, Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    return GetHTTPRequestJsonData(camId, QString::fromLatin1(URL_GETCAMMATRIX), std::move(callback));
}

bool HeatmapFetcher::GetTranslationToMaster(const QString& camId, Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    return GetHTTPRequestJsonData(camId, QString::fromLatin1(URL_GET_TRANSLATION_TO_MASTER), std::move(callback));
}

bool HeatmapFetcher::GetHeatmapData(const QString& camId, qint64 startTime, qint64 endTime, Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    const QString path =
        QString::fromLatin1(URL_GETHEATMAPDATA).arg(QString::number(startTime), QString::number(endTime));
    return GetHTTPRequestJsonData(camId, path, std::move(callback));
}

bool HeatmapFetcher::GetCameraSnapshot(const QString& camId, Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    return GetHTTPRequestRawData(camId, QString::fromLatin1(URL_GET_CAM_SNAPSHOT), std::move(callback));
}

bool HeatmapFetcher::GetIsHeatmap(const QString& camId, Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    return GetHTTPRequestRawData(camId, QString::fromLatin1(URL_GET_IS_HEATMAP),
                                 [callback](bool success, const QString& path, const QVariant& reply) {
                                     callback(success, path, success && HeatmapReply::HasHeatmapFeature(reply.toByteArray()));
                                 });
}

bool HeatmapFetcher::GetAllData(const QVariantMap& args, Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    auto* context = new (std::nothrow) HttpGetContext();
    if (!context)
        return false;
    if (ContextObserver())
        ContextObserver()(context);
    // The first request that starts carries the run on.
    for (const char* part : {ARG_FOV, ARG_PROJECT, ARG_TRANSLATION, ARG_SNAPSHOT, ARG_HEATMAP_DATA}) {
        const QString name = QString::fromLatin1(part);
        if (DoOneFromGetAll(context, name, args, callback))
            return true;
        context->pending.removeAll(name);
    }
    delete context;
    return false;
}

bool HeatmapFetcher::DoOneFromGetAll(HttpGetContext* context, const QString& part, const QVariantMap& args,
                                     Callback callback)
{
    PRAXLOG_SCOPE(HeatmapFetcher, __func__);
    std::weak_ptr<int> alive = m_alive;
    auto taken = std::make_shared<bool>(false);
    Callback done = [this, alive, taken, context, part, args, callback](bool success, const QString& path,
                                                                        const QVariant& data) {
        if (*taken)
            return;
        *taken = true;
        if (alive.expired()) {
            // The fetcher is gone: the run ends here, unreported.
            context->deleteLater();
            return;
        }
        ContinueGetAll(context, part, success, path, data, args, callback);
    };

    const QString camId = args.value(QString::fromLatin1(ARG_CAM_ID)).toString();
    if (part == QLatin1String(ARG_FOV))
        return GetCameraFOV(camId, std::move(done));
    if (part == QLatin1String(ARG_PROJECT))
        return GetCameraMatrix(camId, std::move(done));
    if (part == QLatin1String(ARG_TRANSLATION))
        return GetTranslationToMaster(camId, std::move(done));
    if (part == QLatin1String(ARG_HEATMAP_DATA))
        return GetHeatmapData(camId, args.value(QString::fromLatin1(ARG_START_TIME_STAMP)).toLongLong(),
                              args.value(QString::fromLatin1(ARG_END_TIME_STAMP)).toLongLong(), std::move(done));
    return GetCameraSnapshot(camId, std::move(done));
}

void HeatmapFetcher::ContinueGetAll(HttpGetContext* context, const QString& part, bool success, const QString& path,
                                    const QVariant& data, const QVariantMap& args, const Callback& callback)
{
    context->pending.removeAll(part);
    if (success)
        context->results.insert(part, data);
    else
        context->success = false;
    while (!context->pending.isEmpty()) {
        if (DoOneFromGetAll(context, context->pending.first(), args, callback))
            return;
        context->pending.removeFirst();
    }
    // Scheduled before the callback runs, which may drop the fetcher.
    context->deleteLater();
    callback(context->success, path, QVariant(context->results));
}
