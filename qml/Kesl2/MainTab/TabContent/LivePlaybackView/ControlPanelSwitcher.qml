import QtQuick 2.15
import "../../../KorvQuick/KvButton/KvIconTextButton"

// The live/search switch of the tab's toolbar: two 96 px buttons with a 2 px bar under the chosen
// one. In "liveViewCtrlOnlyMode" the search button is gone.
Item {
    id: root
    objectName: "controlPanelSwitcher"

    property color highlightColor: "#f1c40f"

    signal goToLiveView()
    signal goToPlayback()

    function setLive() { state = "liveViewCtrlMode" }
    function setPlayback() { state = "playbackCtrlMode" }
    function setLiveOnly() { state = "liveViewCtrlOnlyMode" }

    width: btnSearch.visible ? 192 : 96
    height: 40
    opacity: enabled ? 1 : 0.3
    state: "liveViewCtrlMode"
    states: [
        State { name: "liveViewCtrlMode" },
        State { name: "playbackCtrlMode" },
        State { name: "liveViewCtrlOnlyMode" }
    ]

    KvIconTextButton {
        id: btnLive
        objectName: "btnGoToLiveView"
        width: 96
        height: root.height
        buttonColor: "transparent"
        text: qsTr("Live")
        textColor: root.state === "playbackCtrlMode" ? "#8a8f94" : "#ffffff"
        tooltip.text: qsTr("Live")
        onClicked: root.goToLiveView()
    }
    KvIconTextButton {
        id: btnSearch
        objectName: "btnGoToPlayback"
        x: 96
        width: 96
        height: root.height
        visible: root.state !== "liveViewCtrlOnlyMode"
        buttonColor: "transparent"
        text: qsTr("Search")
        textColor: root.state === "playbackCtrlMode" ? "#ffffff" : "#8a8f94"
        tooltip.text: qsTr("Search")
        onClicked: root.goToPlayback()
    }
    Rectangle {
        objectName: "switcherHighlightBar"
        width: 96
        height: 2
        y: root.height - height
        x: root.state === "playbackCtrlMode" ? 96 : 0
        color: root.highlightColor
    }
}
