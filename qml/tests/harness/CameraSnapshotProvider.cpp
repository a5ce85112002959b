/*
 * Serves a picture per key, either drawn or taken from a recorded camera clip. requestImage()
 * chooses: a key bound by bindClipTime() while a fixture is loaded goes to clipFrame(), any other
 * to draw(). useClips() has to succeed before keys can be bound, and each call to it drops the
 * earlier bindings and decoders. m_lock guards the sizes, the fixture, the bindings and the
 * decoders, because requests may come from another thread.
 */
#include "CameraSnapshotProvider.h"

#include "ClipDecoder.h"
#include "StreamFixture.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QtDebug>

CameraSnapshotProvider::~CameraSnapshotProvider() = default;

QColor CameraSnapshotProvider::colourOf(const QString &key)
{
    // The hash is reduced to a hue from 0 to 359: a hash of 725 gives 5. Two keys can share a hue,
    // so only the written key tells them apart for sure.
    return QColor::fromHsv(int(qHash(key) % 360u), 160, 180);
}

QImage CameraSnapshotProvider::draw(const QString &key, const QSize &size, Caption caption)
{
    // The image starts with undefined pixels; the fills below must cover it completely.
    QImage img(size, QImage::Format_RGB32);
    const int hue = int(qHash(key) % 360u);
    const bool sideBySide = size.width() * 960 == size.height() * 2560;
    QPainter p(&img);
    // The text height is a sixteenth of one view's width and at least 8 pixels: 40 for a picture
    // 640 wide, 80 for a stereo one of 2560.
    QFont f = p.font();
    // the key fits across one view
    f.setPixelSize(qMax(8, (sideBySide ? size.width() / 2 : size.width()) / 16));
    p.setFont(f);
    p.setPen(Qt::white);
    if (sideBySide) {
        const QRect left(0, 0, size.width() / 2, size.height());
        const QRect right(left.width(), 0, size.width() - left.width(), size.height());
        p.fillRect(left, QColor::fromHsv(hue, 160, 110));
        p.fillRect(right, QColor::fromHsv(hue, 160, 220));
        p.drawText(left, Qt::AlignCenter, key + QStringLiteral(" L"));
        p.drawText(right, Qt::AlignCenter, key + QStringLiteral(" R"));
    } else {
        const QRect whole(QPoint(0, 0), size);
        p.fillRect(whole, colourOf(key));
        if (caption == TopLeft)
            p.drawText(whole.adjusted(f.pixelSize(), f.pixelSize(), 0, 0), Qt::AlignLeft | Qt::AlignTop, key);
        else
            p.drawText(whole, Qt::AlignCenter, key);
    }
    return img;
}

QImage CameraSnapshotProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QSize wanted = m_defaultSize;
    {
        // Held through the decoding as well, since clipFrame() uses the fixture and the shared
        // decoders. Drawing happens after the lock is released.
        QMutexLocker lock(&m_lock);
        wanted = m_sizes.value(id, wanted);
        if (m_fixture && m_clipTimes.contains(id)) {
            QString error;
            const ClipTime at = m_clipTimes.value(id);
            const YuvFramePtr frame = clipFrame(at, &error);
            if (!error.isEmpty())
                qWarning("camera_snapshot %s: %s", qPrintable(id), qPrintable(error));
            // A bound key without a frame yields a null image rather than a drawn one, so a
            // missing recording shows up as a failed load.
            if (!frame)
                return QImage();
            if (size)
                *size = QSize(frame->width, frame->height);
            // converted and scaled in one pass, at the size shown
            return frame->toImage(!requestedSize.isEmpty() ? requestedSize : at.size);
        }
    }
    QImage img = draw(id, wanted, m_caption);
    if (size)
        *size = img.size();
    // A request with only one side set, such as 320 x 0, counts as empty and gets the picture
    // unscaled.
    if (requestedSize.isValid() && !requestedSize.isEmpty())
        img = img.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}

void CameraSnapshotProvider::setSize(const QString &key, const QSize &size)
{
    QMutexLocker lock(&m_lock);
    if (size.isValid() && !size.isEmpty() && size.width() <= 8192 && size.height() <= 8192)
        m_sizes.insert(key, size);
    else
        m_sizes.remove(key);
}

