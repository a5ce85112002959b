import QtQuick 2.15
import "."

// The stream sub-menu: one entry per stream of the camera and "Auto streaming size" below a line.
// With the automatic choice on, the automatic entry is checked and the stream it took is bold;
// otherwise the chosen stream is checked.
Rectangle {
    id: root
    objectName: "resolutionMenu"

    property var cellBase: null
    property var resolutionModel: []
    property int selectedIdx: -1
    property var optionList: []
    property bool enableAutoStreamSize: false
    readonly property int count: resolutionModel ? resolutionModel.length : 0

    signal setResolution(int index)
    signal auto()
    signal clicked()

    color: "#f6f6f6"
    radius: 2
    width: Math.max(200, core.widest) + 5
    height: column.height + 30

    function entry(index) { return repeater.itemAt(index) }
    // Rows in place before the next frame, for a menu shown and used in one turn.
    function layoutNow() {
        inner.forceLayout()
        column.forceLayout()
    }
    function autoEntry() { return autoOption }

    QtObject {
        id: core
        property real widest: {
            var w = autoOption.contentWidth
            for (var i = 0; i < repeater.count; ++i) {
                var item = repeater.itemAt(i)
                if (item)
                    w = Math.max(w, item.contentWidth)
            }
            return w
        }
    }

    Column {
        id: column
        y: 15
        width: root.width
        Column {
            id: inner
            width: parent.width
            visible: root.count > 0
            Repeater {
                id: repeater
                model: root.count
                delegate: ResolutionOption {
                    objectName: "resolutionOption" + index
                    width: inner.width
                    text: root.optionList && root.optionList[index] !== undefined ? root.optionList[index] : ""
                    tooltip: {
                        var r = root.resolutionModel[index]
                        return r ? r.width + "*" + r.height : ""
                    }
                    checked: !root.enableAutoStreamSize && index === root.selectedIdx
                    bold: root.enableAutoStreamSize && index === root.selectedIdx
                    onClicked: {
                        root.setResolution(index)
                        root.clicked()
                    }
                }
            }
        }
        Item {
            width: parent.width
            height: 1
            Rectangle {
                objectName: "resolutionLine"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 20
                height: 1
                color: "#000000"
                opacity: 0.1
            }
        }
        ResolutionOption {
            id: autoOption
            objectName: "autoStreamOption"
            width: parent.width
            text: qsTr("Auto streaming size")
            checked: root.enableAutoStreamSize
            onClicked: {
                root.auto()
                root.clicked()
            }
        }
    }
}
