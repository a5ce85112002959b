import QtQuick 2.15

// Turns the style data of a logical-tree row into typed properties.
Item {
    property var styleDataSource: null

    readonly property var _v: styleDataSource && styleDataSource.value ? styleDataSource.value : undefined
    function _read(role, fallback) {
        return (_v !== undefined && _v[role] !== undefined) ? _v[role] : fallback
    }

    readonly property string nodeID: _read("cameraNodeIDRole", "")
    readonly property string nodeName: _read("nameRole", "")
    readonly property int joystickKey: _read("joystickKeyRole", -1)
    readonly property bool isRecording: _read("recordingRole", false)
    readonly property bool connected: _read("connectedRole", false)
    readonly property var camTypeRole: _read("camTypeRole", 0)
    readonly property var takenOverRole: _read("takenOverRole", false)
    readonly property var typeRole: _read("typeRole", LogicalTreeTypes.folder)
    readonly property var didoValueRole: _read("didoValueRole", LogicalTreeDiDoValues.falling)
    readonly property var settingStatusRole: _read("settingStatusRole", SettingStatus.noStatus)
    readonly property var idRole: _read("idRole", "")
    readonly property bool isTakenOverRoleEffective: _v !== undefined && _v["takenOverRole"] !== undefined
    readonly property bool isSettingStatusRoleEffective: _v !== undefined && _v["settingStatusRole"] !== undefined
}
