import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Button"
import "qrc:/Kesl2/Common/Button/ExportButton"

// Buttons that show the work they started: processing and export.
TestCase {
    id: tc
    name: "ProcessingExport"
    width: 700
    height: 400
    visible: true
    when: windowShown

    Component { id: procComponent; ProcessingButton { x: 200; y: 150; applyAnimationDuration: 20 } }
    Component { id: exportComponent; ExportButton { x: 100; y: 100; doneAnimationDuration: 20 } }
    Component { id: spyComponent; SignalSpy {} }

    function test_status_placement_data() {
        return [
            { tag: "narrow: over the button", width: 86 + 5 + 23, side: "right", beside: false },
            { tag: "wide, right", width: 200, side: "right", beside: true },
            { tag: "wide, left", width: 200, side: "left", beside: true },
            { tag: "just wide enough", width: 86 + 5 + 24, side: "right", beside: true }
        ]
    }
    function test_status_placement(data) {
        var p = createTemporaryObject(procComponent, tc, { width: data.width, statusIconPosition: data.side })
        var btn = findChild(p, "btnProc")
        var status = findChild(p, "processingStatus")
        compare(p.statusBeside, data.beside)
        if (!data.beside) {
            compare(status.x + status.width / 2, btn.x + btn.width / 2)
            compare(btn.width, 86)
            return
        }
        compare(btn.width, data.width - 5 - 24)
        if (data.side === "right") {
            compare(btn.x, 0)
            compare(status.x, data.width - 24)
        } else {
            compare(status.x, 0)
            compare(btn.x + btn.width, data.width)
        }
    }

    function test_one_click_until_done() {
        var p = createTemporaryObject(procComponent, tc, { width: 200 })
        var btn = findChild(p, "btnProc")
        var clicks = createTemporaryObject(spyComponent, tc, { target: p, signalName: "clicked" })
        var finished = createTemporaryObject(spyComponent, tc, { target: p, signalName: "applyAnimFinished" })
        compare(btn.text, "Add")
        mouseClick(btn)
        compare(p.status, "processing")
        compare(clicks.count, 1)
        verify(!btn.enabled)
        verify(findChild(p, "processingSpinner").visible)
        mouseClick(btn)
        compare(clicks.count, 1)
        p.done()
        compare(p.status, "done")
        verify(findChild(p, "processingDone").visible)
        tryCompare(finished, "count", 1)
        compare(p.status, "stop")
        verify(btn.enabled)
        mouseClick(btn)
        compare(clicks.count, 2)
        p.stop()
        verify(btn.enabled)
        mouseClick(btn)
        p.reset()
        compare(p.status, "stop")
        compare(clicks.count, 3)
    }

    function test_failure_tip_sides_data() {
        return [
            { tag: "up", dir: 1 }, { tag: "down", dir: 3 }, { tag: "left", dir: 2 }, { tag: "right", dir: 0 }
        ]
    }
    function test_failure_tip_sides(data) {
        var p = createTemporaryObject(procComponent, tc, { width: 120, tipPosition: data.tag })
        var btn = findChild(p, "btnProc")
        var tip = findChild(p, "failureTip")
        verify(!tip.visible)
        p.failure()
        verify(tip.visible)
        compare(tip.text, "Failed to add")
        compare(tip.arrowDirection, data.dir)
        switch (data.tag) {
        case "up": compare(tip.arrowY, btn.y - 10); compare(tip.y + tip.height + 4, btn.y - 10); break
        case "down": compare(tip.arrowY, btn.y + btn.height + 10); compare(tip.y - 4, btn.y + btn.height + 10); break
        case "left": compare(tip.arrowX, btn.x - 10); compare(tip.x + tip.width + 4, btn.x - 10); break
        case "right": compare(tip.arrowX, btn.x + btn.width + 10); compare(tip.x - 4, btn.x + btn.width + 10); break
        }
        p.reset()
        verify(!tip.visible)
    }

    function shown(e) {
        var names = ["exportSpinner", "exportDone", "exportFolderButton", "exportFailed"]
        return names.filter(function (n) { return findChild(e, n).visible })
    }

    function test_export_states() {
        var e = createTemporaryObject(exportComponent, tc)
        var button = findChild(e, "exportButton")
        var clicked = createTemporaryObject(spyComponent, tc, { target: e, signalName: "exportButtonClicked" })
        var folder = createTemporaryObject(spyComponent, tc, { target: e, signalName: "folderButtonClicked" })
        compare(e.exportStatus, ExportStatus.normal)
        verify(!button.enabled)
        compare(shown(e), [])
        e.hasDataToExport = true
        verify(button.enabled)
        mouseClick(button)
        compare(clicked.count, 1)
        compare(e.exportStatus, ExportStatus.processing)
        verify(!button.enabled)
        e.progress = "42%"
        compare(shown(e), ["exportSpinner"])
        compare(findChild(e, "exportProgress").text, "42%")

        e.showExportDone()
        compare(e.exportStatus, ExportStatus.successWithAnimation)
        compare(shown(e), ["exportDone"])
        tryCompare(e, "exportStatus", ExportStatus.success)
        compare(shown(e), ["exportFolderButton"])
        mouseClick(findChild(e, "exportFolderButton"))
        compare(folder.count, 1)

        e.showFailedToExport()
        compare(e.exportStatus, ExportStatus.fail)
        compare(shown(e), ["exportFailed"])
        compare(findChild(e, "exportFailed").tooltip.text, "Failed to export")
    }
}
