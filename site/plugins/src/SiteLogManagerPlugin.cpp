#include "SitePluginSupport.h"

// ---- log search ----------------------------------------------------------------------------------

IKRVNTreeModel *SiteLogManagerPlugin::page()
{
    return listModel(&m_page, "log", this);
}

QObject *SiteLogManagerPlugin::getDataModel()
{
    if (!m_dataModel) {
        m_dataModel = new LogDataModel(page(), this);
        QQmlEngine::setObjectOwnership(m_dataModel, QQmlEngine::CppOwnership);
    }
    return m_dataModel;
}

void SiteLogManagerPlugin::showPage()
{
    const int first = (m_currentPage - 1) * m_pageSize;
    const QVariantList rows = first < m_logs.size() ? m_logs.mid(first, m_pageSize) : QVariantList();
    const QString error = refillAs(page(), "log", {{QStringLiteral("items"), rows}});
    if (!error.isEmpty())
        logError(QStringLiteral("LogManagerPlugin: logs not shown: ") + error);
}

bool SiteLogManagerPlugin::queryLog(const QVariant &category, const QVariant &logGroupType, const QVariant &,
                                    const QVariant &, const QVariant &, const QVariant &, const QVariant &startTime,
                                    const QVariant &endTime, const QVariant &)
{
    resetDataModel();
    m_searchId = ++m_lastSearchId;
    const QVariantMap payload{{QStringLiteral("searchID"), m_searchId},
                              {QStringLiteral("category"), category.toInt()},
                              {QStringLiteral("type"), logGroupType.toInt()},
                              {QStringLiteral("start"), searchTime(startTime)},
                              {QStringLiteral("end"), searchTime(endTime)}};
    if (!request(SiteProtocol::LogSearch, payload)) {
        m_searchId = 0;
        return false;
    }
    return true;
}

void SiteLogManagerPlugin::resetDataModel()
{
    m_searchId = 0;
    m_logs.clear();
    m_currentPage = 1;
    showPage();
    setLogAmount(0);
}

void SiteLogManagerPlugin::setPageSize(int size)
{
    if (size <= 0)
        return;
    m_pageSize = size;
    m_currentPage = 1;
    showPage();
}

void SiteLogManagerPlugin::switchToPage(int page)
{
    const int pages = std::max(1, int((m_logs.size() + m_pageSize - 1) / m_pageSize));
    m_currentPage = std::min(std::max(page, 1), pages);
    showPage();
}

void SiteLogManagerPlugin::sortByRoleName(const QString &role, bool ascending)
{
    const auto before = [&role](const QVariant &a, const QVariant &b) {
        const QVariant x = a.toMap().value(role);
        const QVariant y = b.toMap().value(role);
        if (role == QLatin1String("Time"))
            return x.toLongLong() < y.toLongLong();
        return x.toString().localeAwareCompare(y.toString()) < 0;
    };
    if (ascending)
        std::stable_sort(m_logs.begin(), m_logs.end(), before);
    else
        std::stable_sort(m_logs.begin(), m_logs.end(), [&before](const QVariant &a, const QVariant &b) { return before(b, a); });
    showPage();
}

bool SiteLogManagerPlugin::addOperationalLog(const QVariant &type, const QVariant &params)
{
    return request(SiteProtocol::OperationLog, {{QStringLiteral("name"), type}, {QStringLiteral("params"), params}});
}

bool SiteLogManagerPlugin::exportCSV(const QVariant &folder, const QVariant &fileName)
{
    static const QStringList columns{QStringLiteral("Time"),   QStringLiteral("Category"), QStringLiteral("Type"),
                                     QStringLiteral("Severity"), QStringLiteral("Status"), QStringLiteral("User"),
                                     QStringLiteral("Description")};
    QVector<QStringList> lines{columns};
    for (const QVariant &v : qAsConst(m_logs)) {
        const QVariantMap log = v.toMap();
        QStringList fields{serverTimeText(log.value(QStringLiteral("Time")).toLongLong(), m_zone)};
        for (int c = 1; c < columns.size(); ++c)
            fields.append(log.value(columns.at(c)).toString());
        lines.append(fields);
    }
    QString why;
    const bool written = writeCsv(folder.toString(), fileName.toString(), lines, &why);
    if (!written)
        logError(QStringLiteral("LogManagerPlugin: export refused: ") + why);
    later(this, [this, written] { emit exportCSVResponse(written); });
    return written;
}

void SiteLogManagerPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::OperationLog) {
        if (!ok || !reply.value(QStringLiteral("accepted")).toBool())
            logError(QStringLiteral("LogManagerPlugin: operation %1 not recorded: %2")
                         .arg(reply.value(QStringLiteral("name")).toString(),
                              ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer")));
        return;
    }
    if (name != SiteProtocol::LogSearch || m_searchId == 0)
        return;
    // The link answers in order: a failed request is the oldest one asked, an answer names its search.
    if (ok && reply.value(QStringLiteral("searchID")).toInt() != m_searchId)
        return;
    m_searchId = 0;
    const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QStringLiteral("no answer");
    if (!error.isEmpty()) {
        logError(QStringLiteral("LogManagerPlugin: search refused: ") + error);
        emit queryLogResponse(false, true);
        return;
    }
    for (const QVariant &v : reply.value(QStringLiteral("logs")).toList()) {
        const QVariantMap log = v.toMap();
        QVariantMap row;
        row.insert(QStringLiteral("Time"), log.value(QStringLiteral("Time")).toLongLong());
        for (const char *key : {"Category", "Type", "Severity", "Status", "User", "Description"})
            row.insert(QLatin1String(key), log.value(QLatin1String(key)).toString());
        m_logs.append(row);
    }
    m_zone = zoneOf(reply);
    m_currentPage = 1;
    showPage();
    setLogAmount(m_logs.size());
    emit queryLogResponse(true, true);
}
