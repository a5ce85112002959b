/*
 * Paints timed spans from a list or an item model as bars and icons along a time axis, and answers
 * the pointer over them. A change of source marks the rows dirty; ensureRows() then rebuilds
 * m_spans and m_coverSpans, before the next frame or at the next pointer or placement query. Both
 * vectors are sorted by start and carry a running maximum of the ends, so that painting, hit
 * testing and placedBetween() find their range by binary search. Spans hold times, not pixels, so
 * scrolling and zooming read no rows. m_hovered and m_pressed index m_spans and are dropped at
 * each rebuild.
 */
#include "KvSpanLayer.h"

#include <QAbstractItemModel>
#include <QJSValue>
#include <QLinearGradient>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QtQml/qqml.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// A value set from script may arrive wrapped in a QJSValue, which would match none of the type
// checks below, so it is unwrapped first.
QVariant plain(const QVariant &v)
{
    return v.userType() == qMetaTypeId<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
}

QAbstractItemModel *modelOf(const QVariant &v)
{
    return v.canConvert<QObject *>() ? qobject_cast<QAbstractItemModel *>(v.value<QObject *>()) : nullptr;
}

// A time is a finite number (a text is not, as in the rows' QML readers).
bool timeOf(const QVariant &v, double *out)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        *out = v.toDouble();
        // *out is already written when this returns false, so callers must go by the result. NaN
        // is refused because it has no place in an ordering and would upset the sort by start.
        return std::isfinite(*out);
    default:
        return false;
    }
}

bool isSet(const QVariant &v)
{
    return v.isValid() && !v.isNull();
}

// The rows of a list model (by role name) or of a list of records (by key).
class RowReader
{
public:
    // The role names are turned round into a name-to-number hash once, so that get() makes one
    // lookup per cell instead of a search. A source that is neither a model nor a list leaves the
    // size at 0, and loops over the rows then do nothing.
    explicit RowReader(QAbstractItemModel *model, const QVariant &source) : m_model(model)
    {
        if (m_model) {
            const QHash<int, QByteArray> names = m_model->roleNames();
            for (auto i = names.begin(); i != names.end(); ++i)
                m_roles.insert(i.value(), i.key());
            m_size = m_model->rowCount();
            return;
        }
        const QVariant v = plain(source);
        if (v.userType() == QMetaType::QVariantList || v.userType() == QMetaType::QStringList) {
            m_list = v.toList();
            m_isList = true;
            m_size = m_list.size();
        }
    }

    bool isList() const { return m_isList; }
    int size() const { return m_size; }

    // `row` must lie within [0, size()). An unknown role or a missing key gives an invalid
    // QVariant, which timeOf() refuses and isSet() reports as unset.
    QVariant get(int row, const char *name) const
    {
        if (m_model) {
            const auto role = m_roles.find(QByteArray(name));
            return role == m_roles.end() ? QVariant() : m_model->data(m_model->index(row, 0), role.value());
        }
        return plain(m_list.at(row)).toMap().value(QLatin1String(name));
    }

    // start and end of a row: a list's startTimestamp and endTimestamp, a model's startTimestampRole
    // and endTimestampRole, else endUtcTSRole (the two names models give the same end)
    bool spanOf(int row, double *start, double *end) const
    {
        if (m_isList)
            return timeOf(get(row, "startTimestamp"), start) && timeOf(get(row, "endTimestamp"), end);
        QVariant e = get(row, "endTimestampRole");
        if (!isSet(e))
            e = get(row, "endUtcTSRole");
        return timeOf(get(row, "startTimestampRole"), start) && timeOf(e, end);
    }

private:
    QAbstractItemModel *m_model;
    QHash<QByteArray, int> m_roles;
    QVariantList m_list;
    bool m_isList = false;
    int m_size = 0;
};

// The event type of one source of a merged event: an item answering getData("eventTypeRole"), an
// object or a record with eventTypeRole.
QVariant sourceKind(const QVariant &source)
{
    const QVariant v = plain(source);
    if (v.canConvert<QObject *>()) {
        QObject *o = v.value<QObject *>();
        if (!o)
            return {};
        const QMetaObject *mo = o->metaObject();
        for (int i = 0; i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.name() != "getData" || m.parameterCount() != 1 || m.returnType() != QMetaType::QVariant)
                continue;
            QVariant out;
            const QString role = QStringLiteral("eventTypeRole");
            // A function written in QML takes a QVariant, a C++ method may take a QString; the
            // argument has to be passed as the exact type the method declares, or the invocation
            // fails.
            if (m.parameterType(0) == QMetaType::QString)
                m.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(QVariant, out), Q_ARG(QString, role));
            else if (m.parameterType(0) == QMetaType::QVariant)
                m.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, QVariant(role)));
            return plain(out);
        }
        return o->property("eventTypeRole");
    }
    return v.toMap().value(QStringLiteral("eventTypeRole"));
}

