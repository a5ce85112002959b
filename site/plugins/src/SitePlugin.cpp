#include "SitePlugin.h"

#include "PraxLogClient.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlContext>

PRAXLOG_DEFINE_MODULE(SitePlugins)

namespace {
// A value handed over by QML as the plug-ins take it, plain: a list or an object that a view
// passes where a member takes a QVariant arrives as a script value, which the request's JSON text
// cannot carry (the host would refuse to send the request).
QVariant plainValue(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QJSValue>())
        return plainValue(value.value<QJSValue>().toVariant());
    if (value.userType() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &v : list)
            v = plainValue(v);
        return list;
    }
    if (value.userType() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (QVariant &v : map)
            v = plainValue(v);
        return map;
    }
    return value;
}

// Every site plug-in object of the program (they live on the program's main thread).
QList<SitePlugin *> &objects()
{
    static QList<SitePlugin *> all;
    return all;
}
} // namespace

SitePlugin::SitePlugin(const QString &objectName, QObject *parent)
{
    setParent(parent);
    pluginName = objectName;
    setObjectName(objectName);
    objects().append(this);
}

SitePlugin::~SitePlugin()
{
    objects().removeOne(this);
}

void SitePlugin::siteChanged(const QString &what)
{
    const QList<SitePlugin *> all = objects();
    for (SitePlugin *p : all)
        p->onSiteChanged(what);
}

bool SitePlugin::InitialPluginBase(QQmlContext *context, void *hostHandle, FrameworkWrapperBase *wrapper)
{
    // pluginID is the module's own (set by its entry class); the name is the published object's.
    host = hostHandle;
    frameworkWrapper = wrapper;
    return Init(context);
}

bool SitePlugin::Init(QQmlContext *context)
{
    return context != nullptr && onInit(context);
}

void SitePlugin::CommandProcessor(QString requestName, QVariant result, void *, QString retCode, QString retCodeDesc,
                                  bool finish, const QString &)
{
    if (!finish)
        return;
    const bool ok = retCode == QLatin1String("0");
    if (!ok)
        logError(QStringLiteral("%1: %2 failed (%3 %4)").arg(pluginName, requestName, retCode, retCodeDesc));
    onReply(requestName, ok ? result.toMap() : QVariantMap(), ok);
}

void SitePlugin::PluginServerConnected()
{
    m_linkUp = true;
    onLinkUp();
}

void SitePlugin::PluginServerDisconnected()
{
    m_linkUp = false;
    onLinkDown();
}

bool SitePlugin::request(const QString &name, const QVariantMap &payload)
{
    if (!frameworkWrapper || !host)
        return false;
    const bool sent = frameworkWrapper->SendCmd(host, pluginID, name, plainValue(payload), nullptr, false, QString());
    if (!sent)
        logError(QStringLiteral("%1: %2 not sent").arg(pluginName, name));
    return sent;
}

bool SitePlugin::requestChange(const QString &name, const QString &op, const QVariantMap &payload,
                               QList<QString> *pending)
{
    QVariantMap p = payload;
    p.insert(QStringLiteral("op"), op);
    if (!request(name, p))
        return false;
    pending->append(op);
    return true;
}

void SitePlugin::notBacked(const char *member)
{
    if (m_reported.contains(member))
        return;
    m_reported.insert(member);
    logInfo(QStringLiteral("Site: %1.%2 is not backed by the local site yet").arg(pluginName, QLatin1String(member)));
}

void SitePlugin::logInfo(const QString &text)
{
    PRAXLOG(SitePlugins, LT_LEVEL_INFO, "%s", text.toUtf8().constData());
}

void SitePlugin::logError(const QString &text)
{
    PRAXLOG(SitePlugins, LT_LEVEL_ERROR, "%s", text.toUtf8().constData());
}

QVariant siteJsonDefault(const char *json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0).toVariant();
}
