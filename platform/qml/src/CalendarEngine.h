#pragma once
// Month grid and date helpers of the calendar views: six weeks of day cells starting on Sunday.
#include <QAbstractListModel>
#include <QDate>
#include <QQuickItem>
#include <QSet>

class CalendarModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { DayRole = Qt::UserRole + 1, DateObjRole, IsTodayRole, HaveRecordRole, InMonthRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setMonth(int year, int month);
    void setRecordedDays(int year, int month, const QSet<int> &days);
    QDate dateAt(int cell) const;
    // The day isTodayRole marks; an invalid date means the system's date.
    void setToday(const QDate &today);
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }
    int year() const { return m_year; }
    int month() const { return m_month; }

private:
    int m_year = 0;
    int m_month = 0;
    QDate m_first;            // the date of cell 0
    QDate m_today;            // pinned by tests so pictures do not depend on the run date
    QSet<int> m_recordedDays; // days of m_year/m_month with recordings
};

class CalendarEngine : public QQuickItem
{
    Q_OBJECT
    // A value of the language module (31 English when nobody set it).
    Q_PROPERTY(int language MEMBER m_language NOTIFY languageChanged)
    // The day marked as today; tests pin it, resetting (undefined) returns to the system's date.
    Q_PROPERTY(QDate today READ today WRITE setToday RESET resetToday NOTIFY todayChanged)
public:
    explicit CalendarEngine(QQuickItem *parent = nullptr);

    Q_INVOKABLE QObject *getCalendarModel() { return &m_model; }
    Q_INVOKABLE void changeCalendarModel(int year, int month);
    Q_INVOKABLE void setRecordedDaysOfMonth(int year, int month, const QVariantList &days);

    // The calendar passes dates; the year/month forms stay for callers that hold numbers.
    Q_INVOKABLE bool isValid(const QDate &date) const { return date.isValid(); }
    Q_INVOKABLE bool isValid(int year, int month, int day) const;
    Q_INVOKABLE QDate firstDate(const QDate &date) const;
    Q_INVOKABLE QDate firstDate(int year, int month) const;
    Q_INVOKABLE int daysInMonth(const QDate &date) const;
    Q_INVOKABLE int daysInMonth(int year, int month) const;
    // The grid column of `date` counted from Sunday (0) to Saturday (6), as the day model starts
    // its weeks on Sunday; -1 for an invalid date.
    Q_INVOKABLE int dayOfWeek(const QDate &date) const;
    Q_INVOKABLE QDate dateAddDay(const QDate &date, int days) const;
    Q_INVOKABLE QDate dateAddMonth(const QDate &date, int months) const;
    Q_INVOKABLE QDate dateAddYear(const QDate &date, int years) const;
    Q_INVOKABLE QDate getDate(int cell) const;

    Q_INVOKABLE QString getMultiligualDate(const QDate &date) const;
    Q_INVOKABLE QString getMultiligualMonthDay(const QDate &date) const;
    Q_INVOKABLE QString getMultiligualOnlyMonth(int month) const;
    Q_INVOKABLE QString getMultiligualYearMonth(int year, int month) const;
    Q_INVOKABLE QString getMultiligualDayYear(const QDate &date) const;
    Q_INVOKABLE QString getMultiligualOnlyDay(int day) const;
    Q_INVOKABLE QString getMultiligualWeek(int weekDay) const;

    QDate today() const { return m_model.today(); }
    void setToday(const QDate &today);
    void resetToday() { setToday(QDate()); }

signals:
    void languageChanged();
    void todayChanged();

private:
    QLocale locale() const;

    CalendarModel m_model;
    int m_language = 31;
};
