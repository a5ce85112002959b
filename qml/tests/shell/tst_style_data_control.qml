import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Topology/LogicalTree"

TestCase {
    name: "StyleDataControl"

    Component { id: ctl; StyleDataControl {} }

    function test_defaults_without_value() {
        var c = createTemporaryObject(ctl, this, { styleDataSource: { value: undefined } })
        compare(c.nodeID, "")
        compare(c.nodeName, "")
        compare(c.joystickKey, -1)
        compare(c.isRecording, false)
        compare(c.connected, false)
        compare(c.camTypeRole, 0)
        compare(c.takenOverRole, false)
        compare(c.typeRole, LogicalTreeTypes.folder)
        compare(c.didoValueRole, LogicalTreeDiDoValues.falling)
        compare(c.settingStatusRole, SettingStatus.noStatus)
        compare(c.idRole, "")
        compare(c.isTakenOverRoleEffective, false)
        compare(c.isSettingStatusRoleEffective, false)
    }

    function test_reads_roles_by_name() {
        var c = createTemporaryObject(ctl, this, { styleDataSource: { value: {
            cameraNodeIDRole: "/st1/7", nameRole: "Gate", joystickKeyRole: 3, recordingRole: true,
            typeRole: LogicalTreeTypes.camera, takenOverRole: false, settingStatusRole: SettingStatus.failed } } })
        compare(c.nodeID, "/st1/7")
        compare(c.nodeName, "Gate")
        compare(c.joystickKey, 3)
        compare(c.isRecording, true)
        compare(c.typeRole, LogicalTreeTypes.camera)
        // present with a false value still counts as present
        compare(c.isTakenOverRoleEffective, true)
        compare(c.isSettingStatusRoleEffective, true)
        compare(c.connected, false)
    }
}
