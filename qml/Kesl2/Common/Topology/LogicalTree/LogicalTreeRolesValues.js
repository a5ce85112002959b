.pragma library
// The role numbers of LogicalTreeRoles and the camera type of LogicalTreeTypes, for script
// libraries (which cannot reach QML singletons).
var idRole = 257
var typeRole = 258
var nameRole = 259
var cameraNodeIDRole = 260
var typeCamera = 1
