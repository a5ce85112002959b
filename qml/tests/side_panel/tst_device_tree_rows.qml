import QtQuick 2.15
import QtTest 1.2

// How rows of the device tree look, the root's disconnected sub-stations, the outputs' switches
// and the inputs-and-outputs section.
SideTestCase {
    id: tc
    name: "DeviceTreeRows"

    function cam(id, name, extra) {
        var r = { idRole: "LT_" + id, typeRole: 1, nameRole: name, cameraNodeIDRole: id, connectedRole: true,
                  recordingRole: false, camTypeRole: 1, nodeTypeRole: 0, joystickKeyRole: -1 }
        for (var k in extra)
            r[k] = extra[k]
        return r
    }
    function lookTree() {
        var rows = [
            cam("C_1", "Box recording", { recordingRole: true, joystickKeyRole: 3 }),
            cam("C_2", "Bullet off", { camTypeRole: 2, connectedRole: false, recordingRole: true }),
            cam("C_90", "Removed one", { nodeTypeRole: 2 }),
            cam("C_91", "Local DB one", { nodeTypeRole: 6 }),
            cam("E_1", "Door box", { camTypeRole: 10 }),
            cam("C_5", "Multi angle", { camTypeRole: 11 }),
            cam("C_6", "Unknown kind", { camTypeRole: 0 }),
            { idRole: "LT_DI", typeRole: 2, nameRole: "Door input", cameraNodeIDRole: "C_1", didoIndexRole: 1, didoValueRole: 0 },
            { idRole: "LT_DO", typeRole: 3, nameRole: "Siren", cameraNodeIDRole: "C_1", didoIndexRole: 1, didoValueRole: 1 },
            { idRole: "LT_DO2", typeRole: 3, nameRole: "Gate", cameraNodeIDRole: "C_4", didoIndexRole: 1, didoValueRole: 0 }
        ]
        var root = { idRole: "LF_root", typeRole: 0, nameRole: "Root Station", cameraNodeIDRole: "", nodeTypeRole: 1,
                     parentStationIDRole: "", connectedRole: true, children: { items: rows } }
        return modelFixture.sortFilterModel(modelFixture.build({ kind: "logicalTree", items: [root] }))
    }

    function test_row_look_data() {
        var img = _GProperty_.treeNodeImg
        return [
            { tag: "connected box, recording, joystick 3", name: "Box recording", icon: img.camera, rec: true, joy: "3" },
            { tag: "disconnected bullet: no recording mark", name: "Bullet off", icon: img.bullets_dc, rec: false },
            { tag: "removed camera", name: "Removed one", icon: img.cameraPlay, rec: false },
            { tag: "local-database camera", name: "Local DB one", icon: img.cameraPlay, rec: false },
            { tag: "external device", name: "Door box", icon: "qrc:/Kesl2/img/icon_global_iobox.svg", rec: false },
            { tag: "multi-angle", name: "Multi angle", icon: img.camera, rec: false },
            { tag: "unknown kind", name: "Unknown kind", icon: "qrc:/Kesl2/img/icon_global_camera_Disconnected_dark.svg", rec: false },
            { tag: "open folder", name: "Root Station", icon: img.folder_exp, rec: false },
            { tag: "input", name: "Door input", dido: true, rec: false },
            { tag: "output", name: "Siren", dido: true, rec: false }
        ]
    }
    function test_row_look(data) {
        var p = makeDeviceGroup({ mdlogicalTreeFilter: lookTree() })
        tryVerify(function () { return shownNames(p.tree).length === 11 })
        var row = rowOf(p.tree, data.name)
        var icon = findChildNamed(row, "liveRowIcon")
        var button = findChildNamed(row, "liveRowDiDoButton")
        compare(button.visible, data.dido === true)
        compare(icon.visible, data.dido !== true)
        if (data.icon)
            compare(String(icon.source), data.icon)
        compare(findChildNamed(row, "liveRowRecording").visible, data.rec)
        var joystick = findChildNamed(row, "liveRowJoystickKey")
        verify(!joystick.visible, "joystick numbers are off")
        p.tree.showJoystickNumbers = true
        compare(joystick.visible, data.joy !== undefined)
        if (data.joy)
            compare(joystick.text, data.joy)
    }

    function test_root_warns_of_disconnected_sites() {
        // the stations as a tree, as the getter of disconnected sub-stations walks them
        var r = TopologyMgtPlugin.returns
        r.getStandardTopologyModel = mainPanel.mdStdTopologyModel
        TopologyMgtPlugin.returns = r
        var p = makeDeviceGroup()
        p.tree.showTipInterval = 50
        tryVerify(function () { return shownNames(p.tree).indexOf("Root Station") >= 0 })
        verify(!findChildNamed(rowOf(p.tree, "Station 1"), "liveRowStationWarning").visible)
        var root = rowOf(p.tree, "Root Station")
        var warning = findChildNamed(root, "liveRowStationWarning")
        verify(warning.visible)
        var at = warning.mapToItem(tc, 5, 5)
        mouseMove(tc, at.x, at.y)
        mouseMove(tc, at.x + 1, at.y + 1)
        var tip = findChildNamed(p, "deviceTreeTip")
        tryVerify(function () { return tip.visible })
        compare(tip.text, "Some sites have been disconnected.\n- Station 10")
        verify(tip.warning)
        // elsewhere on the row: the row's own tip
        at = rowOf(p.tree, "Root Station").mapToItem(tc, 60, 10)
        mouseMove(tc, at.x, at.y)
        tryVerify(function () { return tip.visible && !tip.warning })
        compare(tip.text, "Root Station")
        mouseMove(tc, tc.width - 1, tc.height - 1)
        verify(!tip.visible)
    }

    function test_failed_output_switch_marks_that_output_only() {
        var p = makeDeviceGroup({ mdlogicalTreeFilter: lookTree() })
        tryVerify(function () { return shownNames(p.tree).length === 11 })
        var siren = rowOf(p.tree, "Siren")
        mouseClick(findChildNamed(siren, "liveRowDiDoButton"))
        var calls = DeviceManagerPlugin.callsOf("setDO")
        compare(calls.length, 1)
        // the output goes to the other level
        compare(calls[0].args[2], false)
        // clicking an input sends nothing
        mouseClick(findChildNamed(rowOf(p.tree, "Door input"), "liveRowDiDoButton"))
        compare(DeviceManagerPlugin.callsOf("setDO").length, 1)
        DeviceManagerPlugin.emitNow("setDOResp", false, calls[0].args[0], calls[0].args[3], calls[0].args[1])
        verify(findChildNamed(rowOf(p.tree, "Siren"), "liveRowOutputFailed").visible)
        compare(findChildNamed(rowOf(p.tree, "Siren"), "liveRowOutputFailed").children[0].text, "Failed to apply")
        verify(!findChildNamed(rowOf(p.tree, "Gate"), "liveRowOutputFailed").visible)
        // an answer for another output changes nothing; switching again clears the mark
        DeviceManagerPlugin.emitNow("setDOResp", false, "C_4", "", 2)
        verify(!findChildNamed(rowOf(p.tree, "Gate"), "liveRowOutputFailed").visible)
        mouseClick(findChildNamed(rowOf(p.tree, "Siren"), "liveRowDiDoButton"))
        verify(!findChildNamed(rowOf(p.tree, "Siren"), "liveRowOutputFailed").visible)
        // a request that is not sent fails at once
        DeviceManagerPlugin.returns = { setDO: false }
        mouseClick(findChildNamed(rowOf(p.tree, "Gate"), "liveRowDiDoButton"))
        verify(findChildNamed(rowOf(p.tree, "Gate"), "liveRowOutputFailed").visible)
    }

    Component { id: ioComponent; IOSection {} }

    function test_inputs_and_outputs_section() {
        var devices = { kind: "logicalTree", items: [
            { idRole: "LF_io", typeRole: 0, nameRole: "Devices", cameraNodeIDRole: "", children: { items: [
                { idRole: "LT_E1", typeRole: 1, nameRole: "Door controller", cameraNodeIDRole: "E_1", camTypeRole: 10,
                  connectedRole: true, children: { items: [
                    { idRole: "LT_E1_DI", typeRole: 2, nameRole: "Door contact", cameraNodeIDRole: "E_1", didoIndexRole: 1 }] } },
                { idRole: "LT_E2", typeRole: 1, nameRole: "Gate controller", cameraNodeIDRole: "S_2/E_2", camTypeRole: 10,
                  connectedRole: true, children: { items: [
                    { idRole: "LT_E2_DO", typeRole: 3, nameRole: "Gate relay", cameraNodeIDRole: "S_2/E_2", didoIndexRole: 1 }] } }
            ] } }] }
        var model = modelFixture.sortFilterModel(modelFixture.build(devices))
        TopologyMgtPlugin.returns = { getLogicalTreeDioSortFilterModel: model }
        var s = createTemporaryObject(ioComponent, tc)
        verify(s !== null)
        var tree = s.section.tree
        tryVerify(function () { return shownNames(tree).indexOf("Gate controller") >= 0 })
        compare(shownNames(tree), ["Devices", "Door controller", "Gate controller"])
        verify(tree.rowHeight >= 40)
        verify(!s.section.selectExtDevNode("e_2", "S_2"), "case-sensitive")
        verify(!s.section.selectExtDevNode("E_2", ""), "the relay path belongs to the id")
        verify(s.section.selectExtDevNode("E_2", "S_2"))
        var idx = rowOf(tree, "Gate controller").rowStyleData.index
        verify(tree.selection.isSelected(idx))
        verify(tree.isExpanded(idx), "clicked open")
        compare(shownNames(tree), ["Devices", "Door controller", "Gate controller", "Gate relay"])
        TopologyMgtPlugin.returns = {}
    }
}