// The distinct event types of a merged event's sources, in order, else its own type.
QVariantList kindsOf(const QVariant &own, const QVariant &sources)
{
    QVariantList out;
    const auto add = [&out](QVariant t) {
        t = plain(t);
        // timeOf() serves here as a test for a finite number. Whole numbers below 1e9 in size
        // become int, whatever numeric type they came in: 3.0 is stored as 3, which styleOf()
        // looks up as "3". 2.5 stays a double, and the bound keeps the cast within the range of
        // int.
        double d = 0;
        if (timeOf(t, &d) && d == std::floor(d) && std::abs(d) < 1e9)
            t = int(d);
        if (isSet(t) && !out.contains(t))
            out.push_back(t);
    };
    const QVariant s = plain(sources);
    if (QAbstractItemModel *m = modelOf(s)) {
        const RowReader nested(m, s);
        for (int r = 0; r < nested.size(); ++r)
            add(nested.get(r, "eventTypeRole"));
    } else if (s.userType() == QMetaType::QVariantList) {
        for (const QVariant &item : s.toList())
            add(sourceKind(item));
    }
    // Sources that are absent or carry no type leave the list empty, so the row's own type stands
    // in. If that is unset too, the result is empty and styleOf() falls back to the default style.
    if (out.isEmpty())
        add(own);
    return out;
}

QColor colourOf(const QVariant &v)
{
    return v.userType() == QMetaType::QColor ? v.value<QColor>() : QColor(v.toString());
}

// Puts spans in the order the searches rely on. The ends of spans sorted by start may go up and
// down, but their running maximum cannot fall, so it can be searched by bisection. The stable sort
// keeps rows of equal start in source order, and so the later row on top when drawn.
void sortAndIndex(QVector<KvSpanLayer::Span> &spans)
{
    std::stable_sort(spans.begin(), spans.end(),
                     [](const KvSpanLayer::Span &a, const KvSpanLayer::Span &b) { return a.start < b.start; });
    double maxEnd = -std::numeric_limits<double>::infinity();
    for (KvSpanLayer::Span &s : spans) {
        maxEnd = std::max(maxEnd, s.end);
        s.maxEnd = maxEnd;
    }
}

// the first span whose start is at or after t
int firstStartingAt(const QVector<KvSpanLayer::Span> &spans, double t)
{
    return int(std::lower_bound(spans.begin(), spans.end(), t,
                                [](const KvSpanLayer::Span &s, double v) { return s.start < v; })
               - spans.begin());
}

} // namespace

KvSpanLayer::KvSpanLayer(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Presses pass to whatever lies beneath until setClickable() asks for them.
    setAcceptedMouseButtons(Qt::NoButton);
}

KvSpanLayer::~KvSpanLayer() = default;

// Only marks the rows as stale: polish() leads to updatePolish() and so to ensureRows() before the
// next frame. A burst of model signals therefore costs one rebuild, not one for each signal.
void KvSpanLayer::changed()
{
    m_dirty = true;
    polish();
    update();
    emit countChanged();
}

void KvSpanLayer::watch(QPointer<QAbstractItemModel> &slot, const QVariant &source)
{
    // The slot still holds the previous model here. Its connections must go before the slot is
    // overwritten, or a replaced model would go on marking the rows dirty, and the same model set
    // twice would signal twice.
    if (slot)
        disconnect(slot, nullptr, this, nullptr);
    slot = modelOf(plain(source));
    if (!slot)
        return;
    QAbstractItemModel *m = slot;
    connect(m, &QAbstractItemModel::rowsInserted, this, &KvSpanLayer::sourceChanged);
    connect(m, &QAbstractItemModel::rowsRemoved, this, &KvSpanLayer::sourceChanged);
    connect(m, &QAbstractItemModel::rowsMoved, this, &KvSpanLayer::sourceChanged);
    connect(m, &QAbstractItemModel::dataChanged, this, &KvSpanLayer::sourceChanged);
    connect(m, &QAbstractItemModel::modelReset, this, &KvSpanLayer::sourceChanged);
    connect(m, &QAbstractItemModel::layoutChanged, this, &KvSpanLayer::sourceChanged);
    // By the time this signal comes the QPointer already reads null. ensureRows() then falls back
    // on the stored variant, which holds no list, and ends with no rows; the dead pointer in it is
    // not followed.
    connect(m, &QObject::destroyed, this, &KvSpanLayer::sourceChanged);
}

