pragma Singleton
import QtQuick 2.15

// The outcome of a schedule-template request; `unknown` is a request the plug-in did not send.
QtObject {
    readonly property int unknown: -1
    readonly property int noError: 0
    readonly property int alreadyExist: 1
    readonly property int addFail: 2
    readonly property int deleteFail: 3
    readonly property int updateFail: 4
    readonly property int getFail: 5
    readonly property int rollbackFailed: 6
}
