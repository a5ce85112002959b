#include "SyncPlaybackGroup.h"

#include "ViewCell.h"

void SyncPlaybackGroup::join(ViewCell *cell)
{
    if (!m_cells.contains(cell))
        m_cells.append(cell);
    cell->setPlayspeed(m_playspeed);
}

void SyncPlaybackGroup::leave(ViewCell *cell) { m_cells.removeAll(cell); }

QVector<ViewCell *> SyncPlaybackGroup::members() const
{
    QVector<ViewCell *> out;
    for (const auto &c : m_cells)
        if (c && c->syncPlaybackGroup() == this)
            out.append(c.data());
    return out;
}

void SyncPlaybackGroup::setPlayspeed(int code)
{
    if (code == m_playspeed)
        return;
    m_playspeed = code;
    for (ViewCell *c : members())
        c->setPlayspeed(code);
    emit playspeedChanged();
}

void SyncPlaybackGroup::setDir(int dir)
{
    if (m_playDir == dir)
        return;
    m_playDir = dir;
    emit playDirChanged();
}

void SyncPlaybackGroup::Play()
{
    setDir(1);
    // Every member first, then the group's nearest recording is known to all of them.
    for (ViewCell *c : members())
        c->Play();
}

void SyncPlaybackGroup::Rewind()
{
    setDir(-1);
    for (ViewCell *c : members())
        c->Rewind();
}

void SyncPlaybackGroup::Pause()
{
    for (ViewCell *c : members())
        c->Pause();
}

void SyncPlaybackGroup::Stop()
{
    for (ViewCell *c : members())
        c->Stop();
}

void SyncPlaybackGroup::NextFrame()
{
    for (ViewCell *c : members())
        c->NextFrame();
}

void SyncPlaybackGroup::PrevFrame()
{
    for (ViewCell *c : members())
        c->PrevFrame();
}
