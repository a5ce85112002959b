#pragma once
// Plays several video items in step. Members are the items whose syncPlaybackGroup is this group
// (setting it to null leaves). Every command and the speed go to each member; the members start
// together from their common startTimestamp and move by the same clock, so they stay in step.
// Where a member has no recording at the group's time it shows "dummy" frames instead of
// skipping; the group skips only where no member has recording, and ends when none has any
// ahead.
#include <QObject>
#include <QPointer>
#include <QVector>

class ViewCell;

class SyncPlaybackGroup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int playspeed READ playspeed WRITE setPlayspeed NOTIFY playspeedChanged)
    Q_PROPERTY(int playDir MEMBER m_playDir NOTIFY playDirChanged)
public:
    using QObject::QObject;

    void join(ViewCell *cell);
    void leave(ViewCell *cell);
    QVector<ViewCell *> members() const;

    int playspeed() const { return m_playspeed; }
    void setPlayspeed(int code);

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
    void setDir(int dir);
    int m_playspeed = 0;
    int m_playDir = 1;
    QVector<QPointer<ViewCell>> m_cells;
};
