import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/VideoPanel"
import "../layout_panel/PanelSuite.js" as PanelSuite

// The shortcuts of the video panel: each acts on the selected cell of the shown panel, only while
// the video panel has the focus; standalone, only the snapshot, the digital zoom and the arrows.
// The selected cell is the empty cell 1 of a 2 x 2 layout with C_2 in cell 3, so that each action
// leaves a trace: the panel's refusal in the log, the template sent, the selection moved.
VideoTestCase {
    id: tc
    name: "VideoPanelKeys"

    Component { id: focusComponent; FocusScope { width: 10; height: 10 } }

    function keysOf(s) {
        var parts = s.split("+")
        var mods = Qt.NoModifier
        parts.slice(0, -1).forEach(function (m) {
            mods |= m === "Ctrl" ? Qt.ControlModifier : m === "Shift" ? Qt.ShiftModifier : Qt.AltModifier
        })
        var names = { Delete: Qt.Key_Delete, Left: Qt.Key_Left, Right: Qt.Key_Right, Up: Qt.Key_Up, Down: Qt.Key_Down }
        var last = parts[parts.length - 1]
        return { key: names[last] !== undefined ? names[last] : last.charCodeAt(0), modifiers: mods }
    }
    function traversal(key, from, to) {
        return ["[HotKey] traversal (key:" + key + ") cell from: " + from + ", to: " + to]
    }

    function test_shortcuts_data() {
        var rows = [
            { tag: "bookmark", seq: Hotkey.bookmark, always: false, log: ["Can't add bookmark to an empty cell 1"] },
            { tag: "custom layout", seq: "Ctrl+S", always: false, log: [], templates: 1 },
            { tag: "undo", seq: "Ctrl+Z", always: false, merged: true, log: [], cells: 4, selected: 0,
              ids: ["", "", "", "C_2"] },
            { tag: "redo", seq: "Ctrl+Y", always: false, merged: true, undone: true, log: [], cells: 3, selected: 0,
              ids: ["", "", "C_2"] },
            { tag: "delete", seq: "Delete", always: false, log: [], selected: 3 },
            { tag: "snapshot", seq: Hotkey.snapshot, always: true, log: ["Can't snapshot on empty cell !!!"] },
            { tag: "digital zoom", seq: Hotkey.digitalZoom, always: true, log: ["Can't toggle digital zoom on empty cell !!!"] },
            { tag: "left", seq: "Left", always: true, log: traversal(Qt.Key_Left, 1, 0), selected: 0 },
            { tag: "right", seq: "Right", always: true, log: traversal(Qt.Key_Right, 1, 2), selected: 2 },
            { tag: "up", seq: "Up", always: true, log: traversal(Qt.Key_Up, 1, 1), selected: 1 },
            { tag: "down", seq: "Down", always: true, log: traversal(Qt.Key_Down, 1, 3), selected: 3 }
        ]
        var out = []
        rows.forEach(function (r) {
            ;[false, true].forEach(function (standalone) {
                ;[true, false].forEach(function (focused) {
                    out.push({ tag: r.tag + (standalone ? ", standalone" : "") + (focused ? "" : ", not focused"),
                               row: r, standalone: standalone, focused: focused,
                               acts: focused && (r.always || !standalone) })
                })
            })
        })
        return out
    }
    function test_shortcuts(data) {
        framework.set("isStandalone", data.standalone)
        var v = makeVideo()
        var p = v.curLayoutObj
        p.switchLayout(fixtureScheme())
        p.replaceCamerasInCells(["C_2"], 3)
        if (data.row.merged) {
            // Cells 0 and 2 merged: three cells, C_2 now in cell 2.
            ViewCellSelectionViewModel.select(0, p)
            cell(v, 0).cellsMerged(0, [2])
            compare(p.cellNum, 3)
            if (data.row.undone) {
                p.undoLayoutChange()
                compare(p.cellNum, 4)
            }
        }
        v.selectCell(1)
        var before = { cells: p.cellNum, ids: nodeIDs(v) }
        if (data.focused) {
            v.forceActiveFocus()
        } else {
            var other = createTemporaryObject(focusComponent, tc)
            other.forceActiveFocus()
        }
        compare(v.activeFocus, data.focused)
        LayoutManagerPlugin.clearCalls()
        benchControl.clearConsole()
        var k = keysOf(data.row.seq)
        keyClick(k.key, k.modifiers)
        var templates = LayoutManagerPlugin.callsOf("addCustomLayout").length
        if (data.acts) {
            compare(PanelSuite.panelLog(), data.row.log)
            compare(templates, data.row.templates || 0)
            compare(p.cellNum, data.row.cells || before.cells)
            compare(p.selectedCellIdx, data.row.selected !== undefined ? data.row.selected : 1)
        } else {
            compare(PanelSuite.panelLog(), [])
            compare(templates, 0)
            compare(p.cellNum, before.cells)
            compare(p.selectedCellIdx, 1)
        }
        compare(nodeIDs(v), data.acts && data.row.ids ? data.row.ids : before.ids)
    }

    // A key that reached another component: the same table, without the focus condition.
    function test_external_key_events() {
        var v = makeVideo()
        var p = v.curLayoutObj
        v.selectCell(1)
        var other = createTemporaryObject(focusComponent, tc)
        other.forceActiveFocus()
        var event = { key: Qt.Key_Down, modifiers: Qt.NoModifier, accepted: false }
        v.handleExternalKeyEvent(event)
        compare(p.selectedCellIdx, 3)
        verify(event.accepted)
        var plain = { key: Qt.Key_A, modifiers: Qt.NoModifier, accepted: false }
        v.handleExternalKeyEvent(plain)
        verify(!plain.accepted)
        framework.set("isStandalone", true)
        var del = { key: Qt.Key_Delete, modifiers: Qt.NoModifier, accepted: false }
        v.handleExternalKeyEvent(del)
        verify(!del.accepted)
        compare(p.selectedCellIdx, 3)
    }

    function fixtureScheme() { return { cellnumber: 4, cellRect: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]] } }
}
