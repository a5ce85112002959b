import QtQuick 2.15
import "../../../Common/InputBox"
import "../../../Common/Label"

// A titled box of whole numbers for the criteria forms; with `rangeTip` set, an emptied box says
// which values it takes.
Column {
    id: root

    property alias title: titleLabel.text
    property alias text: box.text
    property alias regExp: box.regExp
    property string rangeTip: ""
    property color textColor: "#d0d0d0"
    readonly property bool empty: box.text === ""
    property alias box: box

    spacing: 4

    Label { id: titleLabel; color: root.textColor; width: root.width }
    InputBox {
        id: box
        objectName: root.objectName + "Box"
        width: root.width
        height: 30
    }
    Label {
        objectName: root.objectName + "Tip"
        visible: root.rangeTip !== "" && root.empty
        text: root.rangeTip
        color: "#f0c20d"
        minHeight: 20
        font.pixelSize: 12
        width: root.width
    }
}
