#pragma once
// Plays several video tiles in step: every command goes to each tile whose syncPlaybackGroup is
// this group.
#include <QObject>
#include <QPointer>
#include <QVector>

class ViewCell;

class SyncPlaybackGroup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int playspeed MEMBER m_playspeed NOTIFY playspeedChanged)
    Q_PROPERTY(int playDir MEMBER m_playDir NOTIFY playDirChanged)
public:
    using QObject::QObject;

    void join(ViewCell *cell);

    Q_INVOKABLE void Play();
    Q_INVOKABLE void Rewind();
    Q_INVOKABLE void Pause();
    Q_INVOKABLE void Stop();
    Q_INVOKABLE void NextFrame();
    Q_INVOKABLE void PrevFrame();

signals:
    void playspeedChanged();
    void playDirChanged();

private:
    template <typename F> void forEach(F f);
    int m_playspeed = 0;
    int m_playDir = 1;
    QVector<QPointer<ViewCell>> m_cells;
};
