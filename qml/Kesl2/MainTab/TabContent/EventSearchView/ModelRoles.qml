pragma Singleton
import QtQuick 2.15

// The role numbers of the event-search plug-in's result models (no role has the number 273).
QtObject {
    readonly property int stationName: 257
    readonly property int deviceName: 258
    readonly property int eventType: 259
    readonly property int time: 260
    readonly property int messageType: 261
    readonly property int seqNum: 262
    readonly property int ruleId: 263
    readonly property int peerIPAddress: 264
    readonly property int deviceIPAddress: 265
    readonly property int originatorIPAddress: 266
    readonly property int direction: 267
    readonly property int deviceRole: 268
    readonly property int domainPeerAndPortPath: 269
    readonly property int peerIPAndServerPort: 270
    readonly property int description: 271
    readonly property int deviceID: 272
    readonly property int timestamp: 274
}
