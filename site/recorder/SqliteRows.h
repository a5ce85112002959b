#pragma once
// Test helper: what a query of a day database file returns, read straight from the file.
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

// The rows of an SQLite file's query, each row's columns joined by "|"; a file or query that cannot
// be read gives one row saying so.
inline QStringList rowsOf(const QString &file, const char *sql)
{
    QStringList out;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open ") + file};
    }
    // The recorder may be writing the file while it is read: wait for its lock rather than fail.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        out << QStringLiteral("cannot read: ") + QString::fromUtf8(sqlite3_errmsg(db));
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList columns;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        out << columns.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}
