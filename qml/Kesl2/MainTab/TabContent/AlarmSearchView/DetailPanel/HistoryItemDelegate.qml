import QtQuick 2.15
import "../../../../fonts"

// One change of an alarm's history: who changed it and when, the status it took and the comment
// given, if any; a mark joins it to the next change unless it is the last.
//   HistoryItemDelegate { record: { modifier: "admin", time: "...", status: "In progress", comment: "", isLastHistory: true } }
Item {
    id: root

    property var record: ({})
    readonly property bool isLast: !!record && !!record.isLastHistory

    function field(name) { return record && record[name] !== undefined && record[name] !== null ? String(record[name]) : "" }

    height: column.height + 12

    Rectangle {
        id: dot
        x: 2
        y: 4
        width: 9
        height: 9
        radius: 4.5
        color: root.isLast ? "#1c8cd4" : "#8a9095"
    }
    Rectangle {
        objectName: "historyJoin"
        visible: !root.isLast
        x: dot.x + dot.width / 2
        y: dot.y + dot.height
        width: 1
        height: root.height - dot.height
        color: "#5a5f64"
    }
    Column {
        id: column
        x: 20
        width: root.width - x
        spacing: 2
        Text {
            objectName: "historyModifier"
            width: parent.width
            text: root.field("modifier") + "  " + root.field("time")
            color: "#ffffff"
            elide: Text.ElideRight
            font.family: RobotoRegular.name
            font.pixelSize: 13
        }
        Text {
            objectName: "historyStatus"
            width: parent.width
            visible: text !== ""
            text: root.field("status") === "" ? "" : qsTranslate("VariableTrans", root.field("status"))
            color: "#c5cace"
            elide: Text.ElideRight
            font.family: RobotoRegular.name
            font.pixelSize: 13
        }
        Text {
            objectName: "historyComment"
            width: parent.width
            visible: text !== ""
            text: root.field("comment")
            color: "#c5cace"
            wrapMode: Text.Wrap
            font.family: RobotoRegular.name
            font.pixelSize: 13
        }
    }
}
