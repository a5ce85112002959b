#include "SitePluginSupport.h"

// ---- event search --------------------------------------------------------------------------------

IKRVNTreeModel *SiteEventSearchPlugin::results()
{
    return listModel(&m_results, "searchEvent", this);
}

QObject *SiteEventSearchPlugin::getPageModel(QObject *owner)
{
    auto *page = new SitePageModel(results(), owner ? owner : this);
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

void SiteEventSearchPlugin::finishLater()
{
    later(this, [this] { emit queryEventFinished(); });
}

bool SiteEventSearchPlugin::queryEvent(const QVariant &stationIdList, const QVariant &start, const QVariant &end,
                                       const QVariant &eventTypeIdList, const QVariant &rules)
{
    return startSearch(SiteProtocol::EventSearch, stationIdList, start, end, eventTypeIdList, rules);
}

bool SiteEventSearchPlugin::queryTrendMicroEvent(const QVariant &stationIdList, const QVariant &start, const QVariant &end,
                                                 const QVariant &eventTypeIdList, const QVariant &rules)
{
    return startSearch(SiteProtocol::SecurityEventSearch, stationIdList, start, end, eventTypeIdList, rules);
}

bool SiteEventSearchPlugin::startSearch(const QString &requestName, const QVariant &stationIdList, const QVariant &start,
                                        const QVariant &end, const QVariant &eventTypeIdList, const QVariant &rules)
{
    m_searchId = ++m_lastSearchId;
    const QVariantMap payload{{QStringLiteral("searchID"), m_searchId},
                              {QStringLiteral("devices"), stationIdList.toList()},
                              {QStringLiteral("start"), searchTime(start)},
                              {QStringLiteral("end"), searchTime(end)},
                              {QStringLiteral("types"), eventTypeIdList.toList()},
                              {QStringLiteral("rules"), rules.isValid() && !rules.isNull() ? rules : QVariantList()}};
    refillAs(results(), "searchEvent", {{QStringLiteral("items"), QVariantList()}});
    if (!request(requestName, payload)) {
        m_searchId = 0;
        finishLater();
        return false;
    }
    return true;
}

void SiteEventSearchPlugin::clearModel()
{
    m_searchId = 0;
    refillAs(results(), "searchEvent", {{QStringLiteral("items"), QVariantList()}});
}

void SiteEventSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if ((name != SiteProtocol::EventSearch && name != SiteProtocol::SecurityEventSearch) || m_searchId == 0)
        return;
    // The link answers in order: a failed request is the oldest one asked, an answer names its search.
    if (ok && reply.value(QStringLiteral("searchID")).toInt() != m_searchId)
        return;
    m_searchId = 0;
    const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QString();
    if (!error.isEmpty())
        logError(QStringLiteral("EventSearchPlugin: search refused: ") + error);
    QVariantList rows;
    for (const QVariant &v : reply.value(QStringLiteral("events")).toList()) {
        const QVariantMap e = v.toMap();
        QVariantMap row;
        for (const char *key : {"stationName", "deviceName", "eventType", "time", "description", "deviceID",
                                "messageType", "seqNum", "ruleId", "peerIPAddress", "deviceIPAddress",
                                "originatorIPAddress", "direction", "deviceRole", "domainPeerAndPortPath",
                                "peerIPAndServerPort"})
            if (e.contains(QLatin1String(key)))
                row.insert(QLatin1String(key), e.value(QLatin1String(key)).toString());
        row.insert(QStringLiteral("timestamp"), e.value(QStringLiteral("timestamp")).toLongLong());
        rows.append(row);
    }
    const QString filled = refillAs(results(), "searchEvent", {{QStringLiteral("items"), rows}});
    if (!filled.isEmpty())
        logError(QStringLiteral("EventSearchPlugin: results not filled: ") + filled);
    if (reply.value(QStringLiteral("truncated")).toBool())
        logInfo(QStringLiteral("EventSearchPlugin: the search found more events than it lists"));
    emit queryEventFinished();
}

QString SiteEventSearchPlugin::csvPath(const QString &folder, const QString &name, QString *why)
{
    const QFileInfo dir(folder);
    if (folder.isEmpty() || !dir.isAbsolute() || !dir.isDir()) {
        *why = QStringLiteral("the export folder \"%1\" is no existing absolute folder").arg(folder.left(200));
        return QString();
    }
    const bool control = std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20; });
    if (name.isEmpty() || name.size() > 200 || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String("..") || control) {
        *why = QStringLiteral("\"%1\" cannot name a file").arg(name.left(200));
        return QString();
    }
    const QDir into(dir.absoluteFilePath());
    for (int n = 1; n <= 1000; ++n) {
        const QString file = into.filePath(n == 1 ? name + QStringLiteral(".csv") : QStringLiteral("%1 (%2).csv").arg(name).arg(n));
        if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
            return file;
    }
    *why = QStringLiteral("every name of \"%1\" is taken").arg(name.left(200));
    return QString();
}

bool SiteEventSearchPlugin::exportToCsv(const QVariant &folder, const QVariant &roles, const QVariant &name,
                                        const QVariant &extra)
{
    QString why;
    csvPath(folder.toString(), name.toString(), &why); // a folder or name it may not write comes first
    IKRVNTreeModel *rows = results();
    const QHash<int, QByteArray> names = rows ? rows->roleNames() : QHash<int, QByteArray>();
    QVector<int> columns;
    QStringList header;
    for (const QVariant &r : roles.toList()) {
        bool number = false;
        const int asNumber = r.toInt(&number);
        const int role = r.userType() == QMetaType::QString ? names.key(r.toString().toUtf8(), -1)
                                                            : (number && names.contains(asNumber) ? asNumber : -1);
        if (role < 0 && why.isEmpty())
            why = QStringLiteral("\"%1\" is no role of the results").arg(r.toString().left(40));
        columns.append(role);
        header.append(QString::fromUtf8(names.value(role)));
    }
    if (why.isEmpty() && columns.isEmpty())
        why = QStringLiteral("no columns asked for");
    bool written = false;
    if (why.isEmpty()) {
        QVector<QStringList> lines{header};
        for (int r = 0; rows && r < rows->rowCount(); ++r) {
            QStringList fields;
            for (int role : qAsConst(columns))
                fields.append(rows->data(rows->index(r, 0), role).toString());
            lines.append(fields);
        }
        if (!extra.toList().isEmpty()) {
            QStringList fields;
            for (const QVariant &e : extra.toList())
                fields.append(e.toString());
            lines.append(fields);
        }
        written = writeCsv(folder.toString(), name.toString(), lines, &why);
    }
    if (!why.isEmpty())
        logError(QStringLiteral("EventSearchPlugin: export refused: ") + why);
    later(this, [this, written] { emit exportFinished(written); });
    return written;
}
