#pragma once
// One decoration kind of the timeline drawn as a single painted item: a bar per row of a model (or
// a list of records) from its start to its end, the recorded parts of each bar (where the rows of
// a second source, the recordings, cover it), an icon centred on each start, placed against the
// timeline's left edge time and scale. Thousands of rows cost one item and one texture: a step of
// playback changes the left edge time and the layer is drawn again from the rows in view, found by
// binary search.
//
// The pointer is taken only over what the layer reacts to (its bars, its icons, or both): elsewhere
// the item does not contain the point, so the strip under it keeps its hover, clicks and drags.
#include <QColor>
#include <QGradientStops>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;

class KvSpanLayer : public QQuickPaintedItem
{
    Q_OBJECT
    // a list model with the roles startTimestampRole and endTimestampRole (else endUtcTSRole), and
    // for events eventTypeRole and mergeItemListRole, for marks idRole; or a list of records
    // {startTimestamp, endTimestamp}; anything else shows nothing
    Q_PROPERTY(QVariant rows READ rows WRITE setRows NOTIFY rowsChanged)
    // the recordings whose overlap with each bar is drawn in coverColor (same forms as rows)
    Q_PROPERTY(QVariant cover READ cover WRITE setCover NOTIFY coverChanged)
    // the time (ms) at x = 0 and the scale; nothing is drawn without a positive scale
    Q_PROPERTY(double visualHead READ visualHead WRITE setVisualHead NOTIFY visualHeadChanged)
    Q_PROPERTY(double msPerPx READ msPerPx WRITE setMsPerPx NOTIFY msPerPxChanged)
    Q_PROPERTY(qreal barY READ barY WRITE setBarY NOTIFY barChanged)
    Q_PROPERTY(qreal barHeight READ barHeight WRITE setBarHeight NOTIFY barChanged)
    Q_PROPERTY(qreal barRadius READ barRadius WRITE setBarRadius NOTIFY barChanged)
    // the bars' colour when no kind styles are given (transparent: no bar, only its recorded parts)
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor NOTIFY barChanged)
    // a faint white line along the top of each bar
    Q_PROPERTY(bool topLine READ topLine WRITE setTopLine NOTIFY barChanged)
    Q_PROPERTY(QColor coverColor READ coverColor WRITE setCoverColor NOTIFY barChanged)
    // by event type code ("1", "6", ...): {color, icon}; "default" for other codes; "multiple" for a
    // row merged from several types ({gradient: [[position, colour], ...], icon})
    Q_PROPERTY(QVariantMap kindStyles READ kindStyles WRITE setKindStyles NOTIFY kindStylesChanged)
    // the icon of every row when no kind styles are given, and the one of the row under the pointer
    Q_PROPERTY(QUrl icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QUrl hoverIcon READ hoverIcon WRITE setHoverIcon NOTIFY iconChanged)
    Q_PROPERTY(qreal iconY READ iconY WRITE setIconY NOTIFY iconChanged)
    Q_PROPERTY(qreal hoverIconY READ hoverIconY WRITE setHoverIconY NOTIFY iconChanged)
    // what the pointer reacts to; a click (left button) says spanClicked when clickable
    Q_PROPERTY(bool hitBars READ hitBars WRITE setHitBars NOTIFY pointerChanged)
    Q_PROPERTY(bool hitIcons READ hitIcons WRITE setHitIcons NOTIFY pointerChanged)
    Q_PROPERTY(bool clickable READ clickable WRITE setClickable NOTIFY pointerChanged)
    // the rows of the source, and the one under the pointer (-1: none)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int hoveredRow READ hoveredRow NOTIFY hoveredRowChanged)

