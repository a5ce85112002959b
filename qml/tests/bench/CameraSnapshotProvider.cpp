/*
 * Answers picture requests by drawing a test picture for the key instead of loading one.
 * requestImage() looks up the key's size under the lock, lets the static draw() paint it, then
 * scales the result to the requested size. setSize() changes only what later requests get. Tests
 * can compare a shown pixel with colourOf(), which draw() also uses for its fill.
 */
#include "CameraSnapshotProvider.h"

#include <QColor>
#include <QFont>
#include <QPainter>

QColor CameraSnapshotProvider::colourOf(const QString &key)
{
    return QColor::fromHsv(int(qHash(key) % 360u), 160, 180);
}

QImage CameraSnapshotProvider::draw(const QString &key, const QSize &size, Caption caption)
{
    QImage img(size, QImage::Format_RGB32);
    const int hue = int(qHash(key) % 360u);
    // Cross-multiplying compares the proportions without rounding: 1280 x 480 gives 1228800 on
    // both sides and counts as stereo, 640 x 360 does not.
    const bool sideBySide = size.width() * 960 == size.height() * 2560;
    QPainter p(&img);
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
        QMutexLocker lock(&m_lock);
        wanted = m_sizes.value(id, wanted);
    }
    QImage img = draw(id, wanted, m_caption);
    // Reports the size before scaling, so a 640 x 360 picture asked for at 320 x 180 still says
    // 640 x 360.
    if (size)
        *size = img.size();
    if (requestedSize.isValid() && !requestedSize.isEmpty())
        img = img.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}

void CameraSnapshotProvider::setSize(const QString &key, const QSize &size)
{
    QMutexLocker lock(&m_lock);
    // A side over 8192 is treated like an invalid size: the key's entry goes and the default
    // applies.
    if (size.isValid() && !size.isEmpty() && size.width() <= 8192 && size.height() <= 8192)
        m_sizes.insert(key, size);
    else
        m_sizes.remove(key);
}
