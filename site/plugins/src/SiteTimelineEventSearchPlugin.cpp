#include "SitePluginSupport.h"

// ---- timeline events -----------------------------------------------------------------------------

QObject *SiteTimelineEventSearchPlugin::getEventResultModel(const QVariant &uid)
{
    return m_cells.cell(uid, this).model;
}

QObject *SiteTimelineEventSearchPlugin::getEventResultMergeModel(const QVariant &uid, const QVariant &filterModel)
{
    const QString key = uid.toString();
    Cell &c = m_cells.cell(uid, this);
    if (!c.merged)
        c.merged = makeModel(QVariantMap(), "mergedEvent", this);
    QObject *view = qvariant_cast<QObject *>(filterModel);
    QObject *source = qobject_cast<QAbstractItemModel *>(view) ? view : c.model;
    if (source != c.source || c.watching.isEmpty()) {
        unwatch(c);
        c.source = source;
        auto *rows = qobject_cast<QAbstractItemModel *>(source);
        if (rows) {
            const auto changed = [this, key] { mergeLater(key); };
            c.watching = {connect(rows, &QAbstractItemModel::modelReset, this, changed),
                          connect(rows, &QAbstractItemModel::rowsInserted, this, changed),
                          connect(rows, &QAbstractItemModel::rowsRemoved, this, changed),
                          connect(rows, &QAbstractItemModel::dataChanged, this, changed),
                          connect(rows, &QAbstractItemModel::layoutChanged, this, changed),
                          connect(rows, &QObject::destroyed, this, changed)};
        }
    }
    merge(c);
    return c.merged;
}

void SiteTimelineEventSearchPlugin::unwatch(Cell &c)
{
    for (const QMetaObject::Connection &w : qAsConst(c.watching))
        disconnect(w);
    c.watching.clear();
}

void SiteTimelineEventSearchPlugin::removeModel(const QVariant &uid)
{
    if (Cell *c = m_cells.find(uid.toString())) {
        unwatch(*c);
        delete c->merged;
    }
    m_cells.remove(uid.toString());
}

void SiteTimelineEventSearchPlugin::cleanEventResult(const QVariant &uid)
{
    if (Cell *c = m_cells.find(uid.toString()))
        fill(*c, QVariantList());
}

void SiteTimelineEventSearchPlugin::setTimelineFocusInfo(const QVariant &uid, const QVariant &locationID,
                                                         const QVariant &, const QVariant &)
{
    Cell &c = m_cells.cell(uid, this);
    if (m_cells.focus(c, locationID.toString()))
        fill(c, QVariantList()); // another camera's events come with the next window
}

void SiteTimelineEventSearchPlugin::setTimelineBoundary(const QVariant &uid, const QVariant &headTimestamp,
                                                        const QVariant &tailTimestamp,
                                                        const QVariant &millisecondPerPixel)
{
    Cell &c = m_cells.cell(uid, this);
    const double scale = millisecondPerPixel.toDouble();
    if (scale >= 0 && scale != c.msPerPixel) {
        c.msPerPixel = scale;
        mergeLater(uid.toString());
    }
    if (c.camera.isEmpty())
        return;
    request(SiteProtocol::Events, {{QStringLiteral("uid"), uid.toString()},
                                   {QStringLiteral("locationID"), c.camera},
                                   {QStringLiteral("start"), qMax<qint64>(0, headTimestamp.toLongLong())},
                                   {QStringLiteral("end"), qMax<qint64>(0, tailTimestamp.toLongLong())}});
}