public:
    explicit KvSpanLayer(QQuickItem *parent = nullptr);
    ~KvSpanLayer() override;

    QVariant rows() const { return m_rows; }
    void setRows(const QVariant &rows);
    QVariant cover() const { return m_cover; }
    void setCover(const QVariant &cover);
    double visualHead() const { return m_visualHead; }
    void setVisualHead(double t);
    double msPerPx() const { return m_msPerPx; }
    void setMsPerPx(double ms);
    qreal barY() const { return m_barY; }
    void setBarY(qreal y);
    qreal barHeight() const { return m_barHeight; }
    void setBarHeight(qreal h);
    qreal barRadius() const { return m_barRadius; }
    void setBarRadius(qreal r);
    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor &c);
    bool topLine() const { return m_topLine; }
    void setTopLine(bool on);
    QColor coverColor() const { return m_coverColor; }
    void setCoverColor(const QColor &c);
    QVariantMap kindStyles() const { return m_kindStyles; }
    void setKindStyles(const QVariantMap &styles);
    QUrl icon() const { return m_icon; }
    void setIcon(const QUrl &url);
    QUrl hoverIcon() const { return m_hoverIcon; }
    void setHoverIcon(const QUrl &url);
    qreal iconY() const { return m_iconY; }
    void setIconY(qreal y);
    qreal hoverIconY() const { return m_hoverIconY; }
    void setHoverIconY(qreal y);
    bool hitBars() const { return m_hitBars; }
    void setHitBars(bool on);
    bool hitIcons() const { return m_hitIcons; }
    void setHitIcons(bool on);
    bool clickable() const { return m_clickable; }
    void setClickable(bool on);
    int count() const;
    int hoveredRow() const;

    // What is drawn between two x (item coordinates), in drawing order: one record per row
    // {row, id, start, end, kinds, x, width, color ("" for a gradient), multiple, icon (url, "" for
    // none), iconRect {x, y, width, height}, parts [{x, width}] (recorded parts, x from the bar's left)}.
    Q_INVOKABLE QVariantList placedBetween(qreal fromX, qreal toX);

    bool contains(const QPointF &point) const override;
    void paint(QPainter *painter) override;

signals:
    void rowsChanged();
    void coverChanged();
    void visualHeadChanged();
    void msPerPxChanged();
    void barChanged();
    void iconChanged();
    void pointerChanged();
    void kindStylesChanged();
    void countChanged();
    void hoveredRowChanged();
    // a click on a row's icon or bar (clickable layers)
    void spanClicked(const QVariant &id, double start);
    // the pointer on a row: its distinct event types (or its own), its start, the pointer's x
    void spanHovered(const QVariantList &kinds, double start, qreal pos);
    void spanExited();

protected:
    void updatePolish() override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

public:
    struct Span
    {
        double start = 0;
        double end = 0;
        double maxEnd = 0; // the greatest end up to this one in start order
        int row = 0;
        int style = -1; // index into m_styles; -1: the layer's bar colour and icon
        QVariant id;
        QVariantList kinds;
    };
    struct Style
    {
        QColor color;
        QGradientStops gradient;
        QUrl iconUrl;
        QImage icon;
        bool multiple = false;
    };

private:
    void watch(QPointer<QAbstractItemModel> &slot, const QVariant &source);
    void sourceChanged();
    void ensureRows();
    void rebuildStyles();
    QImage imageOf(const QUrl &url);
    int styleOf(const QVariantList &kinds) const;
    // the first span (in start order) that may reach t: every span before it ends before t
    int firstReaching(const QVector<Span> &spans, double t) const;
    int hitAt(const QPointF &p, bool *onIcon) const;
    QRectF iconRectOf(int index) const;
    const QImage *iconOf(int index) const;
    QUrl iconUrlOf(int index) const;
    QVector<QPair<double, double>> partsOf(const Span &s) const;
    void setHovered(int index);
    void pointerAt(const QPointF &p);
    void changed();

    QVariant m_rows;
    QVariant m_cover;
    QPointer<QAbstractItemModel> m_rowModel;
    QPointer<QAbstractItemModel> m_coverModel;
    double m_visualHead = 0;
    double m_msPerPx = 0;
    qreal m_barY = 0;
    qreal m_barHeight = 14;
    qreal m_barRadius = 0;
    QColor m_barColor = Qt::transparent;
    bool m_topLine = false;
    QColor m_coverColor = Qt::transparent;
    QVariantMap m_kindStyles;
    QUrl m_icon;
    QUrl m_hoverIcon;
    QImage m_iconImage;
    QImage m_hoverIconImage;
    qreal m_iconY = 0;
    qreal m_hoverIconY = 0;
    bool m_hitBars = false;
    bool m_hitIcons = false;
    bool m_clickable = false;

    bool m_dirty = true;
    QVector<Span> m_spans;
    QVector<Span> m_coverSpans;
    QVector<Style> m_styles;
    QHash<QString, int> m_styleByKind;
    int m_defaultStyle = -1;
    int m_multipleStyle = -1;
    QHash<QString, QImage> m_images;
    qreal m_widestIcon = 0;
    int m_hovered = -1;
    int m_pressed = -1;
};

// Registers the timeline's painted layers for QML (import Kesl2.Timeline 1.0).
void keslRegisterTimelineItems();
