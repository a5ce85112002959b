import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/EMap"
import "EMapBench.js" as Bench

// The browser's delete toolbar: what it deletes, its question, and the two import dialogs.
TestCase {
    id: tc
    name: "EMapToolbar"
    width: 1600
    height: 900
    visible: true
    when: windowShown

    Component { id: gridComponent; EMapGridView { y: 40; width: 1600; height: 800 } }
    Component { id: toolbarComponent; Toolbar {} }
    Component { id: spyComponent; SignalSpy {} }

    property var fake: null
    property var grid: null
    property var bar: null
    function init() {
        fake = Bench.load(benchControl).fake
        grid = createTemporaryObject(gridComponent, tc)
        bar = createTemporaryObject(toolbarComponent, tc, { model: grid })
        EMapPluginInterface.requestMapTopology()
        tryVerify(function () { return grid.modelCount === 4 })
    }
    function cleanup() { benchControl.resetFake("EMapPlugin") }

    function select(id) {
        var c = null
        tryVerify(function () { c = Bench.cell(grid, id); return c !== null })
        waitForItemPolished(findChild(grid, "emapGrid"))
        mouseClick(c, 20, 20)
    }
    function confirmBox() { return findChild(bar, "emapDeleteConfirm") }

    function test_persistent_maps_are_left_out() {
        verify(!bar.deleteBtnEnabled)
        select("/Overview")
        compare(grid.selectionModel.selectedIndexes.length, 1)
        verify(!bar.deleteBtnEnabled)
        verify(!findChild(bar, "emapDeleteButton").enabled)
        select("/Online Map")
        verify(bar.deleteBtnEnabled)
    }

    function test_question_data() {
        return [
            { tag: "map", id: "/Online Map", text: "Delete selected map?" },
            { tag: "folder", id: "/Warehouse", text: "Delete selected folder?" }
        ]
    }
    function test_question(row) {
        select(row.id)
        mouseClick(findChild(bar, "emapDeleteButton"))
        var box = confirmBox()
        tryCompare(box, "visible", true)
        compare(box.messageTxtInfo.text, row.text)
        compare(box.actionBtnInfo.text, "Delete")
        mouseClick(findChild(box.contentItem, "btnCancel"))
        tryCompare(box, "visible", false)
        compare(fake.callsOf("deleteMap").length, 0)
    }

    function test_confirmed_delete() {
        select("/Warehouse")
        mouseClick(findChild(bar, "emapDeleteButton"))
        var box = confirmBox()
        tryCompare(box, "visible", true)
        mouseClick(findChild(box.contentItem, "btnAction"))
        tryCompare(box, "visible", false)
        compare(fake.callsOf("deleteMap").length, 1)
        compare(fake.callsOf("deleteMap")[0].args[0], ["/Warehouse"])
        tryVerify(function () { return Bench.cell(grid, "/Warehouse") === null })
        tryCompare(grid, "modelCount", 3)
    }

    function test_import_dialogs_data() {
        return [
            { tag: "folder", button: "emapImportFolderButton", dialog: "emapImportFolderDialog",
              choice: "file://" + applicationDirPath },
            { tag: "file", button: "emapImportFileButton", dialog: "emapImportFileDialog",
              choice: "file://" + applicationDirPath + "/emap_import.png" }
        ]
    }
    function test_import_dialogs(row) {
        verify(benchControl.writeTextFile(applicationDirPath + "/emap_import.png", ["not a picture"]))
        var opened = createTemporaryObject(spyComponent, tc, { target: bar, signalName: "openMap" })
        var dialog = findChild(bar, row.dialog)
        mouseClick(findChild(bar, row.button))
        tryCompare(dialog, "visible", true)
        compare(dialog.folder.toString(), "file:///")
        dialog.reject()
        compare(opened.count, 0)
        mouseClick(findChild(bar, row.button))
        tryCompare(dialog, "visible", true)
        verify(dialog.addSelection(row.choice))
        dialog.accept()
        compare(opened.count, 1)
        compare(opened.signalArguments[0][0].toString(), row.choice)
    }
}