void SiteTimelineEventSearchPlugin::fill(Cell &c, const QVariantList &events)
{
    QVariantList rows;
    for (const QVariant &v : events) {
        const QVariantMap e = v.toMap();
        rows.append(QVariantMap{{QStringLiteral("idRole"), rows.size() + 1},
                                {QStringLiteral("startTimestampRole"), e.value(QStringLiteral("start")).toLongLong()},
                                {QStringLiteral("endTimestampRole"), e.value(QStringLiteral("end")).toLongLong()},
                                {QStringLiteral("endUtcTSRole"), e.value(QStringLiteral("end")).toLongLong()},
                                {QStringLiteral("eventTypeRole"), e.value(QStringLiteral("type")).toInt()}});
    }
    const QString error = refillAs(c.model, "event", {{QStringLiteral("items"), rows}});
    if (!error.isEmpty())
        logError(QStringLiteral("TimelineEventSearchPlugin: events not filled: ") + error);
}

void SiteTimelineEventSearchPlugin::mergeLater(const QString &uid)
{
    Cell *c = m_cells.find(uid);
    if (!c || c->mergeDue || !c->merged)
        return;
    c->mergeDue = true;
    later(this, [this, uid] {
        if (Cell *at = m_cells.find(uid))
            merge(*at);
    });
}

void SiteTimelineEventSearchPlugin::merge(Cell &c)
{
    c.mergeDue = false;
    if (!c.merged)
        return;
    struct Source
    {
        qint64 start, end;
        int type;
    };
    QVector<Source> sources;
    if (auto *rows = qobject_cast<QAbstractItemModel *>(c.source.data())) {
        const QHash<int, QByteArray> names = rows->roleNames();
        const int startRole = names.key("startTimestampRole", -1), endRole = names.key("endTimestampRole", -1),
                  typeRole = names.key("eventTypeRole", -1);
        for (int r = 0; startRole >= 0 && endRole >= 0 && typeRole >= 0 && r < rows->rowCount(); ++r) {
            const QModelIndex at = rows->index(r, 0);
            const Source s{rows->data(at, startRole).toLongLong(), rows->data(at, endRole).toLongLong(),
                           rows->data(at, typeRole).toInt()};
            if (s.end >= s.start)
                sources.append(s);
        }
    }
    std::stable_sort(sources.begin(), sources.end(), [](const Source &a, const Source &b) { return a.start < b.start; });
    // Bars closer than a pixel of the timeline's scale would be drawn as one: they are one row.
    const qint64 gap = qint64(c.msPerPixel);
    QVariantList merged;
    QVariantMap row;
    QVariantList members;
    qint64 end = 0;
    const auto close = [&] {
        if (members.isEmpty())
            return;
        row.insert(QStringLiteral("endTimestampRole"), end);
        row.insert(QStringLiteral("endUtcTSRole"), end);
        row.insert(QStringLiteral("mergeItemListRole"), members);
        merged.append(row);
        members.clear();
    };
    for (const Source &s : qAsConst(sources)) {
        if (members.isEmpty() || s.start > end + gap) {
            close();
            row = QVariantMap{{QStringLiteral("idRole"), merged.size() + 1},
                              {QStringLiteral("startTimestampRole"), s.start},
                              {QStringLiteral("eventTypeRole"), s.type}};
            end = s.end;
        }
        end = qMax(end, s.end);
        members.append(QVariantMap{{QStringLiteral("eventTypeRole"), s.type},
                                   {QStringLiteral("startTimestampRole"), s.start},
                                   {QStringLiteral("endTimestampRole"), s.end}});
    }
    close();
    const QString error = refillAs(c.merged, "mergedEvent", {{QStringLiteral("items"), merged}});
    if (!error.isEmpty())
        logError(QStringLiteral("TimelineEventSearchPlugin: merged events not filled: ") + error);
}

void SiteTimelineEventSearchPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (!ok || name != SiteProtocol::Events)
        return;
    Cell *c = m_cells.answered(reply, QStringLiteral("locationID"));
    if (!c)
        return;
    const QString error = reply.value(QStringLiteral("error")).toString();
    if (!error.isEmpty()) {
        logError(QStringLiteral("TimelineEventSearchPlugin: events refused: ") + error);
        return;
    }
    fill(*c, reply.value(QStringLiteral("events")).toList());
}