bool CameraSnapshotProvider::useClips(const QString &fixtureFile, const QString &clipFolder, QString *error)
{
    QFile f(fixtureFile);
    // The document is read and parsed before the lock is taken, so picture requests are not held
    // up meanwhile. An empty `why` means success.
    auto fixture = std::make_shared<StreamFixture>();
    QString why;
    if (!f.open(QIODevice::ReadOnly))
        why = QStringLiteral("cannot read %1: %2").arg(fixtureFile, f.errorString());
    else
        why = fixture->load(f.readAll());
    QMutexLocker lock(&m_lock);
    // Bindings and decoders belong to the former fixture and folder, so they go even when the new
    // document fails.
    m_clipTimes.clear();
    m_decoders.clear();
    if (!why.isEmpty()) {
        m_fixture.reset();
        if (error)
            *error = why;
        return false;
    }
    m_fixture = fixture;
    // Without a clip folder, the clips are looked for beside the fixture file.
    m_clipFolder = clipFolder.isEmpty() ? QFileInfo(fixtureFile).absolutePath() : clipFolder;
    return true;
}

void CameraSnapshotProvider::stopClips()
{
    QMutexLocker lock(&m_lock);
    m_fixture.reset();
    m_clipTimes.clear();
    m_decoders.clear();
}

bool CameraSnapshotProvider::clipMode() const
{
    // The lock is not mutable, hence the cast; it is needed because useClips() and stopClips()
    // replace the pointer under it.
    QMutexLocker lock(const_cast<QMutex *>(&m_lock));
    return m_fixture != nullptr;
}

bool CameraSnapshotProvider::bindClipTime(const QString &key, const QString &location, double t, const QSize &size)
{
    QMutexLocker lock(&m_lock);
    if (!m_fixture)
        return false;
    const bool sane = size.isValid() && !size.isEmpty() && size.width() <= 8192 && size.height() <= 8192;
    // The binding is stored even when the result is false: the key then gives no picture instead
    // of going back to the drawn one. An unusable size is stored as invalid.
    m_clipTimes.insert(key, ClipTime{location, t, sane ? size : QSize()});
    const auto loc = m_fixture->locations.constFind(location);
    return loc != m_fixture->locations.constEnd() && loc->has(t);
}

// The picture the media stand-in plays for that time: the stream's clip from the start of the
// recorded interval, looping.
YuvFramePtr CameraSnapshotProvider::clipFrame(const ClipTime &at, QString *error)
{
    // The caller must hold m_lock. A time without recording returns null and leaves *error alone,
    // so requestImage() prints no warning for it.
    const auto loc = m_fixture->locations.constFind(at.location);
    if (loc == m_fixture->locations.constEnd() || !loc->has(at.time))
        return {};
    // Intervals include their start and exclude their end, so a time equal to an interval's end is
    // not in it.
    const FixtureInterval *in = nullptr;
    for (const auto &i : loc->intervals)
        if (at.time >= i.start && at.time < i.end)
            in = &i;
    const FixtureCamera *cam = m_fixture->camera(loc->camera);
    const FixtureStream *s = cam ? cam->stream(loc->stream) : nullptr;
    if (!in || !s || s->fps <= 0) {
        *error = QStringLiteral("%1 has no stream to show").arg(at.location);
        return {};
    }
    const QString path = QFileInfo(s->clip).isAbsolute() ? s->clip : m_clipFolder + QLatin1Char('/') + s->clip;
    // Indexing adds an empty entry for a new path. If opening fails it is erased, so the next
    // request tries again; `dec` is dangling from then on, hence the immediate return.
    auto &dec = m_decoders[path];
    if (!dec) {
        auto opened = std::make_unique<ClipDecoder>(path);
        if (!opened->open(error)) {
            m_decoders.erase(path);
            return {};
        }
        dec = std::move(opened);
    }
    if (dec->frameCount() <= 0) {
        *error = QStringLiteral("%1 has no pictures").arg(path);
        return {};
    }
    // At 25 frames a second each lasts 40 ms, so 2000 ms into the interval is frame 50, which a
    // clip of 30 frames shows as frame 20. The 64-bit step keeps long intervals from overflowing
    // before the remainder is taken.
    const int index = int(qint64((at.time - in->start) / (1000.0 / s->fps)) % dec->frameCount());
    return dec->frame(index, false, error);
}
