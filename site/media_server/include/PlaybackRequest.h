#pragma once
// The playback address's parameters, as a client sends them:
//
//   /Media/Playback?location=<n>&relay=<path>&start=<ms>&speed=<code>&dir=<1|-1>&type=<darwin|localdb>
//
// location n is a camera's recording location "Loc<n+1>"; start is milliseconds since the epoch;
// speed is a power of two from -6 (1/64) to 6 (64x); dir 1 plays forward, -1 backward; darwin is the
// server's own recording, localdb a local database mounted at the relay path.
#include <QString>

class QUrlQuery;

struct PlaybackRequest
{
    int location = -1;
    QString relay;
    qint64 start = 0;
    int speed = 0;
    int dir = 1;
    bool localDatabase = false;

    // The request of a query; empty on success, else one line naming the parameter at fault.
    QString parse(const QUrlQuery &query);
    // The relay path's station ids without braces and without leading '/'.
    QString relayNode() const;
    // How much faster than real time the recording plays.
    double factor() const;
    // A value of the query as a refusal names it: quoted, cut at 40 characters, on one line.
    static QString quoted(const QString &text);
};

// The export address's parameters: a camera's recording over a span as one clip file.
//
//   /Media/Export?location=<n>&relay=<path>&start=<ms>&end=<ms>
//
// location, relay and start as a playback address takes them; end after start, at most six hours
// later (the longest clip the views ask for).
struct ExportRequest
{
    static constexpr qint64 kLongestMs = qint64(6) * 3600 * 1000;
    int location = -1;
    QString relay;
    qint64 start = 0;
    qint64 end = 0;

    // Empty on success, else one line naming the parameter at fault.
    QString parse(const QUrlQuery &query);
    QString relayNode() const;
};
