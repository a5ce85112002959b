#include "SyncPlaybackGroup.h"

#include "ViewCell.h"

void SyncPlaybackGroup::join(ViewCell *cell)
{
    for (const auto &c : m_cells)
        if (c == cell)
            return;
    m_cells.append(cell);
}

template <typename F> void SyncPlaybackGroup::forEach(F f)
{
    const auto cells = m_cells;
    for (const auto &c : cells)
        if (c && c->property("syncPlaybackGroup").value<QObject *>() == this)
            f(c.data());
}

void SyncPlaybackGroup::Play()
{
    if (m_playDir != 1) {
        m_playDir = 1;
        emit playDirChanged();
    }
    forEach([](ViewCell *c) { c->Play(); });
}

void SyncPlaybackGroup::Rewind()
{
    if (m_playDir != -1) {
        m_playDir = -1;
        emit playDirChanged();
    }
    forEach([](ViewCell *c) { c->Rewind(); });
}

void SyncPlaybackGroup::Pause() { forEach([](ViewCell *c) { c->Pause(); }); }
void SyncPlaybackGroup::Stop() { forEach([](ViewCell *c) { c->Stop(); }); }
void SyncPlaybackGroup::NextFrame() { forEach([](ViewCell *c) { c->NextFrame(); }); }
void SyncPlaybackGroup::PrevFrame() { forEach([](ViewCell *c) { c->PrevFrame(); }); }
