pragma Singleton
import QtQuick 2.15
import ".."

// The roles of a security event's result row, the fields of the agent's record: the tab-wide
// numbers, so the two cannot part.
QtObject {
    readonly property int stationName: ModelRoles.stationName
    readonly property int deviceName: ModelRoles.deviceName
    readonly property int eventType: ModelRoles.eventType
    readonly property int time: ModelRoles.time
    readonly property int messageType: ModelRoles.messageType
    readonly property int seqNum: ModelRoles.seqNum
    readonly property int ruleId: ModelRoles.ruleId
    readonly property int peerIPAddress: ModelRoles.peerIPAddress
    readonly property int deviceIPAddress: ModelRoles.deviceIPAddress
    readonly property int originatorIPAddress: ModelRoles.originatorIPAddress
    readonly property int direction: ModelRoles.direction
    readonly property int deviceRole: ModelRoles.deviceRole
    readonly property int domainPeerAndPortPath: ModelRoles.domainPeerAndPortPath
    readonly property int peerIPAndServerPort: ModelRoles.peerIPAndServerPort
}
