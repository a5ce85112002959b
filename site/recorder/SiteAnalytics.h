#pragma once
// What a site camera's analytics know, from the site description (`media.analytics` of a camera):
// the rules it had over time, which the servers answer for a recorded moment, and the objects it
// tracks, which the media server sends as the stream's metadata, live and in playback alike.
//
//   "analytics": {
//     "recordedRules": [{ "from": "2026-01-05T09:00:00Z",
//                         "jsonRules": { "LineCrossingDetection": [{ "R1": { "RuleName": "Entrance line",
//                                            "Line": [{ "Point": [{ "x": 1000, "y": 5000 }, ...] }] } }],
//                                        "ZoneDetection": [...], "Counting": [...] } }, ...],
//     "objects": [{ "id": 1, "periodSeconds": 8,
//                   "path": [[0.10, 0.20, 0.30, 0.60], [0.60, 0.25, 0.80, 0.65]] }] }
//
// Recorded rules: each entry holds the camera's rules (the JSON form the overlay reads, points in
// ten-thousandths of the frame) from its `from` on, until the next entry's; entries in time order.
// Before the first entry the camera had none.
// Objects: boxes [left, top, right, bottom] in fractions of the frame (0 to 1, left < right, top <
// bottom). An object goes round its path once every `periodSeconds` of the UTC clock (1 to 3600),
// moving evenly from each box to the next and from the last back to the first, so that any moment
// has one place for it, whether seen live or played back.
//
// The metadata of a moment is one XML document as the overlay parses it:
//   <tt:MetadataStream><tt:VideoAnalytics><tt:Frame UtcTime="...">
//     <tt:Transformation><tt:Scale x="1" y="1"/></tt:Transformation>
//     <tt:Object ObjectId="1"><tt:Appearance><tt:Shape>
//       <tt:BoundingBox left=".." top=".." right=".." bottom=".."/></tt:Shape></tt:Appearance></tt:Object>
//   </tt:Frame></tt:VideoAnalytics></tt:MetadataStream>
// Cost: reading is linear in the entries; a moment's rules or metadata linear in the entries or objects.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRectF>
#include <QString>
#include <QVector>

struct SiteRuleSet
{
    qint64 fromMs = 0;
    QJsonObject jsonRules;
};

struct SiteTrackedObject
{
    int id = 0;
    qint64 periodMs = 0;
    QVector<QRectF> path; // normalised boxes
};

struct SiteCameraAnalytics
{
    QVector<SiteRuleSet> recordedRules; // in time order
    QVector<SiteTrackedObject> objects;
};

namespace SiteAnalytics {
// The MIME type of a metadata part of the media server's streams.
inline constexpr const char *kMetadataType = "application/vnd.onvif.metadata+xml";
// A camera's analytics ("analytics" of its media; absent or null: none). Empty on success, else one
// line naming the entry and what is wrong with it; *out is left untouched then.
QString parse(const QJsonValue &analytics, SiteCameraAnalytics *out);
// The rules in effect at `ms`; null when the camera had none then.
const SiteRuleSet *rulesAt(const SiteCameraAnalytics &a, qint64 ms);
// Where an object is at `ms`.
QRectF boxAt(const SiteTrackedObject &o, qint64 ms);
// The metadata document of the camera's objects at `ms`; empty when it tracks none.
QByteArray metadataAt(const SiteCameraAnalytics &a, qint64 ms);
} // namespace SiteAnalytics
