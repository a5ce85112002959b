#pragma once
// The site's topology as the management server sends it (the SiteTopology reply of SiteProtocol.h)
// and the plug-in models made from it. The reply names every station and every camera once; the
// nine shared models (standard and failover tree, cameras, locations, logical tree, external
// devices, camera and station inputs/outputs, areas) all list the same cameras, so they are made
// on the receiving side instead of being sent five times over:
//
//   {"stations": [{"id": "" (the server itself, first), "name", "connected", "address", "httpPort",
//                  "httpsPort", "wifiAddress"?, "takenOverBy"?, "generation"?}, {"id": "S_2", ...},
//                 {"id": "S_2/S_3", ...}],
//                 (a station's parent, the path before its last "/", is listed before it; "generation"
//                 is the server software a station runs: 2 this one, 1 the one before it, which the
//                 trees' station records carry as isKesl2Role and isProfessionalRole)
//                 ("takenOverBy" names the redundant server standing in for the station: the trees
//                 mark that server as redundant, and its failover record names the station)
//    "cameras":  [{"nodeID": "S_2/C_1", "station": "S_2", "name", "type", "model"?, "connected", "recording",
//                  "ip", "brand", "inputs", "outputs", "ptz"?: {"panTilt", "zoomModule", "zoom", "focus", "iris",
//                  "tracking", "washer"}, "smartSearchII"?: {"vcaVersion", "humanDetection"}}],
//                 (a camera's model name reaches the camera model as camModelRole: the views tell a
//                 stereo camera by it; a PTZ camera's capabilities, the camera model's supp*Role flags)
//                 (a camera its station searches by its own analytics: vcaVersionRole, suppSmartMotionRole,
//                 authWebsocketRole and, when it detects people, supportHumanDetectionRole)
//    "topologyExtras", "logicalTreeExtras", "externalDevices", "cameraInputsOutputs",
//    "stationInputsOutputs", "areas": [model records as the plug-in hands them out]}
//
// models() answers the descriptions of ModelFixtureBuilder, keyed by model:
//   {"standardTopology": {"kind": "topology", "items": [...]}, "failoverTopology": ..., "camera": ...,
//    "location": ..., "logicalTree": ..., "externalDevice": ..., "cameraDiDo": ..., "stationDiDo": ..., "area": ...}
// A camera of a station the reply does not list, or a station under an unlisted one, is left out
// (and counted in `dropped`). rows() answers the same models as rows (ModelRows.h), which the
// topology plug-in turns into model items without making a map per row; models() is their map
// form. Cost: linear in the number of stations and cameras; a camera's facts are read once, and
// the record it has in both device trees is made once. `only`, when given, names the models to make
// (the others are left out of the answer): a model few views show need not be paid for with the
// ones every session shows.
#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include "ModelRows.h"

namespace SiteTopology {
using Models = QMap<QString, ModelLevel>;
Models rows(const QVariantMap &topology, int *dropped = nullptr, const QStringList &only = QStringList());
QVariantMap models(const QVariantMap &topology, int *dropped = nullptr);
} // namespace SiteTopology
