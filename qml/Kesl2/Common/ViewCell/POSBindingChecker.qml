import QtQuick 2.15

// Whether a camera is bound to a point-of-sale machine: asked anew at every node change, true once
// the point-of-sale plug-in names at least one machine for this node.
QtObject {
    id: checker

    property string nodeID: ""
    readonly property bool binding: _state.binding
    property var posManagerPlugin: typeof POSManagerPlugin !== "undefined" ? POSManagerPlugin : null

    readonly property QtObject _state: QtObject {
        property bool binding: false
        property bool asked: false
    }

    function _ask() {
        _state.asked = true
        _state.binding = false
        if (nodeID !== "" && posManagerPlugin)
            posManagerPlugin.retrievePosIDList(nodeID)
    }

    onNodeIDChanged: _ask()
    // A node given at creation is asked about too.
    Component.onCompleted: if (!_state.asked) _ask()

    property Connections _answers: Connections {
        target: checker.posManagerPlugin
        ignoreUnknownSignals: true
        function onRetrievePosIDListResponded(retNodeID, posIDList) {
            if (checker.nodeID === "" || retNodeID !== checker.nodeID)
                return
            checker._state.binding = !!posIDList && posIDList.length > 0
        }
    }
}
