#pragma once

#include <QObject>
#include <QTimer>

// Gives the heap's freed pages back to the system once a burst of teardown is over.
//
// glibc returns freed memory to the system only from the top of a heap; what a closed view freed in
// the middle stays resident, and its amount grows as the heap fragments. The allocator's dynamic
// mmap threshold is what keeps picture buffers cheap (a freed frame is reused from the heap instead of
// a fresh mapping and page faults for every decoded picture), so it is left alone; the freed pages
// are released instead, off the hot path, when a view has gone.
class HeapRelease : public QObject {
    Q_OBJECT
public:
    // `settleMs`: how long after the last request the pages are released (teardown of a view goes on
    // over a few event-loop turns: deferred deletes, then the script engine's collection).
    explicit HeapRelease(int settleMs = 500, QObject* parent = nullptr);

    // Asks for a release; requests within the settle time make one.
    void request();

private:
    void release();

    QTimer m_settle;
};
