#include "SitePluginSupport.h"

// ---- bookmarks -----------------------------------------------------------------------------------

QObject *SiteBookmarkPlugin::getBookmarkModelForTimeline(const QVariant &uid)
{
    return m_cells.cell(uid, this).model;
}

void SiteBookmarkPlugin::removeTimelineModel(const QVariant &uid)
{
    m_cells.remove(uid.toString());
}

void SiteBookmarkPlugin::clearTimelineModel(const QVariant &uid)
{
    if (Cell *c = m_cells.find(uid.toString()))
        fill(*c, QVariantList());
}

void SiteBookmarkPlugin::setTimelineFocusInfo(const QVariant &locationID, const QVariant &, const QVariant &uid)
{
    Cell &c = m_cells.cell(uid, this);
    if (m_cells.focus(c, locationID.toString()))
        fill(c, QVariantList()); // another camera's bookmarks come with the next window
}

void SiteBookmarkPlugin::setTimelineBoundary(const QVariant &headTimestamp, const QVariant &tailTimestamp,
                                             const QVariant &uid)
{
    Cell &c = m_cells.cell(uid, this);
    c.head = qMax<qint64>(0, headTimestamp.toLongLong());
    c.tail = qMax<qint64>(0, tailTimestamp.toLongLong());
    ask(uid.toString(), c);
}

void SiteBookmarkPlugin::ask(const QString &uid, const Cell &c)
{
    if (c.camera.isEmpty() || c.tail <= 0)
        return;
    request(SiteProtocol::Bookmarks, {{QStringLiteral("uid"), uid},
                                      {QStringLiteral("locationID"), c.camera},
                                      {QStringLiteral("start"), c.head},
                                      {QStringLiteral("end"), c.tail}});
}

namespace {
// The model records of the server's bookmarks (the "bookmark" kind). The site's bookmarks are on
// the server's own cameras: no relay path.
QVariantList bookmarkRecords(const QVariantList &bookmarks)
{
    QVariantList rows;
    for (const QVariant &v : bookmarks) {
        const QVariantMap b = v.toMap();
        const QString id = b.value(QStringLiteral("id")).toString();
        rows.append(QVariantMap{{QStringLiteral("idRole"), id},
                                {QStringLiteral("bookmarkIDRole"), id},
                                {QStringLiteral("nameRole"), b.value(QStringLiteral("name")).toString()},
                                {QStringLiteral("startTimestampRole"), b.value(QStringLiteral("start")).toLongLong()},
                                {QStringLiteral("endTimestampRole"), b.value(QStringLiteral("end")).toLongLong()},
                                {QStringLiteral("endUtcTSRole"), b.value(QStringLiteral("end")).toLongLong()},
                                {QStringLiteral("cameraIDRole"), b.value(QStringLiteral("cameraID")).toString()},
                                {QStringLiteral("cameraNameRole"), b.value(QStringLiteral("cameraName")).toString()},
                                {QStringLiteral("locationIDRole"), b.value(QStringLiteral("locationID")).toString()},
                                {QStringLiteral("relayPathRole"), QString()},
                                {QStringLiteral("creatorRole"), b.value(QStringLiteral("creator")).toString()},
                                {QStringLiteral("descRole"), b.value(QStringLiteral("description")).toString()}});
    }
    return rows;
}
} // namespace

void SiteBookmarkPlugin::fill(Cell &c, const QVariantList &bookmarks)
{
    const QString error = refillAs(c.model, "bookmark", {{QStringLiteral("items"), bookmarkRecords(bookmarks)}});
    if (!error.isEmpty())
        logError(QStringLiteral("BookmarkPlugin: bookmarks not filled: ") + error);
}

QObject *SiteBookmarkPlugin::getBookmarkModelForRecent()
{
    return listModel(&m_recent, "bookmark", this);
}

bool SiteBookmarkPlugin::queryBookmarkForRecent(const QVariant &locationID, const QVariant &, const QVariant &count)
{
    if (!request(SiteProtocol::RecentBookmarks, {{QStringLiteral("locationID"), locationID.toString()},
                                                 {QStringLiteral("count"), count.toInt()}})) {
        later(this, [this] { emit queryBookmarkForRecentResponsed(false); });
        return false;
    }
    return true;
}

bool SiteBookmarkPlugin::addBookmarks(const QVariant &records, const QVariant &startTimestamp,
                                      const QVariant &endTimestamp, const QVariant &text1, const QVariant &,
                                      const QVariant &text2)
{
    QVariantList asked, sent;
    for (const QVariant &r : records.toList()) {
        const QVariantMap record = r.toMap();
        asked.append(record.value(QStringLiteral("CameraID")).toString());
        sent.append(QVariantMap{{QStringLiteral("CameraID"), record.value(QStringLiteral("CameraID")).toString()},
                                {QStringLiteral("LocationID"), record.value(QStringLiteral("LocationID")).toString()}});
    }
    if (!request(SiteProtocol::BookmarkChange, {{QStringLiteral("op"), QStringLiteral("add")},
                                                {QStringLiteral("records"), sent},
                                                {QStringLiteral("start"), startTimestamp.toLongLong()},
                                                {QStringLiteral("end"), endTimestamp.toLongLong()},
                                                {QStringLiteral("name"), text(text1)},
                                                {QStringLiteral("description"), text(text2)}})) {
        later(this, [this, asked] { emit addBookmarksResponsed(asked); });
        return false;
    }
    m_changes.append({QStringLiteral("add"), asked, false});
    return true;
}

