#include "LayoutSnapshot.h"

#include <QBuffer>
#include <QPainter>

QImage LayoutSnapshot::draw(int w, int h, const QColor &line, const QColor &bg, const QVariantList &cellRect,
                            int circleIdx)
{
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return QImage();
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(bg.isValid() ? bg : QColor(Qt::black));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(line.isValid() ? line : QColor(Qt::white), 1));
    for (int i = 0; i < cellRect.size(); ++i) {
        const QVariantList r = cellRect.at(i).toList();
        if (r.size() < 4)
            continue;
        const QRectF rc(r.at(0).toDouble() * (w - 1), r.at(1).toDouble() * (h - 1), r.at(2).toDouble() * (w - 1),
                        r.at(3).toDouble() * (h - 1));
        p.drawRect(rc);
        if (i == circleIdx) {
            const qreal d = qMin(rc.width(), rc.height()) / 3;
            p.drawEllipse(rc.center(), d / 2, d / 2);
        }
    }
    return img;
}

QString LayoutSnapshot::getLayoutImgStr(const QVariantList &cellRect) const
{
    const QImage img = draw(m_targetWidth, m_targetHeight, m_lineColor, m_bgColor, cellRect, m_circleIdx);
    if (img.isNull())
        return QString();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    return QString::fromLatin1(bytes.toBase64());
}

QImage LayoutSnapshot::getLayoutSnapshot(const QColor &lineColor, const QColor &bgColor, const QVariantList &cellRect,
                                         int circleIdx) const
{
    return draw(m_targetWidth, m_targetHeight, lineColor, bgColor, cellRect, circleIdx);
}
