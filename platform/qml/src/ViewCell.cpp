#include "ViewCell.h"

#include <QMetaObject>
#include <QTimer>

#include "SyncPlaybackGroup.h"

ViewCell::ViewCell(QQuickItem *parent) : QQuickItem(parent)
{
    connect(this, &ViewCell::settingsChanged, this, [this] {
        if (auto *g = qobject_cast<SyncPlaybackGroup *>(m_syncPlaybackGroup))
            g->join(this);
    });
}

void ViewCell::setConnect(int status)
{
    if (status == m_connectStatus)
        return;
    m_connectStatus = status;
    emit connectStatusChanged(status);
}

void ViewCell::setPlay(int state, const QVariant &param1)
{
    m_playState = state;
    m_playStateParam1 = param1;
    emit playStateChanged(state, param1);
}

// Without a media server the connection never comes up: the attempt stays "connecting".
void ViewCell::ConnectDataBroker() { setConnect(ConnStatusConnecting); }
void ViewCell::DisconnectDataBroker() { setConnect(ConnStatusDisconnected); }
void ViewCell::Play() { setPlay(PlayState_Playing, m_playspeed); }
void ViewCell::Rewind() { setPlay(PlayState_Rewinding, m_playspeed); }
void ViewCell::Pause() { setPlay(PlayState_Pause, 0); }
void ViewCell::Stop() { setPlay(PlayState_Stop, 0); }
void ViewCell::NextFrame() { setPlay(PlayState_Pause, 0); }
void ViewCell::PrevFrame() { setPlay(PlayState_Pause, 0); }

void ViewCell::Snapshot(const QVariant &id)
{
    QTimer::singleShot(0, this, [this, id] { emit snapshotCaptured(id, QVariant()); });
}

void ViewCell::SaveSnapshot(const QString &, const QString &, const QString &, int)
{
    QTimer::singleShot(0, this, [this] { emit snapshotSaved(false, QString()); });
}
