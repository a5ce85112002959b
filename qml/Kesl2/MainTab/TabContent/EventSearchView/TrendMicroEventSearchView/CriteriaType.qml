pragma Singleton
import QtQuick 2.15

// The fields of a security record a criterion can look in ("All": any of them), and the type box's
// entries in the order it lists them.
QtObject {
    readonly property string all: "All"
    readonly property string messageType: "MessageType"
    readonly property string seqNum: "SeqNum"
    readonly property string ruleID: "RuleId"
    readonly property string peerIDAddress: "PeerIPAddress"
    readonly property string deviceIPAddress: "DeviceIPAddress"
    readonly property string originatorIPAddress: "OriginatorIPAddress"
    readonly property string direction: "Direction"
    readonly property string deviceRole: "DeviceRole"
    readonly property string domainPeerAndPortPath: "DomainPeerAndPortPath"
    readonly property string peerIPAndServerPort: "PeerIPAndServerPort"
    readonly property var list: [
        { id: all, name: qsTr("All") },
        { id: seqNum, name: qsTr("SeqNum") },
        { id: messageType, name: qsTr("Message Type") },
        { id: ruleID, name: qsTr("Rule ID") },
        { id: peerIDAddress, name: qsTr("Peer IP Address") },
        { id: direction, name: qsTr("Direction") },
        { id: deviceIPAddress, name: qsTr("Device IP Address") },
        { id: originatorIPAddress, name: qsTr("Originator IP Address") },
        { id: deviceRole, name: qsTr("Device Role") },
        { id: domainPeerAndPortPath, name: qsTr("Domain Peer: Port Path") },
        { id: peerIPAndServerPort, name: qsTr("Peer IP: Server Port") }
    ]
}
