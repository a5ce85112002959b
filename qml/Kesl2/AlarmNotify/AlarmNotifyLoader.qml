import QtQuick 2.15
import "../Common/ViewCellSnapshotRetriever"

// The alarm card's place in the main panel: as wide as the panel, under the toolbar. The card is
// made on the first notice and unloaded when the user closes it; a new notice replaces the shown
// one and slides the card in again.
Item {
    id: root
    objectName: "alarmNotifyLoader"

    // the main panel's width: the card slides in from its right edge
    property real backgroundPanelWidth: parent ? parent.width : 0
    readonly property var panel: panelLoader.item
    readonly property alias logic: logic
    readonly property alias snapshotRetriever: retriever

    // the main panel passes it to the toolbar's handleAlarmNotifyPlayback
    signal alarmNotifyPlayback(string nodeID, var timestamp)

    width: backgroundPanelWidth
    height: panelLoader.item && panelLoader.item.visible ? panelLoader.item.height : 0

    // A notice that is not an alarm.
    function open(snapshotImageSrc, title, description) {
        logic.openNotice(snapshotImageSrc, title, description)
    }

    function openPanel(alarmName, snapshotImageSrc, description, displayTime, alarmId) {
        panelLoader.active = true
        if (panelLoader.item)
            panelLoader.item.open(alarmName, snapshotImageSrc, description, displayTime, alarmId)
    }

    // a notice that came after the fade keeps the card
    function _unloadClosed() {
        if (panelLoader.item && panelLoader.item.opacity === 0)
            panelLoader.active = false
    }

    AlarmNotifyLoaderLogic {
        id: logic
        loader: root
        snapshotRetriever: retriever
        active: root.enabled
    }

    // The camera's live picture comes from a hidden tile, handed back as a picture (no file is kept);
    // a new alarm's request replaces one still waiting.
    ViewCellSnapshotRetriever {
        id: retriever
        objectName: "alarmLiveSnapshotRetriever"
        storeSnapshot: false
    }

    Loader {
        id: panelLoader
        objectName: "alarmNotifyPanelLoader"
        active: false
        sourceComponent: AlarmNotifyPanel {
            slideAreaWidth: root.width
            enablePlayback: logic.enablePlayback
            isSideBySide: logic.isSideBySide
            onAlarmNotifyPlayback: logic.playback()
            onClose: Qt.callLater(root._unloadClosed)
        }
    }
}
