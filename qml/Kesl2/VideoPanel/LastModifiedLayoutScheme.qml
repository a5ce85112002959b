pragma Singleton
import QtQuick 2.15
import "../js/Common.js" as Common

// The last edited layout, offered by the layout chooser as "Last modified".
QtObject {
    readonly property string id: Common.guid()
    property int row: 1
    property int col: 1
    property int cellnumber: 1
    property var cellRect: [[0, 0, 1, 1]]
    property bool wasEdited: false
}
