pragma Singleton
import QtQuick 2.15

// Which frames smart search I decodes while it searches.
QtObject {
    readonly property int iFrameOnly: 1
    readonly property int allFrame: 2
    readonly property int progressive: 4
}
