#pragma once
// The requests of the local site's stand-in plug-ins to the management server, carried by the JSON
// plug-in protocol over the program's one server link (the host's SendCmd; the reply comes back to
// CommandProcessor with return code "0"). The names and payloads are this tree's own: the loopback
// management server answers them from the site description (tests/site/SiteServer).
//
// Every reply is for the signed-in user of the link: cameras the user may not see are left out of
// every answer, and a camera the user may not see or that does not exist is answered with only its
// "nodeID" and "found": false.
//
//   request          payload                         reply
//   SiteUser         {}                              {"name", "permissions": [numbers]}
//   SiteTopology     {}                              {"stations": [...], "cameras": [...], extras}: each station
//                                                    and camera once, the models made of it by the
//                                                    receiver (SiteTopology.h); the server's own record
//                                                    (first station) carries the media server's ports
//   SiteServerInfo   {}                              {"name", "version", "timeZone" (IANA id), "serverTimeMs",
//                                                     "address", "httpPort", "httpsPort", "rtspPort",
//                                                     "databasePath"}: ports of the site's media server
//   SiteCamera       {"nodeID"}                      {"nodeID", "found", "relayPath" (braced), "brand", "streams":
//                                                     [{"index", "width", "height", "fps"}], "facts",
//                                                     "analytics", "paths": {"<index>": live media path},
//                                                     "httpPort", "httpsPort": the media server's}
//   SiteViews        {}                              {"views": [{"idRole", "nameRole", "layout", "cellInfo"}]}
//   SiteViewChange   {"op": "add"|"update"|"rename"|"delete", "viewID", "name", "viewInfo"}
//                                                    {"success", "viewID", "errorCode"}
//   SiteLayouts      {}                              {"layouts": [...], "custom": [...]}: {"idRole", "nameRole",
//                                                     "cellnumber", "row", "col", "cellRect"}
//   SiteLayoutChange {"op": "add"|"remove"|"update", "layoutID", "name", "cellnumber", "row", "col", "cellRect"}
//                                                    {"success", "layoutID", "op"}
//   SiteMaps         {}                              {"maps": {"kind": "emap", "items": [...]}}: the e-map
//                                                    tree of areas and maps as a model description
//                                                    (SiteDescription::maps)
//   SiteMapKey       {}                              {"key"}: the online map provider's key of the site
//                                                    (`googleMap.apiKey` of the description, "" without)
//   SiteAreas        {}                              {"areas": [{"idRole", "nameRole"}]}: people-counting areas
//   SitePosIDs       {"nodeID"}                      {"nodeID", "posIDList": [ids]}: the point-of-sale machines
//                                                    bound to the camera, in the site's order (none for a
//                                                    camera the user may not see)
//   SiteScheduleTemplates {"type"}                   {"type", "templates": [{"nameRole", "contentRole"}]}: the
//                                                    site's schedule templates of that kind ("RecordingSchedule",
//                                                    ...; `scheduleTemplates.<type>` of the description)
//   SiteVolumes      {}                              {"volumes": [{"rootPathRole", "sizeRole", "availableSizeRole",
//                                                     "isSystemRole", "isNASRole", "isRecoverRole"}]}: the
//                                                    server's volumes as it reports them (drive-letter
//                                                    roots, sizes in kilobytes as texts)
//   SiteFoundDevices {}                              {"devices": [{"idRole", "ipRole", "macRole", "portRole",
//                                                     "modelRole", "brandNameRole", "brandRole", "statusRole", ...}]}:
//                                                    the cameras a device search finds on the site's network
//                                                    (`foundDevices` of the description; no credentials)
//   SiteAuthorizeDevice {"id", "user", "password"}  {"id", "found", "status", "devices"}: the found device tries
//                                                    the credentials: its account accepts them (status 1) or
//                                                    not (2); a device that does not answer keeps them (5).
//                                                    "devices" is the found list as a search now gives it
//   SiteAddDevice    {"hostName", "host", "port", "modelName", "brand", "mac", "url", "useSSL",
//                     "streamingProtocol"}           {"id", "devices"}: the device joins the found list at its
//                                                    top, not yet authorised (one already found at that address
//                                                    and port moves there); "id" is empty for an address or
//                                                    port no device can have
//   SiteSystemMonitor {"stationID"}                  {"stationID", "supported", "errors": [{"errorCategoryRole",
//                                                     "errorNameRole", "triggerDeviceNameRole", "timestampRole",
//                                                     "stationIDRole"}], "resources": [{"titleRole", "subtitleRole",
//                                                     "typeRole", "thresholdRole", "usageListRole"}]}: the site's
//                                                    system errors and resource rows (`systemMonitor` of the
//                                                    description); "supported" false for its `unsupported` ids
//   SiteIntervals    {"uid", "nodeID", "start", "end"} {"uid", "nodeID", "intervals": [{"start", "end", "recording"}]}:
//                                                    the camera's recorded intervals that reach into the
//                                                    window (UTC ms; 0 for an open end), oldest first, from
//                                                    the site's recorder storage; none for a camera the
//                                                    user may not see or a server without a storage
//   SiteNeighbourRecording {"uid", "locationID", "time", "type"} {"uid", "locationID", "nextTime", "prevTime"}:
//                                                    camera C_<n> of location Loc<n>: the start of its first
//                                                    recording after the time (type 0 or 2) and the end of
//                                                    its last one before it (type 1 or 2), UTC ms, 0 for none
//                                                    (and for a camera the user may not see)
//   SiteRecordedDays {"reqKey", "nodeIDs", "year", "month"} {"reqKey", "year", "month", "days"}: the days
//                                                    of the month (ascending) on which any of the cameras
//                                                    the user may see has recordings in the storage
//
// Views and custom layouts are kept by the server for as long as it runs.
#include <QString>

namespace SiteProtocol {
inline const QString User = QStringLiteral("SiteUser");
inline const QString Topology = QStringLiteral("SiteTopology");
inline const QString ServerInfo = QStringLiteral("SiteServerInfo");
inline const QString Camera = QStringLiteral("SiteCamera");
inline const QString Views = QStringLiteral("SiteViews");
inline const QString ViewChange = QStringLiteral("SiteViewChange");
inline const QString Layouts = QStringLiteral("SiteLayouts");
inline const QString LayoutChange = QStringLiteral("SiteLayoutChange");
inline const QString Maps = QStringLiteral("SiteMaps");
inline const QString MapKey = QStringLiteral("SiteMapKey");
inline const QString Areas = QStringLiteral("SiteAreas");
inline const QString PosIDs = QStringLiteral("SitePosIDs");
inline const QString ScheduleTemplates = QStringLiteral("SiteScheduleTemplates");
inline const QString Volumes = QStringLiteral("SiteVolumes");
inline const QString FoundDevices = QStringLiteral("SiteFoundDevices");
inline const QString AuthorizeDevice = QStringLiteral("SiteAuthorizeDevice");
inline const QString AddDevice = QStringLiteral("SiteAddDevice");
inline const QString SystemMonitor = QStringLiteral("SiteSystemMonitor");
inline const QString Intervals = QStringLiteral("SiteIntervals");
inline const QString NeighbourRecording = QStringLiteral("SiteNeighbourRecording");
inline const QString RecordedDays = QStringLiteral("SiteRecordedDays");
} // namespace SiteProtocol
