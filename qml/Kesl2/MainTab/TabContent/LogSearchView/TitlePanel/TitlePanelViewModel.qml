import QtQuick 2.15
import ".."

// The title bar's state: the logs found so far, whether a search runs, and the export file name.
QtObject {
    property int searchResults: 0
    property string exportFileName: ""
    readonly property int maxSearchCount: LogSearchCommon.maxSearchCount
}
