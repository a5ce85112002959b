#include "HeapRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

HeapRelease::HeapRelease(int settleMs, QObject* parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, &HeapRelease::release);
}

void HeapRelease::request()
{
    m_settle.start();
}

void HeapRelease::release()
{
#if defined(__GLIBC__)
    // 0: keep no pad at the top; every arena's whole free pages go back (madvise), not only the top.
    malloc_trim(0);
#endif
}
