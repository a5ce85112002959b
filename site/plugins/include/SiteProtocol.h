#pragma once
// The requests of the local site's stand-in plug-ins to the management server, carried by the JSON
// plug-in protocol over the program's one server link (the host's SendCmd; the reply comes back to
// CommandProcessor with return code "0"). The names and payloads are this tree's own: the loopback
// management server answers them from the site description (site/server/SiteServer).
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
//                                                    and its "generation" (2: this one), as does a
//                                                    station the site describes with one
//   SiteServerInfo   {}                              {"name", "version", "timeZone" (IANA id), "serverTimeMs",
//                                                     "address", "httpPort", "httpsPort", "rtspPort",
//                                                     "databasePath", "databasePathExists"}: ports of the
//                                                    site's media server; the database folder exists unless
//                                                    it is on a drive the server has no volume for
//   SiteDatabasePath {"path"}                        {"success", "returnCode" (0; 1: a folder that holds files
//                                                     already; 2: a path the server cannot take: empty, more
//                                                     than 260 characters, control characters, on a drive it
//                                                     has no volume for), "path"}: the server's database
//                                                     folder, kept for the run
//   SiteCamera       {"nodeID"}                      {"nodeID", "found", "relayPath" (braced), "brand", "streams":
//                                                     [{"index", "width", "height", "fps"}], "facts",
//                                                     "analytics", "paths": {"<index>": live media path},
//                                                     "httpPort", "httpsPort": the media server's}
//   SiteRecordingRules {"start", "locations": ["Loc<n>", ...], "relayPath", "requestID"}
//                                                    {"requestID", "relayPath" (as asked), "success", "error",
//                                                     "rules": {"Loc<n>": JSON text}}: the analytics rules
//                                                    (the overlay's JSON form) each location's camera had at
//                                                    "start" (UTC ms), from the recorded rules of its
//                                                    description; no locations: every location of the relay
//                                                    path (the server's cameras for "", a station's, or a
//                                                    local database's by its mount path). A location whose
//                                                    camera had no rules then, or that the user may not see,
//                                                    is left out; a start that is no time, a location name
//                                                    not "Loc" and a number, or a relay path that names
//                                                    nothing is refused (success false, the error)
//   SiteViews        {}                              {"views": [{"idRole", "nameRole", "layout", "cellInfo"}]}
//   SiteViewChange   {"op": "add"|"update"|"rename"|"delete", "viewID", "name", "viewInfo"}
//                                                    {"success", "viewID", "errorCode"}
//   SiteTours        {}                              {"tours": [{"idRole", "nameRole", "viewListRole":
//                                                     [{"viewID", "viewDuration"}]}]}
//   SiteTourChange   {"op": "add"|"update"|"delete", "tourID", "name", "viewList": [{"viewID",
//                                                     "viewDuration"}]}
//                                                    {"success", "tourID", "errorCode", "error"}: refused
//                                                     for a name empty or over 64 characters or another
//                                                     tour's, no views, a view the server does not keep,
//                                                     a showing not 1 to 3600 whole seconds
//   SiteLayouts      {}                              {"layouts": [...], "custom": [...]}: {"idRole", "nameRole",
//                                                     "cellnumber", "row", "col", "cellRect"}; a layout also names
//                                                     its "family", a custom one its "createTime" (UTC ms)
//   SiteLayoutChange {"op": "add"|"remove"|"update", "layoutID", "name", "cellnumber", "row", "col", "cellRect"}
//                                                    {"success", "layoutID", "op"}
//   SiteMaps         {}                              {"maps": {"kind": "emap", "items": [...]}}: the e-map
//                                                    tree of areas and maps as a model description
//                                                    (SiteDescription::maps)
//   SiteMapKey       {}                              {"key"}: the online map provider's key of the site
//                                                    (`googleMap.apiKey` of the description, "" without)
//   SiteGpsReceivers {}                              {"receivers": [{"idRole", "nameRole", "hostRole", "portRole",
//                                                     "relayPathRole", "relatedMapRole", "useRelatedMapRole",
//                                                     "isMountRole"}], "live"}: the site's GPS receivers
//                                                    (`gps.receivers` of the description); "live" whether one
//                                                    of them reports its fixes live (SiteGpsLive)
//   SiteGpsLive      {"since" (UTC ms; none: the newest fixes)}
//                                                    {"fixes": [{"id", "latitude", "longitude", "status",
//                                                     "speedOverGround", "timestamp"}], "now", "error"}: of each
//                                                    receiver the description has report live ("live": true,
//                                                    with a "track"), the newest fix it recorded after "since"
//                                                    up to "now" (the server's clock); "error" says why a
//                                                    "since" that is no time was refused
//   SiteGpsLastPosition {"gpsId"}                    {"gpsId", "found", "position": {"latitude", "longitude",
//                                                     "timestamp" (UTC ms)}}: the receiver's last recorded
//                                                    position ("found" false for an unknown receiver or none)
//   SiteGpsRecord    {"gpsId", "time"}               {"gpsId", "found", "record": {"latitude", "longitude", "status",
//                                                     "speedOverGround" (knots), "timestamp"}, "error"}: the fix
//                                                     the receiver recorded at that time (UTC ms), the newest one
//                                                     at or before it and less than its interval older ("found"
//                                                     false without; "error" what was refused: an unknown
//                                                     receiver, no time)
//   SiteGpsPositions {"gpsId", "start", "end"}       {"gpsId", "positions": [{"latitude", "longitude", "timestamp"}],
//                                                     "error"}: the receiver's fixes of [start, end] (UTC ms),
//                                                     oldest first, up to the present ("error": an unknown
//                                                     receiver, no times, an end before the start, a span of
//                                                     more than a day)
//   SiteAreas        {}                              {"areas": [{"idRole", "nameRole"}]}: people-counting areas
//   SitePosIDs       {"nodeID"}                      {"nodeID", "posIDList": [ids]}: the point-of-sale machines
//                                                    bound to the camera, in the site's order (none for a
//                                                    camera the user may not see)
//   SitePosMachines  {"station"}                     {"station", "machines": [{"CamID", "POSID", "Name"}]}: the
//                                                    point-of-sale machines a station serves ("" the server),
//                                                    those bound to a camera the user may see, in the site's order
//   SitePosSearch    {"posIDs", "filters", "start", "end", "limit", "page", "ascending"}
//                                                    {"transactions": [{"posID", "name", "no", "time", "date",
//                                                     "cashier", "total", "payment", "change", "goods": [{"Name",
//                                                     "Number", "Total"}]}], "hasPrev", "hasNext"}: the page of the
//                                                    transactions of those machines in [start, end] (UTC ms), newest
//                                                    first (oldest with "ascending"), `limit` a page; "date" is the
//                                                    day in the server's zone (yyyy/MM/dd); "filters" [{"field",
//                                                    "keyword"}] keep a transaction when its field (ItemName, Total,
//                                                    TransNO; All: any) holds the keyword
//   SitePosTransactionAt {"posID", "time"}          {"posID", "time" (as asked), "found", "dateTime", "no",
//                                                     "cashier", "total", "payment", "change", "goods": [{"name",
//                                                     "number", "total"}]}: the machine's transaction rung up at
//                                                    that moment (UTC ms): the latest one in the second up to
//                                                    it ("found" false for none, for an unknown machine or one
//                                                    whose camera the user may not see); "dateTime" is its
//                                                    time in the server's zone (yyyy/MM/dd hh:mm:ss)
//   SiteScheduleTemplates {"type"}                   {"type", "templates": [{"nameRole", "contentRole"}]}: the
//                                                    site's schedule templates of that kind ("RecordingSchedule",
//                                                    ...; `scheduleTemplates.<type>` of the description)
//   SiteScheduleTemplateChange {"op": "add"|"update"|"delete"|"rollback"|"content", "type", "name",
//                     "oldName", "newName", "content"}
//                                                    {"op", "type", "success", "exists", "name", "oldName",
//                                                     "newName", "content", "error", "templates"}: a change of
//                                                    the kind's templates, kept for the run ("add", "delete"
//                                                    and "content" name the template by "name", "update" and
//                                                    "rollback" by "oldName" and "newName"; "content" sets
//                                                    the content of one, made when there is none). Names
//                                                    compare without case; "exists" when the change would
//                                                    give a name another template has. "templates" lists
//                                                    the kind's templates after the change
//   SiteVolumes      {}                              {"volumes": [{"rootPathRole", "sizeRole", "availableSizeRole",
//                                                     "isSystemRole", "isNASRole", "isRecoverRole"}]}: the
//                                                    server's volumes as it reports them (drive-letter
//                                                    roots, sizes in kilobytes as texts)
//   SiteNasServers   {}                              {"servers": [{"idRole", "nameRole" (host), "logonDomainRole",
//                                                     "userNameRole", "passwordRole" ("")}]}: the NAS servers the
//                                                    server keeps, in the order they were added, with their
//                                                    logons but not the passwords: a request on a kept
//                                                    server without a password uses the one kept
//   SiteNasAddServer {"host", "logonDomain", "user", "password"}
//                                                    {"result" (NASResultCode: 0, 1 the logon is not taken or
//                                                     no storage answers there, 2 kept already), "srvId",
//                                                     "servers"}: a storage of the site's network
//                                                    (`networkStorage` of the description) whose account
//                                                    takes the logon, kept for the run
//   SiteNasDir       {"path" ("\\host\folder..."), "logonDomain", "user", "password"}
//                                                    {"result" (0; 3), "path", "folders": [names]}: the folders
//                                                    in that folder of the storage (its root: "\\host")
//   SiteNasCapacity  {"path", "logonDomain", "user", "password"}
//                                                    {"result" (0; 4), "path", "total", "used"}: kilobytes of
//                                                    the storage the path lies on
//   SiteNasAddPath   {"path", "logonDomain", "user", "password"}
//                                                    {"success", "path", "error", "volumes"}: a folder of a
//                                                    storage becomes a network volume of the server (as
//                                                    SiteVolumes lists them, after the change)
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
//                                                    description: the station's own rows under its `stations`,
//                                                    else the server's); "supported" false for its `unsupported` ids
//   SiteIntervals    {"uid", "nodeID", "start", "end"} {"uid", "nodeID", "intervals": [{"start", "end", "recording"}]}:
//                                                    the camera's recorded intervals that reach into the
//                                                    window (UTC ms; 0 for an open end), oldest first, from
//                                                    the site's recorder storage; none for a camera the
//                                                    user may not see or a server without a storage
//   SiteRecordingGroups {}                          {"groups": [{"idRole", "pathListRole", "nodeIdListRole"}]}: the
//                                                    server's recording groups in their order, each with its
//                                                    recording paths and the cameras recording into it
//   SiteRecordingGroupChange {"op": "add", "name", "path", "pathType"} | {"op": "addPath", "groupID", "path",
//                     "pathType"} | {"op": "removePaths", "groupIDs": [...], "paths": [...]} (pairs in order)
//                                                    {"op", "success", "groupID", "error"}: a path is a folder of
//                                                    one of the server's volumes ("D:\Recordings"; runs of
//                                                    backslashes are one, but for a network path's leading
//                                                    two); a refused change changes nothing and says why
//   SiteInsertCamera {"name", "ip", "port", "channel", "groupID", "offlineAuthed", "byUrl"}
//                                                    {"returnCode", "camID", "camIP", "camPort", "channel"}: a found
//                                                    device's channel becomes a camera of the site ("C_<n>") in
//                                                    the group; returnCode "0" or one of InsertCode below. The
//                                                    server reaches the device with the credentials its
//                                                    authorisation accepted: none travel with the request.
//                                                    The topology lists it from then on, recording while its
//                                                    schedule is continuous
//   SiteSetSchedule  {"type", "content", "pairs": [{"GrpID", "Name"}]}
//                                                    {"type", "success", "error"}: every named camera of its group
//                                                    records by that schedule (all or none), which becomes the
//                                                    server's current one; type: continuous 0, event 1,
//                                                    customize 2 (content: the weekly schedule's JSON), not
//                                                    recording 5
//   SiteCurrentSchedule {}                           {"type", "content"}: the schedule last applied (before any,
//                                                    `currentSchedule` of the description; continuous without)
//   SiteNeighbourRecording {"uid", "locationID", "time", "type"} {"uid", "locationID", "nextTime", "prevTime"}:
//                                                    camera C_<n> of location Loc<n>: the start of its first
//                                                    recording after the time (type 0 or 2) and the end of
//                                                    its last one before it (type 1 or 2), UTC ms, 0 for none
//                                                    (and for a camera the user may not see)
//   SiteMotionSearch {"key", "locationID", "start", "end"} {"key", "results": [{"motionUtcTS", "startUtcTS",
//                                                    "endUtcTS", "triggerRegion", "srcResolution"}]}: camera
//                                                    C_<n> of location Loc<n>: its recordings within the
//                                                    window cut into activities of at most ten seconds (the
//                                                    first sixteen, oldest first), each triggered over the
//                                                    middle of a 1920 x 1080 picture; none for a camera the
//                                                    user may not see (the site detects no motion itself)
//   SiteSmartSearchII {"key", "serial", "locationID", "start", "end", "cells": [4096 of 0 or 1], "people",
//                     "minDurationMs", "mergeMs"}
//                                                    {"key", "serial" (as asked), "results": [{"motionUtcTS", "startUtcTS", "endUtcTS",
//                                                     "areaList": [4096 of 0 or 1]}], "error"}: a station's search of
//                                                    its own analytics of camera C_<n> of location Loc<n> within
//                                                    the window (SiteServerSmartSearch.cpp): what it saw move in the
//                                                    searched cells of a 64 x 64 grid, oldest first, at most 5000;
//                                                    "people": only the people it detected. None for a camera the
//                                                    user may not see; a window as SiteEvents takes it, a mask
//                                                    that is not 4096 noughts and ones or a duration that is no
//                                                    whole number from 0 is refused ("error" says why)
//   SiteSmartSearchIISupport {"relayPath"}          {"relayPath", "supported"}: whether the station of that relay
//                                                    path ("" the server itself) searches its own analytics: a
//                                                    listed station that is connected
//   SiteHumanDetectionArea {"relayPath", "cameraID"} {"nodeID", "json", "error"}: the person-detection area of
//                                                    the camera as JSON text ("" for a camera that detects no
//                                                    people); an unknown camera or one the user may not see is
//                                                    refused ("error" says why)
//   SiteRecordedDays {"reqKey", "nodeIDs", "year", "month"} {"reqKey", "year", "month", "days"}: the days
//                                                    of the month (ascending) on which any of the cameras
//                                                    the user may see has recordings in the storage
//   SiteEvents       {"uid", "locationID", "start", "end", "types": [codes]}
//                                                    {"uid", "locationID", "start", "end", "events": [{"start",
//                                                     "end", "type"}], "error"}: the events of camera C_<n> of
//                                                    location Loc<n> that reach into the window (UTC ms), of
//                                                    the type codes asked for (all when none), in the order
//                                                    they started, from the site recorder's storage; none for
//                                                    a camera the user may not see or a server without a
//                                                    storage. A window that is not two whole numbers from 0,
//                                                    the end not before the start and at most 31 days long,
//                                                    or a type that is no event type code (1 to 17) is
//                                                    refused: no events, and "error" says why ("" else)
//   SiteBookmarks    {"uid", "locationID", "start", "end"}
//                                                    {"uid", "locationID", "bookmarks": [{"id", "cameraID",
//                                                     "cameraName", "locationID", "start", "end", "name",
//                                                     "creator", "description"}], "error"}: the bookmarks of
//                                                    camera C_<n> of location Loc<n> that reach into the
//                                                    window (UTC ms), in the order they were added; none for
//                                                    a camera the user may not see; a window as SiteEvents
//                                                    takes it, else refused ("error" says why)
//   SiteRecentBookmarks {"locationID", "count"}    {"locationID", "bookmarks": [as SiteBookmarks], "error"}: the
//                                                    latest bookmarks of camera C_<n> of location Loc<n>, at
//                                                    most "count" (a whole number from 1 to 100, else refused:
//                                                    none, and "error" says why), the latest start first;
//                                                    none for a camera the user may not see
//   SiteBookmarkChange {"op": "add", "records": [{"CameraID", "LocationID"}], "start", "end", "name",
//                     "description"} | {"op": "delete", "ids": [...]}
//                                                    {"op", "ids", "failed", "error"}: adding puts one
//                                                    bookmark ("BM_<n>", "ids" in order) on each camera of
//                                                    the records the user may see whose location is its
//                                                    own; "failed" names the others (a camera's name, or the
//                                                    id asked by). The creator is the signed-in user. A span
//                                                    that is no window, longer than six hours, texts over
//                                                    1024 characters or no records refuse all ("failed":
//                                                    every camera asked). Deleting answers the ids that are
//                                                    no bookmark of a camera the user may see as "failed"
//   SiteAllBookmarks {}                              {"bookmarks": [as SiteBookmarks], "timeZone"}: every
//                                                    bookmark of the cameras the user may see, in the
//                                                    order they were added; the server's zone (IANA id)
//   SiteEventSearch  {"searchID", "devices": [node or station ids], "start", "end", "types": [type ids],
//                     "rules": [{"type": "Description", "tagList": pattern}]}
//                                                    {"searchID", "events": [{"stationName", "deviceName",
//                                                     "eventType", "time", "description", "deviceID",
//                                                     "timestamp", "type"}], "truncated", "error"}: the events
//                                                    of the cameras asked for (a station id: its own cameras)
//                                                    that the user may see, starting in the window (UTC ms,
//                                                    at most 366 days), of the search views' type ids ("MO"
//                                                    motion, "DI" the camera's input, ...), whose description
//                                                    matches every rule's pattern (case aside), the oldest
//                                                    first, at most 5000 ("truncated" when more), from the
//                                                    engine's event search over the site recorder's storage.
//                                                    "time" is the start in the server's zone (yyyy/MM/dd
//                                                    hh:mm:ss), "timestamp" in UTC ms, "type" the timeline's
//                                                    code. Devices that are no list (at most 1000), a window
//                                                    as SiteEvents refuses it or longer, no or unknown type
//                                                    ids, more than 3 rules, a rule of another type or a
//                                                    pattern that is no valid one (at most 1024 characters)
//                                                    are refused: no events, and "error" says why
//   SiteSecurityEventSearch {"searchID", "devices", "start", "end", "types": [0 brute-force attack,
//                     1 cyber attack, 2 quarantine event], "rules": [{"type", "tagList": [texts]}]}
//                                                    {"searchID", "events": [{"stationName", "deviceName",
//                                                     "eventType", "time", the record's fields "messageType",
//                                                     "seqNum", "ruleId", "peerIPAddress", "deviceIPAddress",
//                                                     "originatorIPAddress", "direction", "deviceRole",
//                                                     "domainPeerAndPortPath", "peerIPAndServerPort",
//                                                     "deviceID", "timestamp"}], "error"}: the security events
//                                                    the agents on the cameras asked for reported (devices
//                                                    and window as SiteEventSearch), of the types asked for,
//                                                    the oldest first; "eventType" is the type's number. A
//                                                    rule of type 0 or "All" looks in every field, one named
//                                                    after a field in that field; a rule matches when the
//                                                    field holds one of its tags (case aside), or has none.
//                                                    Devices, a window, types (not 0 to 2) or rules (more
//                                                    than 3, an unknown field, more than 3 tags or tags over
//                                                    1024 characters) that are none are refused: no events,
//                                                    and "error" says why
//   SiteDataCategories {}                            {"categories": [names]}: the site's data sources
//   SiteDataSources  {}                              {"sources": [{"name", "cameras": [node ids]}]}: the
//                                                    site's data sources with the cameras the user may see
//                                                    that their records name (a camera is bound to them)
//   SiteDataFields   {"category"}                    {"category", "fields": [names]}: a source's fields in
//                                                    column order (none for an unknown source)
//   SiteDataSearch   {"category", "start", "end", "filters": [{"camera": [node ids], "column", "value":
//                     [texts]}], "sort", "ascending", "limit", "page", "max", "amountOnly"}
//                                                    {"category", "records": [{"timestamp" (UTC ms), "camera"
//                                                     (node id), the source's other fields}], "amount",
//                                                     "timeZone" the server's}: the
//                                                    records in [start, end] of cameras the user may see; a
//                                                    "camera" filter keeps those of its cameras (none: nothing),
//                                                    another keeps those whose field holds one of its texts
//                                                    (case aside); sorted by the field "sort", the page `page`
//                                                    of `limit` rows (at most 10000: an export asks for all
//                                                    at once) among the first `max`; "amount" counts
//                                                    them all (at most `max`), and "amountOnly" sends no rows
//   SiteDataLive     {"since" (UTC ms; none: from now)}
//                                                    {"records": [[{"key", "value"}]], "now"}: the records of
//                                                    every source that came in after "since" up to "now" (the
//                                                    server's clock) of cameras the user may see, the oldest
//                                                    first, each its source's fields in column order
//                                                    ("timestamp" UTC ms); none without "since". "error" says
//                                                    why a "since" that is no time was refused
//   SitePtzPresets   {"nodeID"}                      {"nodeID", "presets": [{"token", "name"}]}: the camera's PTZ
//                                                    presets in the site's order; none for a camera the user
//                                                    may not see or one without PTZ
//   SitePtzPatrols   {"nodeID"}                      {"nodeID", "patrols": [{"index", "token", "name"}]}: its
//                                                    patrols, likewise
//   SitePtzSettings  {"nodeID"}                      {"nodeID", "defaultOn"}: whether a cell of the camera
//                                                    starts with PTZ on (false for a camera without PTZ)
//   SitePtzCommand   {"nodeID", "stream", "command", "args": [...]}
//                                                    {"nodeID", "command", "accepted", "error", "status",
//                                                     "patrol"}: one motion of the camera (the commands and
//                                                    their arguments: SiteServerPtz.cpp). Refused ("accepted"
//                                                    false, "error" why) for a camera the user may not see,
//                                                    without the PTZ right or without the capability the
//                                                    command needs, an unknown command, arguments that are
//                                                    not the command's, a preset or patrol the camera does
//                                                    not have. "status" names the change the camera reports
//                                                    ("panStarted", "panStopped", "trackStarted",
//                                                    "patrolStarted", "patrolStopped"; "" none), "patrol" the
//                                                    patrol it concerns
//   SiteAlarms       {}                              {"alarms": [{"alarmId", "name", "source", "sourceName",
//                                                     "eventType", "time", "status", "sounding", "cameras",
//                                                     "timecardId"}]}: the unhandled alarms (status "New")
//                                                    whose cameras the user may all see, in the site's order;
//                                                    none without the alarm-operation right. "time" is in the
//                                                    server's zone (yyyy/MM/dd hh:mm:ss), "status" one of "New",
//                                                    "In progress", "False alarm", "Close"
//   SiteAlarmUpdate  {"alarmIds": [...], "status", "comment"}
//                                                    {"results": [{"alarmId", "status"}], "error"}: sets the
//                                                    processing status (0 new, 1 in progress, 2 false alarm,
//                                                    3 close) of the alarms the user may see; "results" names
//                                                    those changed. Another status, no list, an empty one,
//                                                    more than 5000 ids, an id that names no alarm the user
//                                                    may see, a comment over 1024 characters or no
//                                                    alarm-operation right refuse all: none changed, and
//                                                    "error" says why
//   SiteAlarmSearch  {"triggerTypes": ["0" camera, "1" system or site, "2" external device], "statuses": ["0" .. "3"
//                     as SiteAlarmUpdate], "start", "end", "relayPaths": [station ids, "" the local server],
//                     "rules": [{"type": 0 name or 1 trigger source, "tagList": [texts]}]}
//                                                    {"alarms": [as SiteAlarms], "error"}: the alarms of any
//                                                    status raised in the window (UTC ms, at most 366 days),
//                                                    of the triggers and statuses asked for, whose cameras the
//                                                    user may all see, the latest first. The site's alarms are
//                                                    the local server's: none unless "relayPaths" holds "". A
//                                                    rule matches when its field (the alarm's name, or its
//                                                    trigger source's name) holds one of its tags (case
//                                                    aside); every rule must match, one without tags always
//                                                    does. Ids that are none of those or no list, a window
//                                                    SiteEventSearch refuses, more than 1000 stations, more
//                                                    than 20 rules, a rule of another type, more than 20 tags
//                                                    or tags over 1024 characters, or no alarm-operation
//                                                    right are refused: no alarms, and "error" says why
//   SiteAlarmHistory {"alarmId"}                     {"alarmId", "changeLogs": [{"modifier", "time", "status",
//                                                     "comment"}], "error"}: the alarm's changes, the oldest
//                                                    first: those before the server started, then each status
//                                                    set through SiteAlarmUpdate (the user, the time in the
//                                                    server's zone, the status text and comment). None, and
//                                                    "error", for an alarm the user may not see or no right
//   SiteLogSearch    {"searchID", "category" (bits: 1 operation, 2 event, 4 system), "type" (0 every
//                     type, else one type id), "start", "end" (UTC ms)}
//                                                    {"searchID", "logs": [{"Time" (UTC ms), "Category", "Type",
//                                                     "Severity", "Status", "User", "Description"}]}: the
//                                                    server's logs of those groups and that type in [start, end],
//                                                    oldest first (each sign-in of a user adds one, and each
//                                                    operation the clients record); "timeZone" the server's;
//                                                    "error" says why a search with no time was refused
//   SiteOperationLog {"name", "params": [{"param", "type"}]}
//                                                    {"name", "accepted", "error"}: one operation of the
//                                                    signed-in user joins the server's log (operation group,
//                                                    the time the server received it, the type the name
//                                                    belongs to, the description "<name>(<param>; ...)").
//                                                    Refused ("error" why) for a name the log does not know,
//                                                    parameters that are no list of at most 16 texts,
//                                                    numbers, flags or {"param", "type"} records, or a text
//                                                    over 1024 characters or holding a control character.
//                                                    The log keeps the latest 10000 records
//   SiteSetOutput    {"cameraId", "number", "rising", "relayPath"}
//                                                    {"success", "deviceId", "relayPath", "number", "output",
//                                                     "device", "kind", "index", "rising", "error"}: the digital
//                                                    output of the device (a camera's node id, relay path and
//                                                    id, or the node id of one of its inputs or outputs, which
//                                                    the program sends whole; a station's relay path with
//                                                    "__self__" as its id) whose
//                                                    index is number - 1 goes high ("rising" true) or low and
//                                                    stays so for the run. "output" its node id, "device" its
//                                                    device's, "kind" "camera", "station" or "externalDevice".
//                                                    Refused ("error" why) for no such output or a camera the
//                                                    user may not see
//   SiteInputsOutputs {}                             {"states": [{"id", "device", "kind", "output", "index",
//                                                     "rising"}]}: every digital input and output the user may
//                                                    see as it is now: outputs as last set, a camera's first
//                                                    input high while an alarm of its event schedule lasts
//                                                    (a camera without alarms, and every other input, as
//                                                    the description says)
//   SiteLiveAlarms   {"after"}                       {"alarms": [records as SiteAlarms gives them, and "serial",
//                                                     "atMs", "cameraName"], "last"}: the alarms raised since the one
//                                                    of serial "after" that the user may see (with the
//                                                    alarm-operation right), oldest first; "last" the latest
//                                                    serial ("after" below 0: none, only "last"). The alarm
//                                                    entries of the cameras' event schedules that name the
//                                                    rule they raise ("raises") raise them while the server
//                                                    runs: an alarm of the camera's input ("DI") named by the
//                                                    rule, its timecard "TC_<camera>_DI"
//   SiteAlarmSound   {"op": "stop", "alarmId"} | {"op": "mute", "timecards": [...], "seconds"}
//                                                    {"op", "success", "alarmIds", "error"}: the alarm's sound
//                                                    stops; or the alarms of those timecards stop sounding and
//                                                    those they raise within the seconds (1 to 86400) start
//                                                    silent. "alarmIds" the alarms silenced. Needs the
//                                                    alarm-operation right
//
// Views, tours and custom layouts, recording groups, inserted cameras, schedules, bookmarks, output levels and alarm
// statuses are kept by the server for as long as it runs. Changing recording groups and schedules needs the user's recording-options
// right, inserting cameras the device-settings right.
#include <QString>

