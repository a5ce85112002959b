#include "SitePluginSupport.h"

// ---- data integration ----------------------------------------------------------------------------

SiteRecordList *SiteDataIntegratorPlugin::list(const QString &uid)
{
    SiteRecordList *&slot = m_lists[uid];
    if (!slot) {
        IKRVNTreeModel *rows = makeModel(QVariantMap(), "record", nullptr);
        slot = new SiteRecordList(rows, this);
        rows->setParent(slot);
    }
    return slot;
}

bool SiteDataIntegratorPlugin::getAllCategorys(const QVariant &uid, const QVariant &)
{
    if (!request(SiteProtocol::DataCategories))
        return false;
    m_asked[SiteProtocol::DataCategories].append(uid.toString());
    return true;
}

bool SiteDataIntegratorPlugin::getTableFields(const QVariant &uid, const QVariant &category, const QVariant &)
{
    if (!request(SiteProtocol::DataFields, {{QStringLiteral("category"), category.toString()}}))
        return false;
    m_asked[SiteProtocol::DataFields].append(uid.toString());
    return true;
}

QObject *SiteDataIntegratorPlugin::getDataModel(const QVariant &uid)
{
    return list(uid.toString());
}

void SiteDataIntegratorPlugin::resetDataModel(const QVariant &uid)
{
    if (SiteRecordList *l = m_lists.value(uid.toString()))
        refillAs(l->rows(), "record", {{QStringLiteral("items"), QVariantList()}});
}

void SiteDataIntegratorPlugin::removeDataModel(const QVariant &uid)
{
    const QString id = uid.toString();
    // the tab's table may still hold it while the tab goes
    if (SiteRecordList *l = m_lists.take(id))
        l->deleteLater();
    m_searches.remove(id);
    // answers still out for the tab have nowhere to go
    for (QStringList &asked : m_asked) {
        for (QString &a : asked) {
            if (a == id)
                a.clear();
            else if (a == QLatin1Char('!') + id)
                a = QStringLiteral("!"); // its export still takes its place in line
        }
    }
}

bool SiteDataIntegratorPlugin::initSearch(const QVariant &uid, const QVariant &category, const QVariant &start,
                                          const QVariant &end, const QVariant &pageSize, const QVariant &filters,
                                          const QVariant &sortRole, const QVariant &ascending, const QVariant &max,
                                          const QVariant &)
{
    m_searches.insert(uid.toString(), QVariantMap{{QStringLiteral("category"), category.toString()},
                                                  {QStringLiteral("start"), qint64(start.toDouble())},
                                                  {QStringLiteral("end"), qint64(end.toDouble())},
                                                  {QStringLiteral("limit"), pageSize.toInt()},
                                                  {QStringLiteral("filters"), filters.toList()},
                                                  {QStringLiteral("sort"), sortRole.toString()},
                                                  {QStringLiteral("ascending"), ascending.toBool()},
                                                  {QStringLiteral("max"), max.toInt()}});
    return true;
}

bool SiteDataIntegratorPlugin::searchPage(const QVariant &uid, const QVariant &page)
{
    const QString id = uid.toString();
    if (!m_searches.contains(id))
        return false;
    QVariantMap query = m_searches.value(id);
    query.insert(QStringLiteral("page"), qMax(0, page.toInt()));
    if (!request(SiteProtocol::DataSearch, query))
        return false;
    m_asked[SiteProtocol::DataSearch].append(id);
    return true;
}

bool SiteDataIntegratorPlugin::querySearchAmount(const QVariant &uid, const QVariant &category, const QVariant &start,
                                                 const QVariant &end, const QVariant &filters, const QVariant &,
                                                 const QVariant &max, const QVariant &)
{
    const QVariantMap query{{QStringLiteral("category"), category.toString()},
                            {QStringLiteral("start"), qint64(start.toDouble())},
                            {QStringLiteral("end"), qint64(end.toDouble())},
                            {QStringLiteral("filters"), filters.toList()},
                            {QStringLiteral("max"), max.toInt()},
                            {QStringLiteral("amountOnly"), true}};
    // the amount comes back under its own name so that it does not take a page's place
    if (!request(SiteProtocol::DataSearch, query))
        return false;
    m_asked[SiteProtocol::DataSearch].append(QStringLiteral("#") + uid.toString());
    return true;
}

void SiteDataIntegratorPlugin::stopQuerySearchAmount(const QVariant &uid)
{
    const QString key = QStringLiteral("#") + uid.toString();
    for (QString &a : m_asked[SiteProtocol::DataSearch]) {
        if (a == key)
            a = QStringLiteral("#");
    }
}

bool SiteDataIntegratorPlugin::exportCSV(const QVariant &uid, const QVariant &totalPage, const QVariant &folder,
                                         const QVariant &fileName)
{
    const QString id = uid.toString();
    const Export e{id, folder.toString(), fileName.toString()};
    QString why;
    const int pages = totalPage.toInt();
    if (!m_searches.contains(id)) {
        why = QStringLiteral("the tab has no search");
    } else if (pages < 1) {
        why = QStringLiteral("no pages to export");
    } else if (!SiteEventSearchPlugin::csvPath(e.folder, e.name, &why).isEmpty()) {
        QVariantMap query = m_searches.value(id);
        const qint64 most = query.value(QStringLiteral("max")).toInt() > 0 ? query.value(QStringLiteral("max")).toInt() : 10000;
        const qint64 all = qint64(qMax(1, query.value(QStringLiteral("limit")).toInt())) * pages;
        query.insert(QStringLiteral("page"), 0);
        query.insert(QStringLiteral("limit"), int(qMin(all, most)));
        if (request(SiteProtocol::DataSearch, query)) {
            m_asked[SiteProtocol::DataSearch].append(QLatin1Char('!') + id);
            m_exports.append(e);
            return true;
        }
        why = QStringLiteral("the server could not be asked");
    }
    logError(QStringLiteral("DataIntegratorPlugin: export refused: ") + why);
    later(this, [this, id] { emit exportCSVResp(id, false); });
    return false;
}

