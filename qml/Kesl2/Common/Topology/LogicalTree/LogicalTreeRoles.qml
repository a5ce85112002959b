pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int idRole: 257
    readonly property int typeRole: 258
    readonly property int nameRole: 259
    readonly property int cameraNodeIDRole: 260
    readonly property int dataRole: 261
    readonly property int settingStatusRole: 262
    readonly property int parentStationIDRole: 263
    readonly property int didoValueRole: 264
    readonly property int didoIndexRole: 265
    readonly property int joystickKeyRole: 266
}
