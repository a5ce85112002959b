pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property string unavailable: "Unavailable"
    readonly property string goingToStandby: "GoingToStandby"
    readonly property string standby: "Standby"
    readonly property string disabled: "Disabled"
    readonly property string goingToRun: "GoingToRun"
    readonly property string running: "Running"
    readonly property string stopped: "Stopped"
}
