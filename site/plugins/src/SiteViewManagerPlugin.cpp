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

// ---- tours --------------------------------------------------------------------------------------

bool SiteViewManagerPlugin::retrieveTour()
{
    return request(SiteProtocol::Tours);
}

QObject *SiteViewManagerPlugin::getTourModel()
{
    return listModel(&m_tours, "tour", this);
}

bool SiteViewManagerPlugin::changeTour(const QString &op, const QVariantMap &payload)
{
    return requestChange(SiteProtocol::TourChange, op, payload, &m_pendingTourOps);
}


bool SiteViewManagerPlugin::createTour(const QString &name, const QVariant &viewList)
{
    return changeTour(QStringLiteral("add"), {{QStringLiteral("name"), name}, {QStringLiteral("viewList"), viewList}});
}

bool SiteViewManagerPlugin::updateTour(const QString &tourId, const QString &name, const QVariant &viewList)
{
    return changeTour(QStringLiteral("update"), {{QStringLiteral("tourID"), tourId},
                                                 {QStringLiteral("name"), name},
                                                 {QStringLiteral("viewList"), viewList}});
}

bool SiteViewManagerPlugin::deleteTour(const QString &tourId)
{
    return changeTour(QStringLiteral("delete"), {{QStringLiteral("tourID"), tourId}});
}

void SiteViewManagerPlugin::tourAnswered(const QVariantMap &reply, bool ok)
{
    if (m_pendingTourOps.isEmpty())
        return;
    const QString op = m_pendingTourOps.takeFirst();
    const bool success = ok && reply.value(QStringLiteral("success")).toBool();
    const QVariant code = reply.value(QStringLiteral("errorCode"), ok ? 0 : 1);
    if (ok && !success)
        logError(QStringLiteral("ViewManagerPlugin: tour %1 refused: %2").arg(op, reply.value(QStringLiteral("error")).toString()));
    if (op == QLatin1String("add"))
        emit addTourResp(success, code, reply.value(QStringLiteral("tourID")));
    else if (op == QLatin1String("update"))
        emit updateTourResp(success, code);
    if (success)
        retrieveTour();
}

void SiteViewManagerPlugin::onLinkUp()
{
    retrieveView();
    retrieveTour();
}

void SiteViewManagerPlugin::onLinkDown()
{
    m_pendingOps.clear();
    m_pendingTourOps.clear();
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
    if (name == SiteProtocol::Tours) {
        if (ok)
            refillList(&m_tours, "tour", this, reply.value(QStringLiteral("tours")), [](const QString &e) {
                logError(QStringLiteral("ViewManagerPlugin: tours not filled: %1").arg(e));
            });
        return;
    }
    if (name == SiteProtocol::TourChange) {
        tourAnswered(reply, ok);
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
