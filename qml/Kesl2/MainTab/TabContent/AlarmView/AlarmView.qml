import QtQuick 2.15
import "../.."
import ".."
import "../LivePlaybackView"

// The alarm tab: the live and playback tab showing the cameras of a popped-up alarm, in the layout
// its user chose last (kept per user by AlarmViewModel). Its side panel starts closed.
LivePlaybackView {
    id: root
    objectName: "alarmView" + uid
    tabType: MainTabType.alarm
    ctrlPanelDefaultOpen: false

    property int cellNumber: 4
    property var cellRect: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]]
    property var layoutId: undefined
    // the cameras of the alarm shown now
    property var playingCameras: []
    readonly property bool controlPanelOpened: controlPanelVisible && scaleBar.opened
    readonly property alias alarmViewModel: model

    // A new alarm's cameras take the cells from the first one on.
    function playCamera(nodeIds) {
        playingCameras = Array.isArray(nodeIds) ? nodeIds.slice() : []
        videoPanel.reset()
        if (playingCameras.length > 0)
            videoPanel.playLive_Fill(playingCameras)
    }
    function switchLayout(cellNum, rects) {
        cellNumber = cellNum
        cellRect = Array.isArray(rects) ? rects : []
        videoPanel.switchLayout({ cellnumber: cellNumber, cellRect: cellRect })
    }

    AlarmViewModel {
        id: model
        onDefaultLayoutChanged: {
            root.layoutId = layoutId
            root.toolbar.layoutControl.setLayout(layoutId, cellNumber, cellRect)
            root.switchLayout(cellNumber, cellRect)
        }
    }
    onLayoutChanged: {
        layoutId = layoutSetting.layoutId
        cellNumber = layoutSetting.cellnumber
        cellRect = layoutSetting.cellRect
        model.setAlarmLayoutSetting(layoutSetting)
    }
}