void KvSpanLayer::sourceChanged()
{
    changed();
}

void KvSpanLayer::setRows(const QVariant &rows)
{
    // a script's list is read into a plain list once, not at every look
    m_rows = plain(rows);
    watch(m_rowModel, m_rows);
    changed();
    emit rowsChanged();
}

void KvSpanLayer::setCover(const QVariant &cover)
{
    m_cover = plain(cover);
    watch(m_coverModel, m_cover);
    changed();
    emit coverChanged();
}

// Reads the rows and the cover again when they changed: on the GUI thread only (before a frame is
// drawn, or when asked what is shown), never while drawing.
void KvSpanLayer::ensureRows()
{
    if (!m_dirty)
        return;
    // Cleared before the reading, so that a change the model signals while it is being read marks
    // the rows dirty again instead of being lost.
    m_dirty = false;
    m_spans.clear();
    m_coverSpans.clear();
    const RowReader rows(m_rowModel, m_rowModel ? QVariant() : m_rows);
    m_spans.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        Span s;
        // Rows without two usable times, or that end before they start, are left out. A row of
        // zero length stays and is drawn one pixel wide.
        if (!rows.spanOf(r, &s.start, &s.end) || s.end < s.start)
            continue;
        // Dropped rows and the sort make a span's place in m_spans differ from its source row, so
        // the row is kept for what is reported to script.
        s.row = r;
        if (!rows.isList()) {
            s.id = rows.get(r, "idRole");
            // Finding the kinds can mean reading every source of a merged event, so it is skipped
            // while there are no styles to choose between.
            if (!m_kindStyles.isEmpty()) {
                s.kinds = kindsOf(rows.get(r, "eventTypeRole"), rows.get(r, "mergeItemListRole"));
                s.style = styleOf(s.kinds);
            }
        }
        m_spans.push_back(s);
    }
    sortAndIndex(m_spans);
    const RowReader cover(m_coverModel, m_coverModel ? QVariant() : m_cover);
    for (int r = 0; r < cover.size(); ++r) {
        Span s;
        // a recording needs both ends, the end after the start
        if (cover.spanOf(r, &s.start, &s.end) && s.end > s.start)
            m_coverSpans.push_back(s);
    }
    sortAndIndex(m_coverSpans);
    // After the rebuild an old index could name another span or none, so the hover is dropped here
    // and the press below. A click during which the rows change is thereby abandoned.
    if (m_hovered >= 0) {
        m_hovered = -1;
        emit hoveredRowChanged();
    }
    m_pressed = -1;
}

void KvSpanLayer::updatePolish()
{
    ensureRows();
}

// Counts the rows of the source as it stands, including those without usable times, so the result
// may exceed the number of spans. It needs no rebuild first.
int KvSpanLayer::count() const
{
    return RowReader(m_rowModel, m_rowModel ? QVariant() : m_rows).size();
}

// Translates the index into m_spans to the row of the source, or -1 when nothing is hovered.
int KvSpanLayer::hoveredRow() const
{
    return m_hovered >= 0 && m_hovered < m_spans.size() ? m_spans[m_hovered].row : -1;
}

// Each picture is read once per URL and kept. One that cannot be read is kept as well, as a null
// image, so its warning appears once and not at every rebuild of the styles. QImage wants resource
// paths with a colon: qrc:/a/b.png is read as :/a/b.png.
QImage KvSpanLayer::imageOf(const QUrl &url)
{
    if (url.isEmpty())
        return {};
    const QString key = url.toString();
    auto found = m_images.find(key);
    if (found != m_images.end())
        return found.value();
    const QString path = url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path()
                         : url.isLocalFile()                  ? url.toLocalFile()
                                                              : key;
    QImage image(path);
    if (image.isNull())
        qWarning("KvSpanLayer: the picture %s cannot be read", qPrintable(key));
    m_images.insert(key, image);
    return image;
}

