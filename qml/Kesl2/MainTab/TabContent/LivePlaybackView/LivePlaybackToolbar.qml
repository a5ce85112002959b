import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../KorvQuick/KvButton/KvIconTextButton"
import "."

// The tab's toolbar, 40 px high: the live/search switch (when the style offers it), the layout
// button and the tour button.
Rectangle {
    id: root
    objectName: "livePlaybackToolbar"

    property bool tourButtonVisible: true
    property bool tourButtonSelected: false
    property Item popupParent: null
    property bool switchEnabled: true
    readonly property alias switcher: switcher
    readonly property alias layoutControl: layoutControl
    readonly property bool switchEnabledByStyle: {
        var s = Preferences.settings && Preferences.settings.style
        var lp = s && s.livePlayback
        return !!lp && lp.playTypeSwitchEnabled === true
    }

    signal goToLiveView()
    signal goToPlayback()
    signal layoutChanged(int cellNum, var cellRect, var layoutId)
    signal tourButtonClicked()

    height: 40
    color: "#1d2023"

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 10
        height: parent.height
        spacing: 10
        ControlPanelSwitcher {
            id: switcher
            visible: root.switchEnabledByStyle
            enabled: root.switchEnabled
            onGoToLiveView: root.goToLiveView()
            onGoToPlayback: root.goToPlayback()
        }
        LayoutControl {
            id: layoutControl
            popupParent: root.popupParent
            onLayoutChanged: root.layoutChanged(cellNum, cellRect, layoutId)
        }
        KvIconTextButton {
            id: tourButton
            objectName: "btnTour"
            width: 40
            height: 40
            visible: root.tourButtonVisible
            buttonColor: root.tourButtonSelected ? "#335266" : "transparent"
            text: "\u21bb"
            tooltip.text: qsTr("Add a camera tour")
            onClicked: root.tourButtonClicked()
        }
    }
}
