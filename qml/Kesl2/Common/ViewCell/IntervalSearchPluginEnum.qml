pragma Singleton
import QtQuick 2.15

// Which neighbouring recording time the interval search plug-in looks for.
QtObject {
    readonly property int qryNextRecTm: 0
    readonly property int qryPrevRecTm: 1
    readonly property int qryBothRecTm: 2
}