void KvSpanLayer::rebuildStyles()
{
    // The styles are numbered in the key order of m_kindStyles, so rebuilding from the same map
    // gives each style its old index. This is why setIcon() and setHoverIcon() can call this
    // without having the rows read again.
    m_styles.clear();
    m_styleByKind.clear();
    m_defaultStyle = m_multipleStyle = -1;
    m_iconImage = imageOf(m_icon);
    m_hoverIconImage = imageOf(m_hoverIcon);
    // An upper bound on the width of every icon in use. hitAt() and paint() widen their time
    // ranges by half of it, since an icon reaches to both sides of its span's start.
    m_widestIcon = std::max(m_iconImage.width(), m_hoverIconImage.width());
    for (auto i = m_kindStyles.begin(); i != m_kindStyles.end(); ++i) {
        const QVariantMap entry = plain(i.value()).toMap();
        Style style;
        style.color = colourOf(entry.value(QStringLiteral("color"), QStringLiteral("transparent")));
        for (const QVariant &stop : plain(entry.value(QStringLiteral("gradient"))).toList()) {
            const QVariantList pair = plain(stop).toList();
            // A stop is a pair of position and colour, such as [0.5, "red"]; an entry of any other
            // length is passed over.
            if (pair.size() == 2)
                style.gradient.push_back({pair.at(0).toDouble(), colourOf(pair.at(1))});
        }
        style.iconUrl = entry.value(QStringLiteral("icon")).toUrl();
        style.icon = imageOf(style.iconUrl);
        m_widestIcon = std::max<qreal>(m_widestIcon, style.icon.width());
        style.multiple = i.key() == QLatin1String("multiple");
        const int index = m_styles.size();
        m_styles.push_back(style);
        // "default" and "multiple" are reserved keys; any other key is compared with the text of
        // an event type.
        if (i.key() == QLatin1String("default"))
            m_defaultStyle = index;
        else if (style.multiple)
            m_multipleStyle = index;
        else
            m_styleByKind.insert(i.key(), index);
    }
}

// With styles for "1", "default" and "multiple", the kinds [1, 4] get "multiple", [1] gets "1" and
// [4] gets "default". Without a "multiple" entry, [1, 4] goes by its first kind, "1". The result
// is -1 when nothing fits and there is no default; the span then takes m_barColor and the common
// icon.
int KvSpanLayer::styleOf(const QVariantList &kinds) const
{
    if (kinds.size() > 1 && m_multipleStyle >= 0)
        return m_multipleStyle;
    if (!kinds.isEmpty())
        return m_styleByKind.value(kinds.first().toString(), m_defaultStyle);
    return m_defaultStyle;
}

void KvSpanLayer::setKindStyles(const QVariantMap &styles)
{
    m_kindStyles = styles;
    rebuildStyles();
    // A new map can number the styles differently, and the spans hold those numbers, so the rows
    // must be read again and not merely repainted.
    changed();
    emit kindStylesChanged();
}

void KvSpanLayer::setIcon(const QUrl &url)
{
    m_icon = url;
    rebuildStyles();
    update();
    emit iconChanged();
}

void KvSpanLayer::setHoverIcon(const QUrl &url)
{
    m_hoverIcon = url;
    rebuildStyles();
    update();
    emit iconChanged();
}

// The time that falls on x = 0. Spans keep their times and are placed while drawing, so a repaint
// is enough.
void KvSpanLayer::setVisualHead(double t)
{
    if (t == m_visualHead)
        return;
    m_visualHead = t;
    update();
    emit visualHeadChanged();
}

// The time covered by one pixel. Placing, hit testing and painting all do nothing unless it is
// above zero; their test is written as !(m_msPerPx > 0) so that NaN is caught too.
void KvSpanLayer::setMsPerPx(double ms)
{
    if (ms == m_msPerPx)
        return;
    m_msPerPx = ms;
    update();
    emit msPerPxChanged();
}

// Setters for values that need a repaint but no new reading of the rows. Each one also derives the
// accepted hover and mouse events afresh; only the three pointer settings can alter those, but one
// body then serves all.
#define KV_STYLE_SETTER(Setter, member, Type, notify)                                                                        \
    void KvSpanLayer::Setter(Type value)                                                                               \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        setAcceptHoverEvents(m_hitBars || m_hitIcons);                                                                 \
        setAcceptedMouseButtons(m_clickable ? Qt::LeftButton : Qt::NoButton);                                          \
        update();                                                                                                      \
        emit notify();                                                                                                 \
    }
