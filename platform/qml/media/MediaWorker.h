#pragma once
// The decoding thread of one video item. Its decoders live on it, so decoding never runs on the
// thread that paints.
//
// Playing on (pictures asked in order, as live and forward playback do) it decodes a few pictures
// ahead while the item waits for their time, and the item takes them without a round trip to the
// thread: one wake-up per batch rather than per picture. Any other request (a jump, a step, a
// backward walk) waits for the thread to decode that picture and restarts the look-ahead after it.
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "ClipDecoder.h"

class MediaWorker
{
public:
    MediaWorker();
    ~MediaWorker();

    // Opens the clip and decodes from picture firstSeq on without waiting: the items of a view
    // open theirs side by side, and their first pictures are ready when due. Until its first
    // picture is there, the other items' look-ahead keeps to one picture.
    void prepare(const QString &path, qint64 firstSeq);
    // Picture seq of the clip (wrapping at its end: clips loop); null with *error on a failure.
    YuvFramePtr decode(const QString &path, qint64 seq, bool keepGroup, QString *error);
    qint64 decoded() const { return m_decoded; }

private:
    ClipDecoder *decoder(const QString &path, QString *error); // on the thread only
    // Takes picture idx of path from the look-ahead; locks.
    YuvFramePtr takeAhead(const QString &path, int idx);
    void refillLocked();
    void refill(size_t upTo); // on the thread: decodes until upTo pictures wait
    void started();           // the first picture after prepare() is there, or cannot be made

    QThread m_thread;
    QObject m_ctx;
    std::map<QString, std::unique_ptr<ClipDecoder>> m_decoders; // on m_thread only
    std::atomic<qint64> m_decoded{0};
    std::atomic<bool> m_starting{false}; // counted among the items making their first picture

    std::mutex m_lock; // guards the look-ahead below
    QString m_aheadPath;
    int m_aheadCount = 0;  // pictures in that clip
    int m_aheadNext = 0;   // the next picture to decode ahead
    bool m_refilling = false;
    std::deque<std::pair<int, YuvFramePtr>> m_ahead;
};
