#pragma once
// Where the video items' pictures come from besides the network. The items ask media servers
// over the network (NetworkStream); a host that has pictures of its own (a player of recorded
// files, a media network described in a file) puts a source in place with setCurrent(). While
// the source is active it serves every command of every item, and the item's network session
// stays closed.
//
// One per process: the media library is shared by the QML module and its host, so that what the
// host puts in place is what the module's items find.
#include <QString>
#include <QStringList>
#include <QVariant>

class ViewCell;

class MediaSource
{
public:
    virtual ~MediaSource();

    static MediaSource *current();
    // Null: the network alone. The caller keeps the source alive while it is current.
    static void setCurrent(MediaSource *source);

    // False: the items go to the network.
    virtual bool active() const = 0;
    // True while the source presents frames in a pass of its own: no call of a view runs, so an
    // item's events may go out at once.
    virtual bool presenting() const = 0;

    // Every item, from its making to its end.
    virtual void attach(ViewCell *cell) = 0;
    virtual void detach(ViewCell *cell) = 0;
    // Each command of an item as it comes (name and arguments), whoever serves it; the answer
    // names the command for outcome().
    virtual int command(ViewCell *cell, const QString &name, const QVariantList &arguments) = 0;
    virtual void outcome(int command, const QString &result) = 0;

    // The commands an active source serves (command: the number command() gave).
    virtual void connectLive(ViewCell *cell, int command) = 0;
    virtual void disconnectLive(ViewCell *cell) = 0;
    virtual void play(ViewCell *cell, int command, int dir) = 0;
    virtual void pause(ViewCell *cell) = 0;
    virtual void stop(ViewCell *cell) = 0;
    virtual void step(ViewCell *cell, int command, int dir) = 0;
    virtual void speedChanged(ViewCell *cell) = 0;

    // The camera the source shows in the item now; empty when none.
    virtual QString cameraOf(const ViewCell *cell) const = 0;
    // A camera's analytics rules when its server gave the item none.
    virtual QVariant rulesOf(const QString &cameraId) const = 0;
    // The frame sizes a camera's streams offer, "<width>x<height>", smallest first.
    virtual QStringList frameSizes(const QString &nodeId) const = 0;
};
