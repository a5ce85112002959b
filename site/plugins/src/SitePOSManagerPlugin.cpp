#include "SitePluginSupport.h"

// ---- point of sale -------------------------------------------------------------------------------

bool SitePOSManagerPlugin::retrievePosIDList(const QString &nodeID)
{
    if (!request(SiteProtocol::PosIDs, {{QStringLiteral("nodeID"), nodeID}}))
        return false;
    m_asked.append(nodeID);
    return true;
}

bool SitePOSManagerPlugin::retrievePOSMachineList(const QString &stationId)
{
    if (!request(SiteProtocol::PosMachines, {{QStringLiteral("station"), stationId}}))
        return false;
    m_machineAsks.append(false);
    return true;
}

QObject *SitePOSManagerPlugin::getPOSMachineModel()
{
    return listModel(&m_machines, "posMachine", this);
}

void SitePOSManagerPlugin::onLinkUp()
{
    if (request(SiteProtocol::PosMachines, {{QStringLiteral("station"), QString()}}))
        m_machineAsks.append(true);
}

void SitePOSManagerPlugin::onLinkDown()
{
    m_asked.clear();
    m_searches = 0;
    m_machineAsks.clear();
    setPages(false, false);
}

void SitePOSManagerPlugin::setPages(bool previous, bool next)
{
    if (m_hasPrevPage == previous && m_hasNextPage == next)
        return;
    m_hasPrevPage = previous;
    m_hasNextPage = next;
    emit pagesChanged();
}

bool SitePOSManagerPlugin::searchTransactions(const QVariantList &posIDList, const QVariantList &,
                                              const QVariantList &filterList, double startTS, double endTS,
                                              int limit, int page, int, const QString &, bool ascending)
{
    if (!request(SiteProtocol::PosSearch, {{QStringLiteral("posIDs"), posIDList},
                                           {QStringLiteral("filters"), filterList},
                                           {QStringLiteral("start"), qint64(startTS)},
                                           {QStringLiteral("end"), qint64(endTS)},
                                           {QStringLiteral("limit"), limit},
                                           {QStringLiteral("page"), page},
                                           {QStringLiteral("ascending"), ascending}}))
        return false;
    ++m_searches;
    return true;
}

bool SitePOSManagerPlugin::queryTransaction(const QString &posId, double timestamp, const QString &)
{
    return request(SiteProtocol::PosTransactionAt,
                   {{QStringLiteral("posID"), posId}, {QStringLiteral("time"), qint64(timestamp)}});
}

QObject *SitePOSManagerPlugin::getPOSTransactionModel()
{
    return listModel(&m_transactions, "transaction", this);
}

void SitePOSManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::PosTransactionAt) {
        // A moment without a receipt shows none: the cover keeps what it shows for its own time.
        if (ok && reply.value(QStringLiteral("found")).toBool())
            emit queryTransactionResponded(reply.value(QStringLiteral("posID")), reply.value(QStringLiteral("time")),
                                           reply.value(QStringLiteral("dateTime")), reply.value(QStringLiteral("no")),
                                           reply.value(QStringLiteral("cashier")), reply.value(QStringLiteral("goods")),
                                           reply.value(QStringLiteral("total")), reply.value(QStringLiteral("payment")),
                                           reply.value(QStringLiteral("change")));
        return;
    }
    if (name == SiteProtocol::PosMachines && !m_machineAsks.isEmpty()) {
        const QVariantList machines = ok ? reply.value(QStringLiteral("machines")).toList() : QVariantList();
        if (!m_machineAsks.takeFirst()) {
            emit retrievePOSMachineListResponded(ok, machines);
            return;
        }
        if (!ok)
            return;
        QVariantList rows;
        for (const QVariant &v : machines) {
            const QVariantMap m = v.toMap();
            rows.append(QVariantMap{{QStringLiteral("idRole"), m.value(QStringLiteral("POSID"))},
                                    {QStringLiteral("nameRole"), m.value(QStringLiteral("Name"))},
                                    {QStringLiteral("cameraIdRole"), m.value(QStringLiteral("CamID"))},
                                    {QStringLiteral("highlightRole"), QVariantList()}});
        }
        refillList(&m_machines, "posMachine", this, rows, [](const QString &e) {
            logError(QStringLiteral("POSManagerPlugin: machines not filled: ") + e);
        });
        return;
    }
    if (name == SiteProtocol::PosSearch && m_searches > 0) {
        --m_searches;
        if (ok) {
            // The day a transaction is grouped under is written as the program writes the day it
            // compares a group with (today, yesterday): in the system's short date format.
            const QString dayFormat = QLocale().dateFormat(QLocale::ShortFormat);
            QVariantList rows;
            for (const QVariant &v : reply.value(QStringLiteral("transactions")).toList()) {
                const QVariantMap t = v.toMap();
                const QDate day = QDate::fromString(t.value(QStringLiteral("date")).toString(), QStringLiteral("yyyy/MM/dd"));
                rows.append(QVariantMap{{QStringLiteral("idRole"), t.value(QStringLiteral("posID"))},
                                        {QStringLiteral("nameRole"), t.value(QStringLiteral("name"))},
                                        {QStringLiteral("transactionNoRole"), t.value(QStringLiteral("no"))},
                                        {QStringLiteral("totalRole"), t.value(QStringLiteral("total"))},
                                        {QStringLiteral("dateTimeRole"), day.toString(dayFormat)},
                                        {QStringLiteral("timestampRole"), t.value(QStringLiteral("time"))},
                                        {QStringLiteral("cashierRole"), t.value(QStringLiteral("cashier"))},
                                        {QStringLiteral("paymentRole"), t.value(QStringLiteral("payment"))},
                                        {QStringLiteral("changeRole"), t.value(QStringLiteral("change"))},
                                        {QStringLiteral("goodsListRole"), t.value(QStringLiteral("goods"))}});
            }
            refillList(&m_transactions, "transaction", this, rows, [](const QString &e) {
                logError(QStringLiteral("POSManagerPlugin: transactions not filled: ") + e);
            });
            setPages(reply.value(QStringLiteral("hasPrev")).toBool(), reply.value(QStringLiteral("hasNext")).toBool());
        }
        emit searchTransactionResponded(ok);
        return;
    }
    if (name != SiteProtocol::PosIDs || m_asked.isEmpty())
        return;
    // Replies come in the order of the requests; a failed one names no node.
    const QString asked = m_asked.takeFirst();
    const QString nodeID = ok ? reply.value(QStringLiteral("nodeID")).toString() : asked;
    QVariantList machines;
    for (const QVariant &id : reply.value(QStringLiteral("posIDList")).toList())
        machines.append(QVariantMap{{QStringLiteral("POSID"), id.toString()}, {QStringLiteral("RelayPath"), QString()}});
    emit retrievePosIDListResponded(nodeID, ok ? machines : QVariantList());
}