KV_STYLE_SETTER(setBarY, m_barY, qreal, barChanged)
KV_STYLE_SETTER(setBarHeight, m_barHeight, qreal, barChanged)
KV_STYLE_SETTER(setBarRadius, m_barRadius, qreal, barChanged)
KV_STYLE_SETTER(setBarColor, m_barColor, const QColor &, barChanged)
KV_STYLE_SETTER(setTopLine, m_topLine, bool, barChanged)
KV_STYLE_SETTER(setCoverColor, m_coverColor, const QColor &, barChanged)
KV_STYLE_SETTER(setIconY, m_iconY, qreal, iconChanged)
KV_STYLE_SETTER(setHoverIconY, m_hoverIconY, qreal, iconChanged)
KV_STYLE_SETTER(setHitBars, m_hitBars, bool, pointerChanged)
KV_STYLE_SETTER(setHitIcons, m_hitIcons, bool, pointerChanged)
KV_STYLE_SETTER(setClickable, m_clickable, bool, pointerChanged)
#undef KV_STYLE_SETTER

int KvSpanLayer::firstReaching(const QVector<Span> &spans, double t) const
{
    // Gives the place to start looking, not a list of matches. For spans [0, 10], [2, 4] and [5,
    // 7] maxEnd is 10 throughout, so t = 8 yields index 0 because the first span still reaches it;
    // the other two end earlier, which is why callers test each end as they go.
    return int(std::lower_bound(spans.begin(), spans.end(), t,
                                [](const Span &s, double v) { return s.maxEnd < v; })
               - spans.begin());
}

// The hover picture, if there is one, wins over any style. A style without a readable icon shows
// none and does not fall back on the common one. The pointer leads into members that
// rebuildStyles() replaces, so it must not be kept.
const QImage *KvSpanLayer::iconOf(int index) const
{
    if (index == m_hovered && !m_hoverIconImage.isNull())
        return &m_hoverIconImage;
    const int style = m_spans[index].style;
    const QImage *image = style >= 0 ? &m_styles[style].icon : &m_iconImage;
    return image->isNull() ? nullptr : image;
}

// Repeats the choice made by iconOf(), so the two must be changed together. A picture that could
// not be read gives an empty URL.
QUrl KvSpanLayer::iconUrlOf(int index) const
{
    if (!iconOf(index))
        return {};
    if (index == m_hovered && !m_hoverIconImage.isNull())
        return m_hoverIcon;
    const int style = m_spans[index].style;
    return style >= 0 ? m_styles[style].iconUrl : m_icon;
}

QRectF KvSpanLayer::iconRectOf(int index) const
{
    const QImage *image = iconOf(index);
    // The empty rectangle contains no point, so hitAt() needs no check of its own for spans
    // without an icon.
    if (!image || !(m_msPerPx > 0))
        return {};
    const bool large = index == m_hovered && image == &m_hoverIconImage;
    const qreal x = (m_spans[index].start - m_visualHead) / m_msPerPx;
    // The icon is centred on the span's start: with the head at 1000, 100 ms a pixel and a start
    // of 5000, an icon 20 wide has its middle at x = 40 and runs from 30 to 50.
    return QRectF(x - image->width() / 2.0, large ? m_hoverIconY : m_iconY, image->width(), image->height());
}

