#pragma once
// The common part of the local site's stand-in plug-ins: one plug-in object of the outside UI
// plug-ins (published by the host under its name), which asks the management server over the
// host's one server link (SiteProtocol.h) and hears the answers in CommandProcessor.
//
// A member the site does not back yet answers its empty default and writes, the first time it is
// called, one info line naming it ("Site: EMapPlugin.getMapImage is not backed by the local site yet").
#include "Ambrevel"

#include <QSet>
#include <QVariantMap>

class SitePlugin : public PluginBase
{
    Q_OBJECT
    Q_INTERFACES(PluginBase)
public:
    SitePlugin(const QString &objectName, QObject *parent = nullptr);
    ~SitePlugin() override;

    bool InitialPluginBase(QQmlContext *context, void *hostHandle, FrameworkWrapperBase *wrapper) override;
    // The site pushes no events: nothing to do with one.
    void EventProcessor(QString, long long, int, int, QVariant, const QString &) override {} // nothing
    void EventProcessorEx(QString, ConfigBase *, long long, int, int, QVariant, const QString &) override {} // nothing
    void CommandProcessor(QString requestName, QVariant result, void *context, QString retCode, QString retCodeDesc,
                          bool finish, const QString &relayPath) override;
    // The stand-ins send no extended requests: nothing comes back to here.
    void CommandProcessorEx(QString, ConfigBase *, QVariant, void *, QString, QString, bool, const QString &) override {} // nothing
    bool Init(QQmlContext *context) override;
    void PluginServerConnected() override;
    void PluginServerDisconnected() override;

    bool linkUp() const { return m_linkUp; }
    // One info or error line of the site's logging module (also for what the plug-ins' parts report).
    static void logInfo(const QString &text);
    static void logError(const QString &text);

protected:
    // Sends a request of SiteProtocol; false when the host did not take it (no link).
    bool request(const QString &name, const QVariantMap &payload = QVariantMap());
    // Sends a change request (`op` added to the payload); once sent, the op waits at the end of
    // `pending` for its answer: the link answers in order.
    bool requestChange(const QString &name, const QString &op, const QVariantMap &payload, QList<QString> *pending);
    // The answer of a request (return code "0"); a failed one comes with ok false and an empty reply.
    virtual void onReply(const QString &name, const QVariantMap &reply, bool ok) {} // nothing by default
    virtual void onLinkUp() {}   // nothing by default
    virtual void onLinkDown() {} // nothing by default
    virtual bool onInit(QQmlContext *context) { return true; }
    void notBacked(const char *member);
    // The site changed on the server in a way that objects other than the asking one show (`what`:
    // the SiteProtocol request that reads it). The site pushes no events: the objects of this
    // program hear it here and ask again; other programs signed in to the site see it at their next
    // sign-in.
    static void siteChanged(const QString &what);
    virtual void onSiteChanged(const QString &what) {} // nothing by default

private:
    bool m_linkUp = false;
    QSet<QByteArray> m_reported;
};

// A table default that is a JSON list or object.
QVariant siteJsonDefault(const char *json);
