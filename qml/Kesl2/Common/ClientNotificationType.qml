pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int gotoEMap: 0
    readonly property int popupWindow: 1
    readonly property int soundTheAlarm: 2
}
