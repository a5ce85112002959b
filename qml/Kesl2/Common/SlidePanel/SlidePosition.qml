pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int panelLeft: 0
    readonly property int panelRight: 1
}