bool SiteBookmarkPlugin::deleteBookmark(const QVariant &bookmarkID, const QVariant &)
{
    const QVariantList ids{bookmarkID.toString()};
    if (!request(SiteProtocol::BookmarkChange, {{QStringLiteral("op"), QStringLiteral("delete")}, {QStringLiteral("ids"), ids}})) {
        later(this, [this] { emit deleteBookmarkResponsed(false); });
        return false;
    }
    m_changes.append({QStringLiteral("delete"), ids, true});
    return true;
}

bool SiteBookmarkPlugin::deleteBookmarks(const QVariant &bookmarks)
{
    QVariantList ids;
    for (const QVariant &b : bookmarks.toList())
        ids.append(b.toMap().value(QStringLiteral("BookmarkID")).toString());
    if (!request(SiteProtocol::BookmarkChange, {{QStringLiteral("op"), QStringLiteral("delete")}, {QStringLiteral("ids"), ids}})) {
        later(this, [this, ids] { emit deleteBookmarksResponsed(ids); });
        return false;
    }
    m_changes.append({QStringLiteral("delete"), ids, false});
    return true;
}

QObject *SiteBookmarkPlugin::getAllBookmarksModel()
{
    return listModel(&m_all, "bookmark", this);
}

bool SiteBookmarkPlugin::queryAllBookmarks()
{
    if (!request(SiteProtocol::AllBookmarks)) {
        later(this, [this] { emit queryAllBookmarksResponsed(false); });
        return false;
    }
    return true;
}

void SiteBookmarkPlugin::onReply(const QString &name, const QVariantMap &reply, bool ok)
{
    if (name == SiteProtocol::AllBookmarks) {
        bool done = false;
        if (ok) {
            const QTimeZone zone = zoneOf(reply);
            QVariantList rows = bookmarkRecords(reply.value(QStringLiteral("bookmarks")).toList());
            for (QVariant &r : rows) {
                QVariantMap row = r.toMap();
                const qint64 startMs = row.value(QStringLiteral("startTimestampRole")).toLongLong();
                const QDateTime start = QDateTime::fromMSecsSinceEpoch(startMs, zone);
                row.insert(QStringLiteral("dispDateTimeRole"), serverTimeText(startMs, zone));
                row.insert(QStringLiteral("dispDateRole"), start.toString(QStringLiteral("yyyy/MM/dd")));
                r = row;
            }
            const QString error = refillAs(listModel(&m_all, "bookmark", this), "bookmark", {{QStringLiteral("items"), rows}});
            if (!error.isEmpty())
                logError(QStringLiteral("BookmarkPlugin: all bookmarks not filled: ") + error);
            done = error.isEmpty();
        }
        emit queryAllBookmarksResponsed(done);
        return;
    }
    if (name == SiteProtocol::RecentBookmarks) {
        const QString error = ok ? reply.value(QStringLiteral("error")).toString() : QString();
        if (!error.isEmpty())
            logError(QStringLiteral("BookmarkPlugin: latest bookmarks refused: ") + error);
        const bool success = ok && error.isEmpty();
        if (success) {
            const QString filled = refillAs(listModel(&m_recent, "bookmark", this), "bookmark",
                                            {{QStringLiteral("items"), bookmarkRecords(reply.value(QStringLiteral("bookmarks")).toList())}});
            if (!filled.isEmpty())
                logError(QStringLiteral("BookmarkPlugin: latest bookmarks not filled: ") + filled);
        }
        emit queryBookmarkForRecentResponsed(success);
        return;
    }
    if (name == SiteProtocol::Bookmarks) {
        Cell *c = ok ? m_cells.answered(reply, QStringLiteral("locationID")) : nullptr;
        if (!c)
            return;
        const QString error = reply.value(QStringLiteral("error")).toString();
        if (!error.isEmpty())
            logError(QStringLiteral("BookmarkPlugin: bookmarks refused: ") + error);
        else
            fill(*c, reply.value(QStringLiteral("bookmarks")).toList());
        return;
    }
    if (name != SiteProtocol::BookmarkChange || m_changes.isEmpty())
        return;
    // A failed request is answered for everything it asked.
    const Change change = m_changes.takeFirst();
    const QVariantList failed = ok ? reply.value(QStringLiteral("failed")).toList() : change.asked;
    if (ok && !reply.value(QStringLiteral("error")).toString().isEmpty())
        logError(QStringLiteral("BookmarkPlugin: change refused: ") + reply.value(QStringLiteral("error")).toString());
    if (change.op == QLatin1String("add"))
        emit addBookmarksResponsed(failed);
    else if (change.single)
        emit deleteBookmarkResponsed(failed.isEmpty());
    else
        emit deleteBookmarksResponsed(failed);
    for (auto it = m_cells.all().cbegin(); it != m_cells.all().cend(); ++it)
        ask(it.key(), *it);
}
