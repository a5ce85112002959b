/*
 * Orders two variants and turns one into searchable text. Compare switches on the left value's
 * type, brings the right one to that type and mostly passes the pair to Of, which needs only
 * operator<; strings and byte arrays take a three-way compare instead. PlatformLess and
 * PlatformGreater skip these steps and ask QVariant's own operators.
 */
#include "ValueOrder.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <limits>

namespace KeslValueOrder {

const QString kListSeparator = QStringLiteral("{F185B90B-D31F-48AF-ABC6-4C516C125083}");

namespace {
// A pair where neither side is less comes back as Equal, so Compare has to filter out NaN before
// calling this.
template <typename T>
Order Of(const T& a, const T& b)
{
    if (a < b)
        return Order::Less;
    if (b < a)
        return Order::Greater;
    return Order::Equal;
}

// The right value as the left value's type: without a copy when it already is one.
template <typename T>
T As(const QVariant& v, int type)
{
    // The cast is valid only while T is the C++ type behind the id, so a new case in Compare must
    // pair the two correctly. A failed conversion gives a default value: Compare(0, "abc") is
    // Equal.
    return v.userType() == type ? *static_cast<const T*>(v.constData()) : v.value<T>();
}

qint64 DayNumber(const QDate& d)
{
    // An invalid date sorts below every valid one.
    return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
}

int TimeNumber(const QTime& t)
{
    // -1 puts an invalid time just below midnight, which is 0.
    return t.isValid() ? t.msecsSinceStartOfDay() : -1;
}
}  // namespace

Order Compare(const QVariant& left, const QVariant& right)
{
    const int type = left.userType();
    switch (type) {
    case QMetaType::Bool:
        // A nonzero number converts to true, so Compare(true, 5) is Equal.
        return Of(int(left.toBool()), int(As<bool>(right, type)));
    case QMetaType::Int:
        return Of(left.toInt(), As<int>(right, type));
    case QMetaType::UInt:
        return Of(left.toUInt(), As<uint>(right, type));
    case QMetaType::LongLong:
        return Of(left.toLongLong(), As<qlonglong>(right, type));
    case QMetaType::ULongLong:
        return Of(left.toULongLong(), As<qulonglong>(right, type));
    case QMetaType::Double: {
        const double a = left.toDouble();
        const double b = As<double>(right, type);
        if (std::isnan(a) || std::isnan(b))
            return Order::None;
        return Of(a, b);
    }
    case QMetaType::QChar:
        return Of(left.toChar().unicode(), As<QChar>(right, type).unicode());
    case QMetaType::QString: {
        const QString* a = static_cast<const QString*>(left.constData());
        if (right.userType() == type) {
            const int c = a->compare(*static_cast<const QString*>(right.constData()), Qt::CaseSensitive);
            return c < 0 ? Order::Less : c > 0 ? Order::Greater : Order::Equal;
        }
        const int c = a->compare(right.toString(), Qt::CaseSensitive);
        return c < 0 ? Order::Less : c > 0 ? Order::Greater : Order::Equal;
    }
    case QMetaType::QByteArray: {
        // This overload of qstrcmp uses both lengths, so a zero byte inside the data does not end
        // the comparison.
        const int c = qstrcmp(*static_cast<const QByteArray*>(left.constData()), As<QByteArray>(right, type));
        return c < 0 ? Order::Less : c > 0 ? Order::Greater : Order::Equal;
    }
    case QMetaType::QDate:
        return Of(DayNumber(left.toDate()), DayNumber(As<QDate>(right, type)));
    case QMetaType::QTime:
        return Of(TimeNumber(left.toTime()), TimeNumber(As<QTime>(right, type)));
    case QMetaType::QDateTime:
        // Date-times compare as instants: the same moment written in two time zones is Equal.
        return Of(left.toDateTime(), As<QDateTime>(right, type));
    // A left float or short also ends up here, whatever the right value holds.
    default:
        return Order::None;
    }
}

QString Text(const QVariant& value)
{
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(kListSeparator);
    return value.toString();
}

// The one place that calls the deprecated operators, so the warning is silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
bool PlatformLess(const QVariant& a, const QVariant& b)
{
    return a < b;
}

bool PlatformGreater(const QVariant& a, const QVariant& b)
{
    return a > b;
}
QT_WARNING_POP

}  // namespace KeslValueOrder
