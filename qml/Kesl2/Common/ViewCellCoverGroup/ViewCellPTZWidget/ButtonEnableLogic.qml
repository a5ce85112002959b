import QtQuick 2.15

// Whether a cell's PTZ starts switched on: the camera's PTZ settings say so (`defaultOnOff`). They
// are asked whenever the camera or the cell changes, and only the answer carrying this cell's id
// (the request id) counts.
QtObject {
    id: root

    property string nodeID: ""
    property string viewCellID: ""
    property var button: null
    property var cameraControlPlugin: typeof CameraControlPlugin !== "undefined" ? CameraControlPlugin : null

    function ask() {
        if (cameraControlPlugin && nodeID !== "" && viewCellID !== "")
            cameraControlPlugin.getPTZSettings(nodeID, viewCellID)
    }

    property bool _completed: false
    onNodeIDChanged: if (_completed) ask()
    onViewCellIDChanged: if (_completed) ask()
    Component.onCompleted: {
        _completed = true
        ask()
    }

    property Connections _answer: Connections {
        target: root.cameraControlPlugin
        ignoreUnknownSignals: true
        function onGetPTZSettingsResp(requestID, defaultOnOff) {
            if (String(requestID) === root.viewCellID && root.button)
                root.button.checked = !!defaultOnOff
        }
    }
}
