/*
 * Paints one round-capped arc from two angles, a radius and a pen width. Setters replace
 * non-finite numbers and clamp ranges before assign stores them, so paint works on finite values.
 */
#include "RingArc.h"

#include <QPainter>
#include <QtMath>
#include <cmath>

RingArc::RingArc(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// An equal value neither signals nor repaints. NaN would defeat this test, as it differs from
// itself, which is one reason the setters filter it out.
template <typename T, typename Signal>
void RingArc::assign(T &field, const T &value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
    update();
}

void RingArc::setStartAngle(qreal a) { assign(m_start, std::isfinite(a) ? a : 0.0, &RingArc::startAngleChanged); }
void RingArc::setEndAngle(qreal a) { assign(m_end, std::isfinite(a) ? a : 0.0, &RingArc::endAngleChanged); }
void RingArc::setRadius(qreal r) { assign(m_radius, std::isfinite(r) ? qMax<qreal>(0, r) : 0.0, &RingArc::radiusChanged); }
void RingArc::setLineWidth(qreal w)
{
    assign(m_lineWidth, std::isfinite(w) ? qMax<qreal>(0, w) : 0.0, &RingArc::lineWidthChanged);
}
void RingArc::setColor(const QColor &c) { assign(m_color, c, &RingArc::colorChanged); }
void RingArc::setOpacityFactor(qreal f)
{
    assign(m_opacityFactor, std::isfinite(f) ? qBound<qreal>(0, f, 1) : 1.0, &RingArc::opacityFactorChanged);
}

qreal RingArc::sweep() const
{
    const qreal full = 2 * M_PI;
    // fmod keeps the sign of the difference, hence the added turn: 3π/2 to π/2 gives -π, then π. A
    // whole turn gives 0 and draws nothing.
    qreal s = std::fmod(m_end - m_start, full);
    if (s < 0)
        s += full;
    return s;
}

void RingArc::paint(QPainter *painter)
{
    const qreal s = sweep();
    if (s <= 0 || m_radius <= 0 || m_lineWidth <= 0 || !m_color.isValid())
        return;
    QColor c = m_color;
    c.setAlphaF(c.alphaF() * m_opacityFactor);
    QPen pen(c, m_lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    const QPointF centre(width() / 2, height() / 2);
    // The box bounds the line's middle; the pen adds half its width outside, so radius 11 with
    // width 2 reaches 12.
    const QRectF box(centre.x() - m_radius, centre.y() - m_radius, 2 * m_radius, 2 * m_radius);
    // QPainter counts angles anticlockwise on the screen in sixteenths of a degree: the canvas's
    // clockwise angles are its negative ones
    painter->drawArc(box, qRound(-qRadiansToDegrees(m_start) * 16), qRound(-qRadiansToDegrees(s) * 16));
}
