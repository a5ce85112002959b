pragma Singleton
import QtQuick 2.15

// Which system errors the error list shows (`errorCategoryRole` of an error row, and the filter).
QtObject {
    readonly property int none: 0
    readonly property int server: 1
    readonly property int camera: 2
    readonly property int all: 3
}
