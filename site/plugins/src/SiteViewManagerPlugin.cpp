#include "SitePluginSupport.h"

// ---- views ---------------------------------------------------------------------------------------

bool SiteViewManagerPlugin::retrieveView()
{
    return request(SiteProtocol::Views);
}

QObject *SiteViewManagerPlugin::getViewModel()
{
    if (!m_model)
        m_model = makeModel(viewRows({}), this);
    return m_model;
}

bool SiteViewManagerPlugin::change(const QString &op, const QVariantMap &payload)
{
    return requestChange(SiteProtocol::ViewChange, op, payload, &m_pendingOps);
}

bool SiteViewManagerPlugin::addView(const QString &name, const QVariant &viewInfo)
{
    return change(QStringLiteral("add"), {{QStringLiteral("name"), name}, {QStringLiteral("viewInfo"), viewInfo}});
}

bool SiteViewManagerPlugin::updateView(const QString &viewId, const QVariant &viewInfo)
{
    return change(QStringLiteral("update"), {{QStringLiteral("viewID"), viewId}, {QStringLiteral("viewInfo"), viewInfo}});
}

bool SiteViewManagerPlugin::renameView(const QString &viewID, const QString &name)
{
    return change(QStringLiteral("rename"), {{QStringLiteral("viewID"), viewID}, {QStringLiteral("name"), name}});
}

bool SiteViewManagerPlugin::deleteView(const QString &viewID)
{
    return change(QStringLiteral("delete"), {{QStringLiteral("viewID"), viewID}});
}

void SiteViewManagerPlugin::onLinkDown()
{
    m_pendingOps.clear();
    setFlag(this, m_retrieved, false, &SiteViewManagerPlugin::viewRetrievedChanged);
}

void SiteViewManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::Views) {
        if (!ok)
            return;
        const QVariantMap rows = viewRows(reply.value(QStringLiteral("views")).toList());
        QString error;
        if (!m_model)
            m_model = makeModel(rows, this);
        else if (!ModelFixtureBuilder::refill(m_model, rows, &error))
            qWarning("site plug-ins: views not refilled: %s", qPrintable(error));
        setFlag(this, m_retrieved, true, &SiteViewManagerPlugin::viewRetrievedChanged);
        return;
    }
    if (name != SiteProtocol::ViewChange || m_pendingOps.isEmpty())
        return;
    // The link answers in order: the oldest change is the one answered.
    const QString op = m_pendingOps.takeFirst();
    const bool success = ok && reply.value(QStringLiteral("success")).toBool();
    const QVariant code = reply.value(QStringLiteral("errorCode"), ok ? 0 : 1);
    if (op == QLatin1String("add")) {
        emit addViewResp(success, code);
        if (success)
            emit viewAdded(reply.value(QStringLiteral("viewID")));
    } else if (op == QLatin1String("update")) {
        emit updateViewResp(success, code);
    } else if (op == QLatin1String("rename")) {
        emit renameViewResp(success, code);
    } else {
        emit delViewResp(success, code);
    }
    if (success)
        retrieveView();
}
