#include "SitePluginSupport.h"

#include <QRegularExpression>

// ---- device search -------------------------------------------------------------------------------

QObject *SiteDeviceSearchPlugin::getCameraModel()
{
    return listModel(&m_found, "foundCamera", this);
}

QObject *SiteDeviceSearchPlugin::getCameraSortFilterModel()
{
    if (!m_view)
        m_view = FoundCameraFilterModel::over(getCameraModel(), this);
    return m_view;
}

bool SiteDeviceSearchPlugin::authorize(const QVariant &id, const QVariant &user, const QVariant &password)
{
    const QString device = id.toString();
    if (!request(SiteProtocol::AuthorizeDevice, {{QStringLiteral("id"), device},
                                                 {QStringLiteral("user"), user.toString()},
                                                 {QStringLiteral("password"), password.toString()}}))
        return false;
    m_authorizing.append(device);
    return true;
}

void SiteDeviceSearchPlugin::moveToTopOfModel(const QVariant &host, const QVariant &port)
{
    IKRVNTreeModel *model = listModel(&m_found, "foundCamera", this);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->FindItemValue(row, QStringLiteral("ipRole")).toString() == host.toString()
            && model->FindItemValue(row, QStringLiteral("portRole")).toInt() == port.toInt()) {
            if (row > 0)
                model->MoveRow(row, 0);
            return;
        }
    }
}

bool SiteDeviceSearchPlugin::addDevice(const QVariant &hostName, const QVariant &, const QVariant &host,
                                       const QVariant &port, const QVariant &modelName, const QVariant &brand,
                                       const QVariant &mac, const QVariant &url, const QVariant &,
                                       const QVariant &useSSL, const QVariant &streamingProtocol)
{
    return request(SiteProtocol::AddDevice,
                   {{QStringLiteral("hostName"), hostName.toString()}, {QStringLiteral("host"), host.toString()},
                    {QStringLiteral("port"), port.toInt()}, {QStringLiteral("modelName"), modelName.toString()},
                    {QStringLiteral("brand"), brand.toInt()}, {QStringLiteral("mac"), mac.toString()},
                    {QStringLiteral("url"), url.toString()}, {QStringLiteral("useSSL"), useSSL.toBool()},
                    {QStringLiteral("streamingProtocol"), streamingProtocol.toString()}});
}

QVariantList SiteDeviceSearchPlugin::importDevices(const QVariant &fileUrl)
{
    const QUrl url = fileUrl.toUrl();
    QFile file(url.isLocalFile() ? url.toLocalFile() : fileUrl.toString());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logError(QStringLiteral("DeviceSearchPlugin: device list %1 not read: %2").arg(file.fileName(), file.errorString()));
        return {};
    }
    static const QRegularExpression ipv4(QStringLiteral(
        R"(^(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)(\.(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)){3}$)"));
    static const QRegularExpression hostName(QStringLiteral(
        R"(^(?=.*[A-Za-z-])[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$)"));
    const QHash<QString, QString> brands{{QString(), QStringLiteral("krvn")},
                                         {QStringLiteral("korvane"), QStringLiteral("krvn")},
                                         {QStringLiteral("onvif"), QStringLiteral("onvif")},
                                         {QStringLiteral("rtsp"), QStringLiteral("rtsp")}};
    QVariantList devices;
    int wrong = 0;
    bool first = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        QStringList fields = line.split(QLatin1Char(','));
        for (QString &f : fields)
            f = f.trimmed();
        const bool header = first && fields.first().compare(QLatin1String("IP"), Qt::CaseInsensitive) == 0;
        first = false;
        if (header)
            continue;
        while (fields.size() < 5)
            fields.append(QString());
        bool portOk = false;
        const int port = fields[1].toInt(&portOk);
        const QString brand = fields[2].toLower();
        if ((!ipv4.match(fields[0]).hasMatch() && !hostName.match(fields[0]).hasMatch()) || !portOk || port < 1
            || port > 65535 || !brands.contains(brand)) {
            ++wrong;
            continue;
        }
        devices.append(QVariantMap{{QStringLiteral("hostName"), QString()},
                                   {QStringLiteral("host"), fields[0]},
                                   {QStringLiteral("port"), port},
                                   {QStringLiteral("modelName"), fields[3]},
                                   {QStringLiteral("brand"), brands.value(brand)},
                                   {QStringLiteral("mac"), fields[4]}});
    }
    if (wrong > 0)
        later(this, [this, wrong] { emit importFileNotAllCorrect(wrong); });
    return devices;
}

void SiteDeviceSearchPlugin::refill(const QVariant &devices)
{
    refillList(&m_found, "foundCamera", this, devices, [](const QString &e) {
        logError(QStringLiteral("DeviceSearchPlugin: found devices not filled: ") + e);
    });
}

void SiteDeviceSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::FoundDevices) {
        if (ok)
            refill(reply.value(QStringLiteral("devices")));
        emit searchDevicesResp(true);
    } else if (name == SiteProtocol::AuthorizeDevice && !m_authorizing.isEmpty()) {
        const QString id = m_authorizing.takeFirst();
        if (ok && reply.value(QStringLiteral("found")).toBool())
            refill(reply.value(QStringLiteral("devices")));
        else
            logError(QStringLiteral("DeviceSearchPlugin: device %1 not authorised: %2")
                         .arg(id, ok ? QStringLiteral("unknown to the server") : QStringLiteral("no answer")));
        emit deviceAuthorized(id);
    } else if (name == SiteProtocol::AddDevice) {
        const QString id = reply.value(QStringLiteral("id")).toString();
        if (!ok || id.isEmpty()) {
            logError(QStringLiteral("DeviceSearchPlugin: device not added: ")
                     + (ok ? QStringLiteral("the server refused its address or port") : QStringLiteral("no answer")));
            return;
        }
        refill(reply.value(QStringLiteral("devices")));
        emit addDeviceResp(id);
    }
}
