import QtQuick 2.15
import "../../fonts"

// One record of the data panel: its values one under another (a JPEG data URL as a picture, any
// other value as plain text), then a divider.
Column {
    id: root
    objectName: "externalDataItem"

    property var record: []
    readonly property string imagePrefix: "data:image/jpeg;base64,"

    spacing: 4
    bottomPadding: 6

    Repeater {
        model: root.record
        delegate: Loader {
            width: root.width
            readonly property var entry: modelData
            sourceComponent: String(entry.value).indexOf(root.imagePrefix) === 0 ? picture : text
        }
    }
    Rectangle {
        objectName: "externalDataDivider"
        width: root.width
        height: 1
        color: "#43484c"
    }

    Component {
        id: text
        Text {
            objectName: "externalDataText"
            width: parent ? parent.width : 0
            text: parent && parent.entry ? String(parent.entry.value) : ""
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            color: "#e0e0e0"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
    Component {
        id: picture
        Image {
            objectName: "externalDataImage"
            width: parent ? parent.width : 0
            height: width * 0.6
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            asynchronous: true
            source: parent && parent.entry ? String(parent.entry.value) : ""
        }
    }
}
