.pragma library

// The values of the role and type singletons that the device query scripts use. A script cannot
// import a folder of singletons, so the scripts read them here; the query tests compare every
// entry with its singleton (Common/Topology, Common/Topology/LogicalTree, Common/DeviceBrand*,
// Playback, Playback/TimelinePanel, KorvQuick/KvViewCell).

var TopologyTreeRoles = { idRole: 257, dataRole: 258 }
var TopologyNodeType = { camera: 0, station: 1, removedCamera: 2, folder: 3, group: 4, others: 5, localDBCamera: 6 }
var CameraModelRoles = { idRole: 257, nameRole: 258, valueRole: 259, typeRole: 260, parentNodeIdRole: 261,
                         baseIndexRole: 262, diNumRole: 263 }
var ExtDevModelRoles = { idRole: 257, nameRole: 258, valueRole: 259, typeRole: 260, parentNodeIdRole: 261,
                         baseIndexRole: 262, diNumRole: 269 }
var LogicalTreeRoles = { idRole: 257, cameraNodeIDRole: 260, dataRole: 261 }
var LogicalTreeTypes = { folder: 0, camera: 1, digitalInput: 2, digitalOutput: 3 }
var CameraTypeEnum = { box: 1, bullet: 2, miniBox: 3, ptz_speedDome: 4, cube: 5, mobileDome: 6, fisheye: 7,
                       fixedDome: 8, videoServer: 9, externalDevice: 10, multiAngle: 11 }
var DeviceBrand = { korvane: 0, onvif: 1, rtsp: 2 }
var DeviceBrandName = { korvane: "KORVANE", onvif: "ONVIF", rtsp: "RTSP", honeyWell: "HONEYWELL" }
var MediaQuerySource = { localServer: 0, edge: 1, localDB: 2 }
var TimelineStatus = { stop: 0, pause: 1, playing: 2, rewinding: 3, live: 4 }
var KvViewCellPlaySpeed = { playSpeed_1_64x: -6, playSpeed_1_32x: -5, playSpeed_1_16x: -4, playSpeed_1_8x: -3,
                            playSpeed_1_4x: -2, playSpeed_1_2x: -1, playSpeed_1x: 0, playSpeed_2x: 1,
                            playSpeed_4x: 2, playSpeed_8x: 3, playSpeed_16x: 4, playSpeed_32x: 5,
                            playSpeed_64x: 6 }
