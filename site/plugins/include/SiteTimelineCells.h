#pragma once
// What the timeline's stand-ins (intervals, events, bookmarks) keep per cell: one model per cell
// uid, made at the first use and the same object until the cell is removed, and the camera the
// cell shows (a node id or a recording location). A server answer names the uid and the camera it
// was asked for; an answer for a cell that shows another camera by now is dropped. Each plug-in
// adds what is its own through `Extra`.
#include <QHash>
#include <QString>
#include <QVariant>

class IKRVNTreeModel;
class QObject;

// An empty model of the plug-in library of that kind (null only when the library refuses).
IKRVNTreeModel *makeTimelineModel(const char *kind, QObject *parent);

template <typename Extra>
class SiteTimelineCells
{
public:
    struct Cell : Extra
    {
        QString camera;
        IKRVNTreeModel *model = nullptr;
    };

    explicit SiteTimelineCells(const char *kind) : m_kind(kind) {}

    // The cell of the uid, made with its model at the first call.
    Cell &cell(const QVariant &uid, QObject *owner)
    {
        Cell &c = m_cells[uid.toString()];
        if (!c.model)
            c.model = makeTimelineModel(m_kind, owner);
        return c;
    }
    Cell *find(const QString &uid)
    {
        const auto it = m_cells.find(uid);
        return it == m_cells.end() ? nullptr : &*it;
    }
    const Cell *find(const QString &uid) const
    {
        const auto it = m_cells.constFind(uid);
        return it == m_cells.constEnd() ? nullptr : &*it;
    }
    // The cell shows `camera` from now on; false when it already did.
    static bool focus(Cell &c, const QString &camera)
    {
        if (c.camera == camera)
            return false;
        c.camera = camera;
        return true;
    }
    // The cell a reply ({uid, <cameraKey>}) is for, while it still shows the camera asked about.
    Cell *answered(const QVariantMap &reply, const QString &cameraKey)
    {
        Cell *c = find(reply.value(QStringLiteral("uid")).toString());
        return c && c->camera == reply.value(cameraKey).toString() ? c : nullptr;
    }
    // Forgets the cell and deletes its model (what the plug-in added goes first, in its own way).
    void remove(const QString &uid)
    {
        const auto it = m_cells.find(uid);
        if (it == m_cells.end())
            return;
        delete it->model;
        m_cells.erase(it);
    }
    QHash<QString, Cell> &all() { return m_cells; }

private:
    const char *m_kind;
    QHash<QString, Cell> m_cells;
};
