#pragma once
// An arc of a circle drawn with round caps, as a spinning ring draws itself at each of its steps.
// Drawn natively: a ring in every sounding alarm's bell steps 25 times a second, and a script
// canvas spent several times the painting's own cost on its commands and its picture.
//
//   import Kesl2.Items 1.0
//   RingArc { width: 24; height: 24; radius: 11; lineWidth: 2; color: "#f0c210"
//             startAngle: 0; endAngle: Math.PI }
//
// Angles are in radians, clockwise from the positive x axis (as a 2D canvas measures them); the arc
// runs clockwise from `startAngle` to `endAngle`, so an end before the start goes round through 0.
// Equal angles draw nothing. The circle's centre is the middle of the item; `radius` is that of the
// line's middle. `opacityFactor` scales the colour's alpha (a canvas's global alpha).
#include <QColor>
#include <QQuickPaintedItem>

class RingArc : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(qreal startAngle READ startAngle WRITE setStartAngle NOTIFY startAngleChanged)
    Q_PROPERTY(qreal endAngle READ endAngle WRITE setEndAngle NOTIFY endAngleChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal opacityFactor READ opacityFactor WRITE setOpacityFactor NOTIFY opacityFactorChanged)

public:
    explicit RingArc(QQuickItem *parent = nullptr);

    qreal startAngle() const { return m_start; }
    qreal endAngle() const { return m_end; }
    qreal radius() const { return m_radius; }
    qreal lineWidth() const { return m_lineWidth; }
    QColor color() const { return m_color; }
    qreal opacityFactor() const { return m_opacityFactor; }
    void setStartAngle(qreal a);
    void setEndAngle(qreal a);
    void setRadius(qreal r);
    void setLineWidth(qreal w);
    void setColor(const QColor &c);
    void setOpacityFactor(qreal f);

    // the clockwise sweep from start to end in radians, in [0, 2π)
    qreal sweep() const;
    void paint(QPainter *painter) override;

signals:
    void startAngleChanged();
    void endAngleChanged();
    void radiusChanged();
    void lineWidthChanged();
    void colorChanged();
    void opacityFactorChanged();

private:
    template <typename T, typename Signal>
    void assign(T &field, const T &value, Signal changed);

    qreal m_start = 0;
    qreal m_end = 0;
    qreal m_radius = 10;
    qreal m_lineWidth = 2;
    QColor m_color = QColor(0x1c, 0x8c, 0xd4);
    qreal m_opacityFactor = 1;
};
