#pragma once
// The events a site camera raises, and where they go: the camera's schedule of the site description
// (`media.events` of a camera) and its events as the recorder writes them into the engine's day
// databases and the servers read them back.
//
//   "events": [{ "type": "motion", "everySeconds": 20, "atSecond": 3, "lengthSeconds": 4 },
//              { "type": "alarm",  "everySeconds": 60, "atSecond": 12, "lengthSeconds": 2 }]
//
// An entry raises one event of its type every `everySeconds` on the UTC clock, `atSecond` into each
// period (0 <= atSecond < everySeconds), lasting `lengthSeconds` (1 up to the period, at most an
// hour). The example's motion starts at 00:00:03, 00:00:23, 00:00:43, ... of every minute. An alarm
// entry may name the alarm rule it raises ("raises": "Door input"): the management server then raises
// a live alarm of that name at each of its events while it runs (SiteServerLiveAlarms.cpp).
//
// In the engine an event is one row at its start: its id the event type code the timeline's models
// carry (motion 1, alarm 2: the camera's digital input) and its value its length in milliseconds.
// Cost: reading a schedule is linear in its entries; the starts in a window linear in their number.
#include <QJsonValue>
#include <QString>
#include <QVector>

struct t_zerc_loc_handle;

struct SiteEventSchedule
{
    int type = 0;       // the event type code
    qint64 everyMs = 0; // period
    qint64 atMs = 0;    // offset into each period
    qint64 lengthMs = 0;
};

struct SiteEvent
{
    qint64 startMs = 0; // UTC
    qint64 endMs = 0;
    int type = 0;
};

namespace SiteEvents {
// The longest event: a search of a window also finds events that started this much before it.
constexpr qint64 kMaxLengthMs = 3600 * 1000;
// Type codes of the names a schedule uses ("motion", "alarm"); 0 for another name.
int typeOf(const QString &name);
// Whether a number is an event type code the timeline knows (1 to 17).
bool isTypeCode(int code);
// A camera's schedule ("events" of its media; absent or null: none). Empty on success, else one
// line naming the entry and what is wrong with it; *out is left untouched then.
QString parseSchedule(const QJsonValue &events, QVector<SiteEventSchedule> *out);
// The starts of an entry's events in (fromMs, toMs], oldest first.
QVector<qint64> startsIn(const SiteEventSchedule &s, qint64 fromMs, qint64 toMs);
// One event into a location opened for recording (record and camera time its start, in the zone of
// this machine at that time, as the day folders follow its local days); the engine's result.
qint64 write(t_zerc_loc_handle *location, int type, qint64 startMs, qint64 lengthMs);
// The length an event row's value says; 0 for a value that is not a length.
qint64 lengthOf(const char *value);
} // namespace SiteEvents
