#pragma once
// The site's storage folder as the storage engine keeps it, shared by the recorder that writes it
// and the servers that read it:
//
//   <storage>/ZercDB ...      the engine's own databases (made by the recorder at its start)
//   <storage>/media           the storage root: <date>/<location>/ media files and day databases
//
// One location per camera, "LOC_<node>" ('/' of a node id becomes '.'), "Loc" + that as the engine
// takes it.
#include "SiteEvents.h"

#include <QString>
#include <QVector>

struct t_zerc_db_handle;
struct t_zerc_loc_handle;

class SiteStorage
{
public:
    struct Interval
    {
        qint64 startMs = 0; // record times, UTC
        qint64 endMs = 0;
        bool recording = false; // still being recorded (its end is its newest data)
    };

    explicit SiteStorage(const QString &folder) : m_folder(folder) {}
    ~SiteStorage();
    SiteStorage(const SiteStorage &) = delete;
    SiteStorage &operator=(const SiteStorage &) = delete;

    static QString locationName(const QString &node);
    static QString mediaFolder(const QString &storage);
    QString folder() const { return m_folder; }

    // The engine's databases of the folder opened (once); false with *error when they are not there
    // or do not open. A writer may ask for media files of at most `maxMediaFileKB` (0: the engine's
    // default size).
    bool open(QString *error, uint32_t maxMediaFileKB = 0);
    t_zerc_db_handle *database() const { return m_db; }
    // A camera's location handle (flags of the engine's location opening, 0 to read); null with
    // *error. The caller closes it with Zerc_CloseLocation.
    t_zerc_loc_handle *openLocation(const QString &node, unsigned flags, QString *error);
    // The camera's intervals over every day database of the storage, oldest first.
    QVector<Interval> intervals(const QString &node, QString *error);
    // The camera's recordings next to a time: the start of the first interval that starts after it
    // and the end of the last one that ends before it (UTC ms, 0 for none).
    struct Neighbours
    {
        qint64 next = 0;
        qint64 previous = 0;
    };
    Neighbours neighbours(const QString &node, qint64 t, QString *error);
    // The days (1..31, ascending) of a month the camera has recordings on: the engine's list of the
    // storage's date folders (the local days of the recordings) that hold the camera's location.
    QVector<int> recordedDays(const QString &node, int year, int month, QString *error);
    // The camera's events that reach into [fromMs, toMs] (UTC), of the type codes given (all when
    // none), in the order they started: the engine's event search over every day database of the
    // storage. A camera without events has none and no error.
    QVector<SiteEvent> events(const QString &node, qint64 fromMs, qint64 toMs, const QVector<int> &types,
                              QString *error);

private:
    QString m_folder;
    t_zerc_db_handle *m_db = nullptr;
};
