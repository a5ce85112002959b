#include "PlaybackRequest.h"

#include <QUrlQuery>

#include <cmath>

namespace {
// A decimal integer of the query within [low, high]; false for anything else (no sign tricks,
// spaces, exponents or fractions, which the number conversions would otherwise take).
bool integer(const QString &text, qint64 low, qint64 high, qint64 *out)
{
    static constexpr int kMaxDigits = 15;
    int digits = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (i == 0 && text[i] == QLatin1Char('-'))
            continue;
        if (!text[i].isDigit() || text[i].unicode() > '9' || ++digits > kMaxDigits)
            return false;
    }
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || digits == 0 || v < low || v > high)
        return false;
    *out = v;
    return true;
}

} // namespace

QString PlaybackRequest::quoted(const QString &text)
{
    QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
    // A reason is one line: control characters of the value do not reach it.
    for (QChar &c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char('?');
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString PlaybackRequest::parse(const QUrlQuery &query)
{
    struct Field
    {
        const char *name;
        qint64 low, high;
        qint64 value;
    };
    // The latest time a client may ask for: the year 9999.
    Field fields[] = {{"location", 0, 1000000, 0}, {"start", 0, 253402300799999LL, 0}, {"speed", -6, 6, 0},
                      {"dir", -1, 1, 0}};
    for (Field &f : fields) {
        const QString name = QLatin1String(f.name);
        if (!query.hasQueryItem(name))
            return QStringLiteral("missing parameter %1").arg(name);
        const QString text = query.queryItemValue(name, QUrl::FullyDecoded);
        if (!integer(text, f.low, f.high, &f.value) || (name == QLatin1String("dir") && f.value == 0))
            return QStringLiteral("bad %1 %2").arg(name, quoted(text));
    }
    const QString type = query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded);
    if (type != QLatin1String("darwin") && type != QLatin1String("localdb"))
        return QStringLiteral("bad type %1 (darwin or localdb)").arg(quoted(type));
    location = int(fields[0].value);
    start = fields[1].value;
    speed = int(fields[2].value);
    dir = int(fields[3].value);
    localDatabase = type == QLatin1String("localdb");
    relay = query.queryItemValue(QStringLiteral("relay"), QUrl::FullyDecoded);
    return {};
}

QString PlaybackRequest::relayNode() const
{
    QString node = relay;
    node.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    while (node.startsWith(QLatin1Char('/')))
        node.remove(0, 1);
    return node;
}

double PlaybackRequest::factor() const
{
    return std::pow(2.0, speed);
}

QString ExportRequest::parse(const QUrlQuery &query)
{
    qint64 values[3] = {0, 0, 0};
    const char *names[3] = {"location", "start", "end"};
    const qint64 high[3] = {1000000, 253402300799999LL, 253402300799999LL};
    for (int i = 0; i < 3; ++i) {
        const QString name = QLatin1String(names[i]);
        if (!query.hasQueryItem(name))
            return QStringLiteral("missing parameter %1").arg(name);
        const QString text = query.queryItemValue(name, QUrl::FullyDecoded);
        if (!integer(text, 0, high[i], &values[i]))
            return QStringLiteral("bad %1 %2").arg(name, PlaybackRequest::quoted(text));
    }
    if (values[2] <= values[1])
        return QStringLiteral("the end is not after the start");
    if (values[2] - values[1] > kLongestMs)
        return QStringLiteral("a clip spans at most six hours");
    location = int(values[0]);
    start = values[1];
    end = values[2];
    relay = query.queryItemValue(QStringLiteral("relay"), QUrl::FullyDecoded);
    return {};
}

QString ExportRequest::relayNode() const
{
    PlaybackRequest p;
    p.relay = relay;
    return p.relayNode();
}
