import QtQuick 2.15
import "../../../../Common/Button"

// Starts the export of the chosen range. It waits hidden behind the export button ("cancel"), slides
// out to its left while export mode is on ("show"), and slides off to the right once clicked
// ("startExport"); from there it goes back behind the export button at once.
//   startButton.exportButtonX = 35; startButton.open(); ... startButton.close()
IconTextButton {
    id: root

    // where the export button stands, in the parent of this button
    property real exportButtonX: 0
    property real exportButtonWidth: 30
    readonly property real cancelX: exportButtonX
    readonly property real showX: exportButtonX - width - 5
    readonly property real startExportX: exportButtonX + exportButtonWidth + 5

    function open() {
        if (state === "startExport")
            state = "cancel"
        state = "show"
    }
    function close() {
        if (state === "show")
            state = "cancel"
    }
    function start() { state = "startExport" }

    width: 30
    height: 30
    extraWidth: 0
    extraHeight: 0
    buttonColor: "transparent"
    activeFocusOnPress: false
    iconSourceSize: Qt.size(24, 24)
    iconSource: !enabled ? "../../../../img/export/btn_start_export_disabled.svg"
                         : hovered ? "../../../../img/export/btn_start_export_hover.svg"
                                   : "../../../../img/export/btn_start_export.svg"
    tooltip.text: qsTr("Start to export")
    visible: opacity > 0
    state: "cancel"
    states: [
        State { name: "cancel"; PropertyChanges { target: root; x: root.cancelX; opacity: 0 } },
        State { name: "show"; PropertyChanges { target: root; x: root.showX; opacity: 1 } },
        State { name: "startExport"; PropertyChanges { target: root; x: root.startExportX; opacity: 0 } }
    ]
    transitions: [
        // back behind the export button after a start: no slide across it
        Transition { from: "startExport"; to: "cancel" },
        Transition {
            from: "*"
            to: "*"
            NumberAnimation {
                property: "x"
                duration: 250
                easing.type: Easing.Bezier
                easing.bezierCurve: _GProperty_.common.bezierCurve
            }
            NumberAnimation { property: "opacity"; duration: 500 }
        }
    ]
}
