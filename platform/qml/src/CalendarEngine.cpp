#include "CalendarEngine.h"

#include <QLocale>

int CalendarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_first.isValid() ? 0 : 42;
}

QDate CalendarModel::dateAt(int cell) const
{
    if (!m_first.isValid() || cell < 0 || cell >= 42)
        return QDate();
    return m_first.addDays(cell);
}

QVariant CalendarModel::data(const QModelIndex &index, int role) const
{
    const QDate d = dateAt(index.row());
    if (!d.isValid())
        return QVariant();
    const bool inMonth = d.year() == m_year && d.month() == m_month;
    switch (role) {
    case DayRole: return d.day();
    case DateObjRole: return d;
    case IsTodayRole: return d == today();
    case HaveRecordRole: return inMonth && m_recordedDays.contains(d.day());
    case InMonthRole: return inMonth;
    default: return QVariant();
    }
}

QHash<int, QByteArray> CalendarModel::roleNames() const
{
    return {{DayRole, "dayRole"}, {DateObjRole, "dateObjRole"}, {IsTodayRole, "isTodayRole"},
            {HaveRecordRole, "haveRecordRole"}, {InMonthRole, "inMonthRole"}};
}

void CalendarModel::setMonth(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    beginResetModel();
    if (year != m_year || month != m_month)
        m_recordedDays.clear();
    m_year = year;
    m_month = month;
    m_first = first.addDays(-(first.dayOfWeek() % 7)); // back to Sunday
    endResetModel();
}

void CalendarModel::setToday(const QDate &today)
{
    m_today = today;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {IsTodayRole});
}

void CalendarModel::setRecordedDays(int year, int month, const QSet<int> &days)
{
    if (year != m_year || month != m_month)
        return;
    m_recordedDays = days;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {HaveRecordRole});
}

CalendarEngine::CalendarEngine(QQuickItem *parent) : QQuickItem(parent), m_model(this)
{
    const QDate today = QDate::currentDate();
    m_model.setMonth(today.year(), today.month());
}

void CalendarEngine::setToday(const QDate &today)
{
    const QDate before = m_model.today();
    m_model.setToday(today);
    if (m_model.today() != before)
        emit todayChanged();
}

void CalendarEngine::changeCalendarModel(int year, int month)
{
    m_model.setMonth(year, month);
}

void CalendarEngine::setRecordedDaysOfMonth(int year, int month, const QVariantList &days)
{
    QSet<int> set;
    for (const QVariant &v : days)
        set.insert(v.toInt());
    m_model.setRecordedDays(year, month, set);
}

bool CalendarEngine::isValid(int year, int month, int day) const { return QDate::isValid(year, month, day); }
QDate CalendarEngine::firstDate(const QDate &date) const
{
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}
QDate CalendarEngine::firstDate(int year, int month) const { return QDate(year, month, 1); }
int CalendarEngine::daysInMonth(const QDate &date) const { return date.isValid() ? date.daysInMonth() : 0; }
int CalendarEngine::daysInMonth(int year, int month) const
{
    const QDate d(year, month, 1);
    return d.isValid() ? d.daysInMonth() : 0;
}
int CalendarEngine::dayOfWeek(const QDate &date) const { return date.isValid() ? date.dayOfWeek() % 7 : -1; }
QDate CalendarEngine::dateAddDay(const QDate &date, int days) const { return date.addDays(days); }
QDate CalendarEngine::dateAddMonth(const QDate &date, int months) const { return date.addMonths(months); }
QDate CalendarEngine::dateAddYear(const QDate &date, int years) const { return date.addYears(years); }
QDate CalendarEngine::getDate(int cell) const { return m_model.dateAt(cell); }

QLocale CalendarEngine::locale() const
{
    switch (m_language) {
    case 52: return QLocale(QLocale::Japanese, QLocale::Japan);
    case 25: return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    case 1025: return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    default:
        if (m_language > 1 && m_language <= QLocale::LastLanguage)
            return QLocale(QLocale::Language(m_language));
        return QLocale(QLocale::English);
    }
}

QString CalendarEngine::getMultiligualDate(const QDate &date) const { return locale().toString(date, QLocale::ShortFormat); }
QString CalendarEngine::getMultiligualMonthDay(const QDate &date) const
{
    return locale().monthName(date.month(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(date.day());
}
QString CalendarEngine::getMultiligualOnlyMonth(int month) const { return locale().monthName(month, QLocale::LongFormat); }
QString CalendarEngine::getMultiligualYearMonth(int year, int month) const
{
    return locale().monthName(month, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(year);
}
QString CalendarEngine::getMultiligualDayYear(const QDate &date) const
{
    return QString::number(date.day()) + QLatin1Char(' ') + QString::number(date.year());
}
QString CalendarEngine::getMultiligualOnlyDay(int day) const { return locale().toString(day); }
QString CalendarEngine::getMultiligualWeek(int weekDay) const
{
    return weekDay >= 1 && weekDay <= 7 ? locale().dayName(weekDay, QLocale::ShortFormat) : QString();
}
