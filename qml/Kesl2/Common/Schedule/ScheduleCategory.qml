pragma Singleton
import QtQuick 2.15

// The rows of the schedule combo box: the add row, templates the user may edit, fixed ones.
QtObject {
    readonly property int add: 0
    readonly property int editable: 1
    readonly property int nonEditable: 2
}
