import QtQuick 2.15
import KExtension.Preferences 1.0
import "../.."
import ".."

// The alarm tab: the cameras of a popped-up alarm, in the layout its user chose last. Until the
// live/playback view lands it draws its cells itself; the operations the toolbar and the video
// wall call are the live/playback view's.
MainTabContent {
    id: root
    objectName: "alarmView" + uid
    tabType: MainTabType.alarm

    readonly property color hintColor: (Preferences.settings && Preferences.settings.style
                                        && Preferences.settings.style.common.importantHintColor) || "#f8c066"
    property bool controlPanelOpened: false
    property int cellNumber: 4
    property var cellRect: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]]
    property var layoutId: undefined
    property var playingCameras: []
    readonly property alias viewModel: model

    signal layoutChanged(var layout)
    signal layoutMerged(var layout)
    signal layoutSchemeChanged(var layout)

    function playCamera(nodeIds) { playingCameras = Array.isArray(nodeIds) ? nodeIds.slice() : [] }
    function switchLayout(cellNum, rects) {
        cellNumber = cellNum
        cellRect = Array.isArray(rects) ? rects : []
    }
    // An alarm tab has no saved views or tours: the video wall calls these on every view it shows.
    function switchViewTo(id) {}
    function startTouringById(id) {}

    AlarmViewModel {
        id: model
        onDefaultLayoutChanged: {
            root.layoutId = layoutId
            root.switchLayout(cellNumber, cellRect)
        }
    }
    onLayoutChanged: model.setAlarmLayoutSetting(layout)

    Rectangle { anchors.fill: parent; color: "#141517" }
    Repeater {
        model: root.cellRect
        Rectangle {
            objectName: "alarmViewCell" + index
            property var r: modelData
            x: r[0] * root.width; y: r[1] * root.height
            width: r[2] * root.width; height: r[3] * root.height
            color: "transparent"
            border.color: root.hintColor
            border.width: 1
            Text {
                anchors.centerIn: parent
                color: "#8a8f94"
                text: index < root.playingCameras.length ? String(root.playingCameras[index]) : ""
            }
        }
    }
}
