import QtQuick 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "."

// A button of the toolbar: a 40 x 40 icon over a 30 x 30 background while checked. A click reports
// the background's top-right corner in the toolbar's coordinates, where the toolbar opens a menu.
Item {
    id: root

    property var toolbarHost: null
    property url iconSource
    property string btnObjName: ""
    property string tipText: ""
    // Where the tip is made: the window's content by default. A host as small as the bar would
    // keep the tip inside itself, which lifts it above the button and out of the window.
    property Item tipHost: null
    property alias checked: button.checked
    property alias checkable: button.checkable

    signal clicked(var pos)

    width: 40
    height: 40

    Rectangle {
        id: background
        objectName: "toolbarButtonBackground"
        anchors.centerIn: parent
        width: 30
        height: 30
        visible: button.checked
        color: (Preferences.settings.style && Preferences.settings.style.common
                && Preferences.settings.style.common.toolbarBackgroundColor) || "#1e2124"
    }

    ToggleButton {
        id: button
        objectName: root.btnObjName
        anchors.fill: parent
        extraWidth: 0
        extraHeight: 0
        iconSource: root.iconSource
        iconSourceSize: Qt.size(40, 40)
        buttonColor: "transparent"
        activeFocusOnTab: true
        activeFocusOnPress: false
        tooltip.text: root.tipText
        tooltip.host: root.tipHost ? root.tipHost : root.Window.contentItem
        tooltip.z: root.tipHost ? root.tipHost.z + 100 : 1000
        foreground: Rectangle {
            objectName: "toolbarButtonForeground"
            width: 30
            height: 30
            visible: button.pressed || button.hovered
            color: button.pressed ? button.pressedColor : button.hoveredColor
        }
        onClicked: {
            var host = root.toolbarHost ? root.toolbarHost : root
            root.clicked(background.mapToItem(host, background.width, 0))
        }
    }
}
