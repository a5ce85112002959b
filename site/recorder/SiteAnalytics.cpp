#include "SiteAnalytics.h"

#include <QDateTime>
#include <QJsonArray>

#include <cmath>

namespace {

// More than any camera tracks or any history holds: a description beyond them is a mistake.
constexpr int kMaxObjects = 64;
constexpr int kMaxPathBoxes = 64;
constexpr int kMaxRuleSets = 1000;

QString parseRuleSets(const QJsonValue &v, QVector<SiteRuleSet> *out)
{
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isArray())
        return QStringLiteral("analytics \"recordedRules\" is not a list");
    const QJsonArray list = v.toArray();
    if (list.size() > kMaxRuleSets)
        return QStringLiteral("analytics \"recordedRules\" has more than %1 entries").arg(kMaxRuleSets);
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject o = list[i].toObject();
        const QDateTime from = QDateTime::fromString(o.value(QLatin1String("from")).toString(), Qt::ISODateWithMs);
        if (!from.isValid())
            return QStringLiteral("analytics recorded rules %1: \"from\" is not an ISO date and time").arg(i + 1);
        if (!o.value(QLatin1String("jsonRules")).isObject())
            return QStringLiteral("analytics recorded rules %1: \"jsonRules\" is not an object").arg(i + 1);
        SiteRuleSet r{from.toMSecsSinceEpoch(), o.value(QLatin1String("jsonRules")).toObject()};
        if (!out->isEmpty() && r.fromMs <= out->last().fromMs)
            return QStringLiteral("analytics recorded rules %1: not later than the entry before it").arg(i + 1);
        out->append(r);
    }
    return QString();
}

QString parseObjects(const QJsonValue &v, QVector<SiteTrackedObject> *out)
{
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isArray())
        return QStringLiteral("analytics \"objects\" is not a list");
    const QJsonArray list = v.toArray();
    if (list.size() > kMaxObjects)
        return QStringLiteral("analytics \"objects\" has more than %1 entries").arg(kMaxObjects);
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject o = list[i].toObject();
        const auto fault = [i](const QString &what) { return QStringLiteral("analytics object %1: %2").arg(i + 1).arg(what); };
        const QJsonValue id = o.value(QLatin1String("id"));
        const QJsonValue period = o.value(QLatin1String("periodSeconds"));
        if (!id.isDouble() || id.toDouble() != std::floor(id.toDouble()) || id.toDouble() < 0 || id.toDouble() > 1e9)
            return fault(QStringLiteral("\"id\" is not a whole number from 0"));
        if (!period.isDouble() || period.toDouble() != std::floor(period.toDouble()) || period.toDouble() < 1 ||
            period.toDouble() > 3600)
            return fault(QStringLiteral("\"periodSeconds\" is not 1 to 3600 whole seconds"));
        const QJsonArray path = o.value(QLatin1String("path")).toArray();
        if (path.isEmpty() || path.size() > kMaxPathBoxes)
            return fault(QStringLiteral("\"path\" has not 1 to %1 boxes").arg(kMaxPathBoxes));
        SiteTrackedObject t{id.toInt(), qint64(period.toDouble()) * 1000, {}};
        for (int b = 0; b < path.size(); ++b) {
            const QJsonArray box = path[b].toArray();
            bool numbers = box.size() == 4;
            for (const QJsonValue &n : box)
                numbers = numbers && n.isDouble() && n.toDouble() >= 0 && n.toDouble() <= 1;
            if (!numbers || box[0].toDouble() >= box[2].toDouble() || box[1].toDouble() >= box[3].toDouble())
                return fault(QStringLiteral("box %1 is not [left, top, right, bottom] within 0 to 1").arg(b + 1));
            t.path.append(QRectF(QPointF(box[0].toDouble(), box[1].toDouble()),
                                 QPointF(box[2].toDouble(), box[3].toDouble())));
        }
        out->append(t);
    }
    return QString();
}

QByteArray number(double v)
{
    return QByteArray::number(v, 'f', 4);
}

} // namespace

QString SiteAnalytics::parse(const QJsonValue &analytics, SiteCameraAnalytics *out)
{
    if (analytics.isUndefined() || analytics.isNull())
        return QString();
    if (!analytics.isObject())
        return QStringLiteral("analytics is not an object");
    SiteCameraAnalytics a;
    const QJsonObject o = analytics.toObject();
    QString why = parseRuleSets(o.value(QLatin1String("recordedRules")), &a.recordedRules);
    if (why.isEmpty())
        why = parseObjects(o.value(QLatin1String("objects")), &a.objects);
    if (!why.isEmpty())
        return why;
    *out = a;
    return QString();
}

const SiteRuleSet *SiteAnalytics::rulesAt(const SiteCameraAnalytics &a, qint64 ms)
{
    const SiteRuleSet *in = nullptr;
    for (const SiteRuleSet &r : a.recordedRules)
        if (r.fromMs <= ms)
            in = &r;
    return in;
}

QRectF SiteAnalytics::boxAt(const SiteTrackedObject &o, qint64 ms)
{
    const int n = o.path.size();
    if (n == 1)
        return o.path.first();
    // The place in the round: which leg of the path, and how far along it.
    const qint64 into = ((ms % o.periodMs) + o.periodMs) % o.periodMs;
    const double legs = double(into) * n / double(o.periodMs);
    const int leg = qMin(int(legs), n - 1);
    const double f = legs - leg;
    const QRectF &a = o.path[leg], &b = o.path[(leg + 1) % n];
    const auto mix = [f](double x, double y) { return x + (y - x) * f; };
    return QRectF(QPointF(mix(a.left(), b.left()), mix(a.top(), b.top())),
                  QPointF(mix(a.right(), b.right()), mix(a.bottom(), b.bottom())));
}

QByteArray SiteAnalytics::metadataAt(const SiteCameraAnalytics &a, qint64 ms)
{
    if (a.objects.isEmpty())
        return QByteArray();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                     "<tt:MetadataStream xmlns:tt=\"http://www.onvif.org/ver10/schema\">"
                     "<tt:VideoAnalytics><tt:Frame UtcTime=\"" +
                     QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toLatin1() +
                     "\"><tt:Transformation><tt:Scale x=\"1\" y=\"1\"/></tt:Transformation>";
    for (const SiteTrackedObject &o : a.objects) {
        const QRectF box = boxAt(o, ms);
        xml += "<tt:Object ObjectId=\"" + QByteArray::number(o.id) + "\"><tt:Appearance><tt:Shape><tt:BoundingBox left=\"" +
               number(box.left()) + "\" top=\"" + number(box.top()) + "\" right=\"" + number(box.right()) +
               "\" bottom=\"" + number(box.bottom()) + "\"/></tt:Shape></tt:Appearance></tt:Object>";
    }
    xml += "</tt:Frame></tt:VideoAnalytics></tt:MetadataStream>";
    return xml;
}