void SiteDataIntegratorPlugin::exportAnswered(const Export &e, const QVariantMap &reply, bool ok)
{
    QString why = ok ? QString() : QStringLiteral("the server did not answer");
    if (ok) {
        const QStringList columns = list(e.uid)->userRoles();
        const QTimeZone zone = zoneOf(reply);
        QVector<QStringList> lines{columns};
        for (const QVariant &v : reply.value(QStringLiteral("records")).toList()) {
            const QVariantMap record = v.toMap();
            QStringList fields;
            for (const QString &c : columns)
                fields.append(c == QLatin1String("timestamp")
                                  ? serverTimeText(record.value(c).toLongLong(), zone)
                                  : record.value(c).toString());
            lines.append(fields);
        }
        writeCsv(e.folder, e.name, lines, &why);
    }
    if (!why.isEmpty())
        logError(QStringLiteral("DataIntegratorPlugin: export refused: ") + why);
    emit exportCSVResp(e.uid, why.isEmpty());
}

bool SiteDataIntegratorPlugin::subscribeLiveExternalData()
{
    if (m_livePoll && m_livePoll->isActive())
        return true;
    if (!askLive())
        return false;
    if (!m_livePoll) {
        m_livePoll = new QTimer(this);
        m_livePoll->setInterval(1000);
        connect(m_livePoll, &QTimer::timeout, this, [this] {
            if (!m_liveAsked) // one request out at a time
                askLive();
        });
    }
    m_livePoll->start();
    return true;
}

bool SiteDataIntegratorPlugin::askLive()
{
    QVariantMap payload;
    if (m_liveSince >= 0)
        payload.insert(QStringLiteral("since"), m_liveSince);
    m_liveAsked = request(SiteProtocol::DataLive, payload);
    return m_liveAsked;
}

void SiteDataIntegratorPlugin::onLinkDown()
{
    if (m_livePoll)
        m_livePoll->stop();
    m_liveAsked = false;
    m_liveSince = -1;
    m_asked.clear();
    // the views wait for an answer to each export
    const QList<Export> out = std::exchange(m_exports, {});
    for (const Export &e : out)
        emit exportCSVResp(e.uid, false);
}

QObject *SiteDataIntegratorPlugin::getDataSourceModel(QObject *)
{
    return listModel(&m_sources, "dataSource", this);
}

void SiteDataIntegratorPlugin::onLinkUp()
{
    request(SiteProtocol::DataSources);
}

void SiteDataIntegratorPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::DataSources) {
        if (!ok)
            return;
        QVariantList rows;
        for (const QVariant &v : reply.value(QStringLiteral("sources")).toList()) {
            const QVariantMap source = v.toMap();
            rows.append(QVariantMap{{QStringLiteral("idRole"), source.value(QStringLiteral("name"))},
                                    {QStringLiteral("nameRole"), source.value(QStringLiteral("name"))},
                                    {QStringLiteral("cameraIDRole"), source.value(QStringLiteral("cameras"))},
                                    {QStringLiteral("portRole"), 0},
                                    {QStringLiteral("selectedRole"), false},
                                    {QStringLiteral("useDefaultPortRole"), true}});
        }
        refillList(&m_sources, "dataSource", this, rows, [](const QString &e) {
            logError(QStringLiteral("DataIntegratorPlugin: sources not filled: ") + e);
        });
        emit dataSourceModelChanged();
        return;
    }
    if (name == SiteProtocol::DataLive) {
        if (!m_liveAsked)
            return; // asked before the link went
        m_liveAsked = false;
        const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer");
        if (!error.isEmpty()) { // the next turn asks again for the same span
            logError(QStringLiteral("DataIntegratorPlugin: live records not answered: ") + error);
            return;
        }
        m_liveSince = reply.value(QStringLiteral("now")).toLongLong();
        for (const QVariant &record : reply.value(QStringLiteral("records")).toList())
            emit receiveData(record);
        return;
    }
    auto found = m_asked.find(name);
    if (found == m_asked.end() || found->isEmpty())
        return;
    QStringList &asked = *found;
    const QString id = asked.takeFirst();
    if (id.startsWith(QLatin1Char('!'))) {
        const Export e = m_exports.takeFirst();
        if (id.size() > 1) // not of a removed tab
            exportAnswered(e, reply, ok);
        return;
    }
    if (id.isEmpty() || id == QLatin1String("#"))
        return;
    if (name == SiteProtocol::DataCategories) {
        emit getAllCategorysResp(id, ok, ok ? reply.value(QStringLiteral("categories")).toList() : QVariantList());
    } else if (name == SiteProtocol::DataFields) {
        emit getTableFieldsResp(id, ok, ok ? reply.value(QStringLiteral("fields")).toList() : QVariantList());
    } else if (name == SiteProtocol::DataSearch && id.startsWith(QLatin1Char('#'))) {
        emit querySearchAmountResp(id.mid(1), ok, ok ? reply.value(QStringLiteral("amount")).toInt() : 0, true);
    } else if (name == SiteProtocol::DataSearch) {
        bool filled = ok;
        if (ok) {
            const QString error = refillAs(list(id)->rows(), "record",
                                           {{QStringLiteral("items"), reply.value(QStringLiteral("records"))}});
            if (!error.isEmpty()) {
                logError(QStringLiteral("DataIntegratorPlugin: records not filled: ") + error);
                filled = false;
            }
        }
        emit searchResp(id, filled);
    }
}