// The recorded parts of a span as [from, to] times: one per recording that overlaps it (one that
// ends at its start or begins at its end does not), clipped to it, in time order.
QVector<QPair<double, double>> KvSpanLayer::partsOf(const Span &s) const
{
    QVector<QPair<double, double>> out;
    if (!(s.end > s.start))
        return out;
    // Walks back from the last recording that starts before the span ends, and stops once maxEnd
    // shows that no earlier one can reach into it. For the span [10, 20] and recordings [5, 12],
    // [12, 15] and [20, 30], the walk starts at index 1 and collects [12, 15], then [10, 12]; the
    // reversal below restores time order.
    for (int k = firstStartingAt(m_coverSpans, s.end) - 1; k >= 0 && m_coverSpans[k].maxEnd > s.start; --k) {
        const Span &c = m_coverSpans[k];
        if (c.end > s.start)
            out.push_back({std::max(c.start, s.start), std::min(c.end, s.end)});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

int KvSpanLayer::hitAt(const QPointF &p, bool *onIcon) const
{
    *onIcon = false;
    if (!(m_msPerPx > 0) || m_spans.isEmpty())
        return -1;
    if (m_hitIcons) {
        // The hovered icon is drawn on top and may be larger than the rest, so it has the first
        // claim. This also keeps the hover steady where icons overlap.
        if (m_hovered >= 0 && iconRectOf(m_hovered).contains(p)) {
            *onIcon = true;
            return m_hovered;
        }
        // Only spans that start this close to the pointer can have an icon under it. With a widest
        // icon of 24 pixels and 100 ms a pixel that is (12 + 1) * 100 = 1300 ms to either side,
        // one pixel of it being margin.
        const double half = (m_widestIcon / 2 + 1) * m_msPerPx;
        const double t = m_visualHead + p.x() * m_msPerPx;
        int found = -1;
        for (int i = firstStartingAt(m_spans, t - half); i < m_spans.size() && m_spans[i].start <= t + half; ++i) {
            if (iconRectOf(i).contains(p))
                found = i; // the last drawn lies on top
        }
        if (found >= 0) {
            *onIcon = true;
            return found;
        }
    }
    if (m_hitBars && p.y() >= m_barY && p.y() < m_barY + m_barHeight) {
        const double t = m_visualHead + p.x() * m_msPerPx;
        int found = -1;
        // a bar is drawn at least a pixel wide
        for (int i = firstReaching(m_spans, t - m_msPerPx); i < m_spans.size() && m_spans[i].start <= t; ++i) {
            // At 100 ms a pixel the span [1000, 1010] is hit up to 1100. For t = 1090 a search
            // from t itself would pass over it, hence the start one pixel's time earlier. The last
            // match wins, as it is drawn on top.
            if (std::max(m_spans[i].end, m_spans[i].start + m_msPerPx) >= t)
                found = i;
        }
        return found;
    }
    return -1;
}

// Qt Quick asks this before delivering pointer events, so the item claims just the points where a
// span is hit and leaves the rest to items beneath. The base method is const, yet the rows have to
// be current for the answer, hence the cast.
bool KvSpanLayer::contains(const QPointF &point) const
{
    if (!m_hitBars && !m_hitIcons)
        return false;
    const_cast<KvSpanLayer *>(this)->ensureRows();
    bool onIcon = false;
    return hitAt(point, &onIcon) >= 0;
}

void KvSpanLayer::setHovered(int index)
{
    if (index == m_hovered)
        return;
    const int before = hoveredRow();
    m_hovered = index;
    update();
    if (hoveredRow() != before)
        emit hoveredRowChanged();
}

void KvSpanLayer::pointerAt(const QPointF &p)
{
    ensureRows();
    bool onIcon = false;
    const int index = hitAt(p, &onIcon);
    const bool was = m_hovered >= 0;
    setHovered(index);
    if (index >= 0) {
        const Span &s = m_spans[index];
        // Sent at each move over a span, not only on entering it. Over an icon the reported x is
        // the icon's middle and stays put while the pointer moves within it; over a bar it follows
        // the pointer.
        emit spanHovered(s.kinds, s.start, onIcon ? (s.start - m_visualHead) / m_msPerPx : p.x());
    } else if (was) {
        emit spanExited();
    }
}

void KvSpanLayer::hoverEnterEvent(QHoverEvent *event)
{
    pointerAt(event->posF());
}

void KvSpanLayer::hoverMoveEvent(QHoverEvent *event)
{
    pointerAt(event->posF());
}

void KvSpanLayer::hoverLeaveEvent(QHoverEvent *)
{
    if (m_hovered < 0)
        return;
    setHovered(-1);
    emit spanExited();
}

void KvSpanLayer::mousePressEvent(QMouseEvent *event)
{
    ensureRows();
    bool onIcon = false;
    m_pressed = m_clickable && event->button() == Qt::LeftButton ? hitAt(event->localPos(), &onIcon) : -1;
    // An ignored press goes on to the items beneath, and its release is then not delivered here.
    if (m_pressed < 0)
        event->ignore();
}

void KvSpanLayer::mouseReleaseEvent(QMouseEvent *event)
{
    // Must come before m_pressed is read: if the rows changed since the press, the rebuild resets
    // it to -1, and the old index cannot be used on the new spans.
    ensureRows();
    bool onIcon = false;
    const int pressed = m_pressed;
    m_pressed = -1;
    // A click counts only if the button is let go over the span it was pressed on.
    if (pressed >= 0 && hitAt(event->localPos(), &onIcon) == pressed)
        emit spanClicked(m_spans[pressed].id, m_spans[pressed].start);
}

// The grab has been lost, so no release will follow for this press.
void KvSpanLayer::mouseUngrabEvent()
{
    m_pressed = -1;
}

QVariantList KvSpanLayer::placedBetween(qreal fromX, qreal toX)
{
    ensureRows();
    QVariantList out;
    if (!(m_msPerPx > 0))
        return out;
    const double t0 = m_visualHead + fromX * m_msPerPx;
    const double t1 = m_visualHead + toX * m_msPerPx;
    // "parts" is present only while a cover is set, so script can tell an empty list, nothing
    // recorded, from there being no cover at all.
    const bool withParts = isSet(m_cover);
    for (int i = firstReaching(m_spans, t0); i < m_spans.size() && m_spans[i].start <= t1; ++i) {
        const Span &s = m_spans[i];
        if (s.end < t0)
            continue;
        const Style *style = s.style >= 0 ? &m_styles[s.style] : nullptr;
        const bool gradient = style && !style->gradient.isEmpty();
        QVariantMap r;
        r.insert(QStringLiteral("row"), s.row);
        r.insert(QStringLiteral("id"), s.id);
        r.insert(QStringLiteral("start"), s.start);
        r.insert(QStringLiteral("end"), s.end);
        r.insert(QStringLiteral("kinds"), s.kinds);
        // With the head at 1000 and 100 ms a pixel, the span [3000, 4500] gets x = 20 and width
        // 15. These are the true measures: x may be negative, and the width may be below the one
        // pixel that is drawn at least.
        r.insert(QStringLiteral("x"), (s.start - m_visualHead) / m_msPerPx);
        r.insert(QStringLiteral("width"), (s.end - s.start) / m_msPerPx);
        r.insert(QStringLiteral("color"), gradient ? QString() : (style ? style->color : m_barColor).name());
        r.insert(QStringLiteral("multiple"), style && style->multiple);
        r.insert(QStringLiteral("icon"), iconUrlOf(i).toString());
        const QRectF icon = iconRectOf(i);
        r.insert(QStringLiteral("iconRect"), QVariantMap{{QStringLiteral("x"), icon.x()},
                                                         {QStringLiteral("y"), icon.y()},
                                                         {QStringLiteral("width"), icon.width()},
                                                         {QStringLiteral("height"), icon.height()}});
        if (withParts) {
            QVariantList parts;
            // Here x counts from the span's own start, not from the layer's edge.
            for (const auto &part : partsOf(s))
                parts.push_back(QVariantMap{{QStringLiteral("x"), (part.first - s.start) / m_msPerPx},
                                            {QStringLiteral("width"), (part.second - part.first) / m_msPerPx}});
            r.insert(QStringLiteral("parts"), parts);
        }
        out.push_back(r);
    }
    return out;
}

namespace {

// One bar, at least a pixel wide; rounded where it is wide enough for its corners to show.
void fillBar(QPainter *p, const QRectF &r, qreal radius, const QBrush &brush)
{
    // The corner cannot exceed half the shorter side: radius 4 on a bar 6 wide and 10 high becomes
    // 3. Below half a pixel the bar is filled as a plain rectangle without smoothing, which keeps
    // its edges sharp.
    const qreal corner = std::min({radius, r.width() / 2, r.height() / 2});
    if (corner >= 0.5) {
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(Qt::NoPen);
        p->setBrush(brush);
        p->drawRoundedRect(r, corner, corner);
    } else {
        p->setRenderHint(QPainter::Antialiasing, false);
        p->fillRect(r, brush);
    }
}

} // namespace

void KvSpanLayer::paint(QPainter *p)
{
    // the rows were read on the GUI thread before this frame (updatePolish); drawing reads no model
    if (!(m_msPerPx > 0) || m_spans.isEmpty())
        return;
    // Widens the drawn range, in pixels, so that a span starting just outside the view still shows
    // the part of its icon that reaches in. A widest icon of 24 gives 14.
    const qreal pad = m_widestIcon / 2 + 2;
    const qreal w = width();
    const double t0 = m_visualHead - pad * m_msPerPx;
    const double t1 = m_visualHead + (w + pad) * m_msPerPx;
    const auto xOf = [this](double t) { return (t - m_visualHead) / m_msPerPx; };
    const QColor line(255, 255, 255, qRound(0.3 * 255));

    // Bars of one colour that fall within the same pixels are drawn as one: at a coarse scale
    // thousands of rows end in a few hundred rectangles.
    struct Run
    {
        qreal x0 = 0, x1 = 0;
        QColor color;
        bool open = false;
    } run;
    const auto drawPlain = [&](qreal x0, qreal x1, const QColor &c) {
        const QRectF r(x0, m_barY, std::max<qreal>(x1 - x0, 1), m_barHeight);
        fillBar(p, r, m_barRadius, c);
        if (m_topLine && r.width() > 2) {
            p->setRenderHint(QPainter::Antialiasing, false);
            p->fillRect(QRectF(r.x() + 1, r.y(), r.width() - 2, 1), line);
        }
    };
    const auto flush = [&]() {
        if (run.open)
            drawPlain(run.x0, run.x1, run.color);
        run.open = false;
    };
    for (int i = firstReaching(m_spans, t0); i < m_spans.size() && m_spans[i].start <= t1; ++i) {
        const Span &s = m_spans[i];
        if (s.end < t0)
            continue;
        // A span can be far longer than the view; cutting it to the view and its padding keeps the
        // rectangles given to the painter small.
        const qreal x0 = std::max<qreal>(xOf(s.start), -pad);
        const qreal x1 = std::min<qreal>(xOf(s.end), w + pad);
        const Style *style = s.style >= 0 ? &m_styles[s.style] : nullptr;
        if (style && !style->gradient.isEmpty()) {
            // The pending run holds earlier spans, so it has to be painted before this bar to keep
            // the order of overlap.
            flush();
            const qreal width = std::max<qreal>(x1 - x0, 1);
            QLinearGradient g(x0, 0, x0 + width, 0);
            g.setStops(style->gradient);
            fillBar(p, QRectF(x0, m_barY, width, m_barHeight), m_barRadius, g);
        } else {
            const QColor c = style ? style->color : m_barColor;
            if (c.alpha() > 0) {
                // Bars are joined when the new one or the run is under 2 pixels wide and the gap
                // between them is under 1. A run from 10 to 10.5 takes in a bar from 11 to 11.3
                // and becomes 10 to 11.3; one starting at 12.4 then opens a new run. Two wider
                // bars stay apart, so that their ends still show.
                const bool narrow = x1 - x0 < 2 || (run.open && run.x1 - run.x0 < 2);
                if (run.open && c == run.color && narrow && x0 < run.x1 + 1) {
                    run.x1 = std::max(run.x1, x1);
                } else {
                    flush();
                    run = {x0, x1, c, true};
                }
            }
        }
        if (m_coverColor.alpha() > 0 && !m_coverSpans.isEmpty()) {
            // The cover lies over its own bar, so that bar must be painted first. While there is a
            // cover, bars are therefore not joined across spans.
            flush();
            for (const auto &part : partsOf(s)) {
                const qreal a = std::max<qreal>(xOf(part.first), -pad);
                const qreal b = std::min<qreal>(xOf(part.second), w + pad);
                fillBar(p, QRectF(a, m_barY, std::max<qreal>(b - a, 1), m_barHeight), m_barRadius, m_coverColor);
            }
        }
    }
    // The last run is still pending when the loop ends.
    flush();

    // Icons over the bars; one that would fall on the same pixel as the last one of its picture adds
    // nothing. The hovered one goes last, on top.
    const QImage *last = nullptr;
    int lastX = INT_MIN;
    // Icons sit at the starts, so unlike the bars this loop can skip spans that began before the
    // padded range, however far they reach into it.
    for (int i = firstStartingAt(m_spans, t0); i < m_spans.size() && m_spans[i].start <= t1; ++i) {
        if (i == m_hovered)
            continue;
        const QImage *image = iconOf(i);
        if (!image)
            continue;
        const QRectF r = iconRectOf(i);
        // Left edges of 30.2 and 30.4 both round to 30, so the second is skipped. Comparing x is
        // enough, as all icons but the hovered one share the same y.
        const int x = qRound(r.x());
        if (image == last && x == lastX)
            continue;
        p->drawImage(r.topLeft(), *image);
        last = image;
        lastX = x;
    }
    if (m_hovered >= 0 && m_hovered < m_spans.size() && iconOf(m_hovered))
        p->drawImage(iconRectOf(m_hovered).topLeft(), *iconOf(m_hovered));
}

// The static's initialiser makes repeated calls harmless: the type is registered at the first one.
void keslRegisterTimelineItems()
{
    static const int type = qmlRegisterType<KvSpanLayer>("Kesl2.Timeline", 1, 0, "KvSpanLayer");
    Q_UNUSED(type)
}
