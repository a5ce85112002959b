#include "MediaWorker.h"

namespace {
// Pictures kept decoded ahead, and the level under which the thread decodes more.
constexpr size_t kAhead = 8;
constexpr size_t kLow = 3;
// Items of the whole program still making their first picture (opening the clip, decoding it).
// While there are any, a playing item keeps one picture ahead, enough for its next period: a view
// of many items opening together shares the cores between their first pictures rather than with
// the look-ahead of the items already showing (64 items on two cores: up to 150 ms of look-ahead
// came before the last first picture).
std::atomic<int> g_starting{0};
} // namespace

MediaWorker::MediaWorker()
{
    m_ctx.moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("media decoder"));
    m_thread.start();
}

MediaWorker::~MediaWorker()
{
    m_thread.quit();
    m_thread.wait();
    started(); // a prepare the thread did not come to
}

void MediaWorker::started()
{
    if (m_starting.exchange(false))
        --g_starting;
}

void MediaWorker::prepare(const QString &path, qint64 firstSeq)
{
    if (!m_starting.exchange(true))
        ++g_starting;
    QMetaObject::invokeMethod(
        &m_ctx, [this, path, firstSeq] {
            QString error;
            ClipDecoder *d = decoder(path, &error);
            if (!d) {
                started();
                return; // the first request reports it
            }
            {
                std::lock_guard<std::mutex> g(m_lock);
                m_ahead.clear();
                m_aheadPath = path;
                m_aheadCount = d->frameCount();
                m_aheadNext = int(firstSeq % m_aheadCount);
                m_refilling = true;
            }
            // Only the first picture now: with many items opening together, every first picture
            // comes before anyone's look-ahead.
            refill(1);
            started();
        },
        Qt::QueuedConnection);
}

ClipDecoder *MediaWorker::decoder(const QString &path, QString *error)
{
    auto &d = m_decoders[path];
    if (!d) {
        d = std::make_unique<ClipDecoder>(path);
        if (!d->open(error)) {
            m_decoders.erase(path);
            return nullptr;
        }
    }
    return d.get();
}

YuvFramePtr MediaWorker::takeAhead(const QString &path, int idx)
{
    std::lock_guard<std::mutex> g(m_lock);
    if (m_aheadPath != path || m_ahead.empty())
        return nullptr;
    // Pictures the item passed over (a faster speed) are dropped on the way.
    while (!m_ahead.empty() && m_ahead.front().first != idx)
        m_ahead.pop_front();
    if (m_ahead.empty())
        return nullptr;
    YuvFramePtr out = std::move(m_ahead.front().second);
    m_ahead.pop_front();
    refillLocked();
    return out;
}

void MediaWorker::refillLocked()
{
    if (m_refilling || m_ahead.size() >= kLow || m_aheadPath.isEmpty())
        return;
    m_refilling = true;
    QMetaObject::invokeMethod(&m_ctx, [this] { refill(kAhead); }, Qt::QueuedConnection);
}

void MediaWorker::refill(size_t upTo)
{
    QString path;
    int next = 0, count = 0;
    size_t want = 0, waiting = 0;
    {
        std::lock_guard<std::mutex> g(m_lock);
        path = m_aheadPath;
        next = m_aheadNext;
        count = m_aheadCount;
        waiting = m_ahead.size();
        want = upTo > waiting ? upTo - waiting : 0;
    }
    QString error;
    ClipDecoder *d = path.isEmpty() || count <= 0 ? nullptr : decoder(path, &error);
    for (size_t i = 0; d && i < want; ++i) {
        // Asked again before every picture: an item may begin opening while this batch runs.
        if (waiting + i >= 1 && g_starting.load() > 0)
            break;
        const int idx = (next + int(i)) % count;
        const qint64 before = d->decodedCount();
        YuvFramePtr f = d->frame(idx, false, &error);
        m_decoded += d->decodedCount() - before;
        std::lock_guard<std::mutex> g(m_lock);
        // Each picture is offered as soon as it is there; a jump in between makes the rest stale.
        // A failed picture ends the batch: the item meets the error itself when it asks for it.
        if (!f || m_aheadPath != path || m_aheadNext != idx)
            break;
        m_aheadNext = (idx + 1) % count;
        m_ahead.emplace_back(idx, std::move(f));
    }
    std::lock_guard<std::mutex> g(m_lock);
    m_refilling = false;
}

YuvFramePtr MediaWorker::decode(const QString &path, qint64 seq, bool keepGroup, QString *error)
{
    if (!keepGroup) {
        int count = 0;
        {
            std::lock_guard<std::mutex> g(m_lock);
            count = m_aheadPath == path ? m_aheadCount : 0;
        }
        if (count > 0)
            if (YuvFramePtr f = takeAhead(path, int(seq % count)))
                return f;
    }
    YuvFramePtr out;
    QMetaObject::invokeMethod(
        &m_ctx,
        [&] {
            ClipDecoder *d = decoder(path, error);
            if (!d)
                return;
            const int idx = int(seq % d->frameCount());
            // A look-ahead that ran before this call may hold the picture by now.
            if (!keepGroup && (out = takeAhead(path, idx)))
                return;
            const qint64 before = d->decodedCount();
            out = d->frame(idx, keepGroup, error);
            m_decoded += d->decodedCount() - before;
            std::lock_guard<std::mutex> g(m_lock);
            m_ahead.clear();
            if (keepGroup || !out) {
                m_aheadPath.clear();
                return;
            }
            m_aheadPath = path;
            m_aheadCount = d->frameCount();
            m_aheadNext = (idx + 1) % m_aheadCount;
            refillLocked();
        },
        Qt::BlockingQueuedConnection);
    return out;
}
