#pragma once
// Draws a layout (a list of [x, y, width, height] fractions) as a small picture.
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QVariantList>

class LayoutSnapshot : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int targetWidth MEMBER m_targetWidth NOTIFY changed)
    Q_PROPERTY(int targetHeight MEMBER m_targetHeight NOTIFY changed)
    Q_PROPERTY(QColor bgColor MEMBER m_bgColor NOTIFY changed)
    Q_PROPERTY(QColor lineColor MEMBER m_lineColor NOTIFY changed)
    Q_PROPERTY(int circleIdx MEMBER m_circleIdx NOTIFY changed)
public:
    using QQuickItem::QQuickItem;

    // The picture as base64 JPEG text, drawn with the properties above; empty for a bad layout.
    Q_INVOKABLE QString getLayoutImgStr(const QVariantList &cellRect) const;
    Q_INVOKABLE QImage getLayoutSnapshot(const QColor &lineColor, const QColor &bgColor,
                                         const QVariantList &cellRect, int circleIdx) const;

    static QImage draw(int w, int h, const QColor &line, const QColor &bg, const QVariantList &cellRect,
                       int circleIdx);

signals:
    void changed();

private:
    int m_targetWidth = 96;
    int m_targetHeight = 54;
    QColor m_bgColor = QColor("#232629");
    QColor m_lineColor = QColor("#8a8a8a");
    int m_circleIdx = -1;
};
