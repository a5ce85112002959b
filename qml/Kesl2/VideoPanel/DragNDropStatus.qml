pragma Singleton
import QtQuick 2.15

// Where a drag of a cell's content stands: none, the source recorded, the dragged picture made,
// the picture being taken down.
QtObject {
    readonly property int none: 0
    readonly property int initial: 1
    readonly property int created: 2
    readonly property int destroying: 3
}