namespace SiteProtocol {
inline const QString User = QStringLiteral("SiteUser");
inline const QString Topology = QStringLiteral("SiteTopology");
inline const QString ServerInfo = QStringLiteral("SiteServerInfo");
inline const QString DatabasePath = QStringLiteral("SiteDatabasePath");
inline const QString Camera = QStringLiteral("SiteCamera");
inline const QString RecordingRules = QStringLiteral("SiteRecordingRules");
inline const QString Views = QStringLiteral("SiteViews");
inline const QString ViewChange = QStringLiteral("SiteViewChange");
inline const QString Tours = QStringLiteral("SiteTours");
inline const QString TourChange = QStringLiteral("SiteTourChange");
inline const QString Layouts = QStringLiteral("SiteLayouts");
inline const QString LayoutChange = QStringLiteral("SiteLayoutChange");
inline const QString Maps = QStringLiteral("SiteMaps");
inline const QString MapKey = QStringLiteral("SiteMapKey");
inline const QString Areas = QStringLiteral("SiteAreas");
inline const QString GpsReceivers = QStringLiteral("SiteGpsReceivers");
inline const QString GpsLastPosition = QStringLiteral("SiteGpsLastPosition");
inline const QString GpsRecord = QStringLiteral("SiteGpsRecord");
inline const QString GpsPositions = QStringLiteral("SiteGpsPositions");
inline const QString GpsLive = QStringLiteral("SiteGpsLive");
inline const QString PosIDs = QStringLiteral("SitePosIDs");
inline const QString PosMachines = QStringLiteral("SitePosMachines");
inline const QString PosSearch = QStringLiteral("SitePosSearch");
inline const QString PosTransactionAt = QStringLiteral("SitePosTransactionAt");
inline const QString ScheduleTemplates = QStringLiteral("SiteScheduleTemplates");
inline const QString ScheduleTemplateChange = QStringLiteral("SiteScheduleTemplateChange");
inline const QString Volumes = QStringLiteral("SiteVolumes");
inline const QString NasServers = QStringLiteral("SiteNasServers");
inline const QString NasAddServer = QStringLiteral("SiteNasAddServer");
inline const QString NasDir = QStringLiteral("SiteNasDir");
inline const QString NasCapacity = QStringLiteral("SiteNasCapacity");
inline const QString NasAddPath = QStringLiteral("SiteNasAddPath");
inline const QString FoundDevices = QStringLiteral("SiteFoundDevices");
inline const QString AuthorizeDevice = QStringLiteral("SiteAuthorizeDevice");
inline const QString AddDevice = QStringLiteral("SiteAddDevice");
inline const QString SystemMonitor = QStringLiteral("SiteSystemMonitor");
inline const QString Intervals = QStringLiteral("SiteIntervals");
inline const QString RecordingGroups = QStringLiteral("SiteRecordingGroups");
inline const QString RecordingGroupChange = QStringLiteral("SiteRecordingGroupChange");
inline const QString InsertCamera = QStringLiteral("SiteInsertCamera");
inline const QString SetSchedule = QStringLiteral("SiteSetSchedule");
inline const QString CurrentSchedule = QStringLiteral("SiteCurrentSchedule");
inline const QString PtzPresets = QStringLiteral("SitePtzPresets");
inline const QString PtzPatrols = QStringLiteral("SitePtzPatrols");
inline const QString PtzSettings = QStringLiteral("SitePtzSettings");
inline const QString PtzCommand = QStringLiteral("SitePtzCommand");

// The return codes of a refused insert (hexadecimal texts, as the outside plug-in reports them).
namespace InsertCode {
// the request was refused (not allowed, or a name, address, channel or group it cannot have) or not answered
inline const QString Refused = QStringLiteral("80460001");
// the device's credentials have not been accepted
inline const QString NotAuthorised = QStringLiteral("80460002");
// that channel of the device is a camera of the site already
inline const QString AlreadyAdded = QStringLiteral("80460003");
// no device answers at that address and port
inline const QString Unreachable = QStringLiteral("8046000B");
} // namespace InsertCode
inline const QString NeighbourRecording = QStringLiteral("SiteNeighbourRecording");
inline const QString RecordedDays = QStringLiteral("SiteRecordedDays");
inline const QString Events = QStringLiteral("SiteEvents");
inline const QString Bookmarks = QStringLiteral("SiteBookmarks");
inline const QString BookmarkChange = QStringLiteral("SiteBookmarkChange");
inline const QString RecentBookmarks = QStringLiteral("SiteRecentBookmarks");
inline const QString AllBookmarks = QStringLiteral("SiteAllBookmarks");
inline const QString EventSearch = QStringLiteral("SiteEventSearch");
inline const QString SecurityEventSearch = QStringLiteral("SiteSecurityEventSearch");
inline const QString Alarms = QStringLiteral("SiteAlarms");
inline const QString AlarmUpdate = QStringLiteral("SiteAlarmUpdate");
inline const QString AlarmSearch = QStringLiteral("SiteAlarmSearch");
inline const QString AlarmHistory = QStringLiteral("SiteAlarmHistory");
inline const QString LogSearch = QStringLiteral("SiteLogSearch");
inline const QString OperationLog = QStringLiteral("SiteOperationLog");
inline const QString MotionSearch = QStringLiteral("SiteMotionSearch");
inline const QString SmartSearchII = QStringLiteral("SiteSmartSearchII");
inline const QString SmartSearchIISupport = QStringLiteral("SiteSmartSearchIISupport");
inline const QString HumanDetectionArea = QStringLiteral("SiteHumanDetectionArea");
inline const QString DataCategories = QStringLiteral("SiteDataCategories");
inline const QString DataSources = QStringLiteral("SiteDataSources");
inline const QString DataFields = QStringLiteral("SiteDataFields");
inline const QString DataSearch = QStringLiteral("SiteDataSearch");
inline const QString DataLive = QStringLiteral("SiteDataLive");
inline const QString SetOutput = QStringLiteral("SiteSetOutput");
inline const QString InputsOutputs = QStringLiteral("SiteInputsOutputs");
inline const QString LiveAlarms = QStringLiteral("SiteLiveAlarms");
inline const QString AlarmSound = QStringLiteral("SiteAlarmSound");
} // namespace SiteProtocol
