pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int selected: 1
    readonly property int unselected: 2
    readonly property int partialSelected: 3
}
