import QtQuick 2.15
import "../../../LayoutSetupPanel"
import "../../../KorvQuick/KvButton/KvIconTextButton"

// The layout button: a small picture of the current layout that opens the layout chooser below
// it; the chooser closes when it loses the focus. A different choice emits layoutChanged.
Item {
    id: root
    objectName: "layoutControl"

    property string layoutId: ""
    property int cellNum: 4
    property var cellRect: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]]
    // where the chooser opens (the tab), null: under the button
    property Item popupParent: null
    readonly property bool opened: chooser.active

    signal layoutChanged(int cellNum, var cellRect, var layoutId)

    // Shows a layout as current without telling anyone.
    function setLayout(id, num, rect) {
        layoutId = id === undefined || id === null ? "" : String(id)
        cellNum = Number(num) || 0
        cellRect = Array.isArray(rect) ? rect : []
    }
    function open() {
        chooser.active = true
        chooser.item.setCurrentLayoutContext(layoutId, cellNum, cellRect)
        chooser.item.forceActiveFocus()
    }
    function close() { chooser.active = false }

    width: 40
    height: 40

    KvIconTextButton {
        id: button
        objectName: "btnLayout"
        anchors.fill: parent
        buttonColor: "transparent"
        tooltip.text: root.opened ? "" : qsTr("Select a layout")
        onClicked: root.opened ? root.close() : root.open()
    }
    // the picture of the current layout, 28 x 24
    Item {
        objectName: "layoutSnapshot"
        anchors.centerIn: parent
        width: 28
        height: 24
        Rectangle { anchors.fill: parent; color: "#335266" }
        Repeater {
            model: root.cellRect
            Rectangle {
                readonly property var r: modelData
                x: r[0] * 28; y: r[1] * 24
                width: r[2] * 28; height: r[3] * 24
                color: "transparent"
                border.color: "#ffffff"
                border.width: 1
            }
        }
    }
    // A custom layout saved from the shown view becomes the current one.
    Connections {
        target: typeof LayoutManagerPlugin !== "undefined" ? LayoutManagerPlugin : null
        ignoreUnknownSignals: true
        function onCustomLayoutAdded(success, layoutID) {
            if (success && root.visible)
                root.layoutId = String(layoutID)
        }
    }
    Loader {
        id: chooser
        objectName: "layoutChooserLoader"
        active: false
        parent: root.popupParent ? root.popupParent : root
        x: root.popupParent ? root.mapToItem(root.popupParent, 0, 0).x : 0
        y: root.popupParent ? root.mapToItem(root.popupParent, 0, root.height).y : root.height
        z: 100
        sourceComponent: LayoutSetupPanel {
            objectName: "layoutChooser"
            onLayoutChanged: {
                var changed = selectedLayoutId !== root.layoutId || selectedLayoutCellNum !== root.cellNum
                        || JSON.stringify(selectedLayoutCellRect) !== JSON.stringify(root.cellRect)
                var id = selectedLayoutId, num = selectedLayoutCellNum, rect = selectedLayoutCellRect
                root.close()
                if (changed) {
                    root.setLayout(id, num, rect)
                    root.layoutChanged(num, rect, id)
                }
            }
            onActiveFocusChanged: if (!activeFocus) Qt.callLater(function () {
                if (chooser.item && !chooser.item.activeFocus)
                    root.close()
            })
        }
    }
}
