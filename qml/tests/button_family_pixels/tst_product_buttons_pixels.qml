import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Button"
import "qrc:/Kesl2/Common/Button/ExportButton"
import "qrc:/Kesl2/Common/Loading"
import "qrc:/Kesl2/Common/Divider"
import "qrc:/Kesl2/KorvQuick/KvDashed"

// Screenshots of the product's buttons in their states, the export button in each state and the
// progress displays.
TestCase {
    id: tc
    name: "ProductButtonsPixels"
    width: 900
    height: 420
    visible: true
    when: windowShown

    Rectangle {
        id: scene
        width: 900
        height: 420
        color: "#1e2124"
        Column {
            x: 20
            y: 20
            spacing: 18
            Row {
                spacing: 16
                IconTextButton { text: "Icon text" }
                AddIconTextButton { text: "Add" }
                TextButton { text: "Text" }
                SettingTextButton { text: "Setting" }
                SettingTextButton { text: "Checked"; checked: true }
                LoginCancelButton { text: "Cancel" }
                CalendarBasicButton { id: calOff; width: 60; height: 30 }
                CalendarBasicButton { id: calOn; width: 60; height: 30; checked: true }
            }
            Row {
                spacing: 16
                CalendarTimeButton {
                    currentDateTime: ({ sDate: new Date(2026, 0, 2), sTime: "08:30:15", eDate: new Date(2026, 0, 3),
                                        eTime: "17:00:00" })
                }
                CalendarTimeOptionalButton { resizeDuration: 0 }
                CalendarTimeOptionalButton { contentState: "showDateTimeRange"; resizeDuration: 0 }
                CalendarTimeOptionalButton { contentState: "checked"; resizeDuration: 0 }
            }
            Row {
                spacing: 16
                ProcessingButton { id: procIdle; width: 120 }
                ProcessingButton { id: procBusy; width: 120 }
                ProcessingButton { id: procNarrow; width: 90; statusIconPosition: "left" }
                ProcessingButton { id: procDone; width: 120; applyAnimationDuration: 100000 }
                StopAlarmSoundButton { width: 36; height: 36 }
            }
            Row {
                spacing: 24
                ExportButton { id: exportNormal; hasDataToExport: false }
                ExportButton { id: exportReady; hasDataToExport: true }
                ExportButton { id: exportBusy; hasDataToExport: true; progress: "42%" }
                ExportButton { id: exportAnim; hasDataToExport: true; doneAnimationDuration: 100000 }
                ExportButton { id: exportDone; hasDataToExport: true; doneAnimationDuration: 1 }
                ExportButton { id: exportFail; hasDataToExport: true }
            }
            Row {
                spacing: 24
                LoadingSmall { id: small; updateInterval: 100000 }
                ProgressCircle { id: circle }
                LoadingBar { width: 160; anchors.verticalCenter: parent.verticalCenter; cycleDuration: 100000 }
                ProgressPanel { id: progressPanel; text: "Exporting clips" }
            }
        }
        HorizontalDivider { y: 400 }
        KvDashedRect { id: dashes; x: 700; y: 300; width: 60; height: 30; color: "#ffffff" }
    }

    function channels(c) {
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
    }
    function near(c, expected, step) {
        var a = channels(c), e = channels(Qt.lighter(expected, 1.0))
        for (var i = 0; i < 3; ++i)
            if (Math.abs(a[i] - e[i]) > step)
                return false
        return true
    }

    function test_states() {
        procBusy.children[0].clicked()
        procNarrow.children[0].clicked()
        procDone.done()
        exportBusy.children[1].clicked()
        exportAnim.showExportDone()
        exportDone.showExportDone()
        exportFail.showFailedToExport()
        circle.setCurrent(65)
        progressPanel.setProgress(30)
        compare(procBusy.status, "processing")
        tryCompare(exportDone, "exportStatus", "3")
        compare(exportBusy.exportStatus, "1")
        compare(exportAnim.exportStatus, "2")
        compare(exportFail.exportStatus, "4")
        benchControl.waitForFrame(scene)
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath("product_buttons_and_progress"))
        var at = function (item, x, y) {
            var p = item.mapToItem(scene, x, y)
            return img.pixel(p.x, p.y)
        }
        // the checked calendar button is black, the unchecked one an outline over the scene
        verify(near(at(calOn, 30, 15), "#000000", 4), at(calOn, 30, 15))
        verify(near(at(calOff, 30, 15), "#1e2124", 4), at(calOff, 30, 15))
        verify(near(at(calOff, 0, 15), "#999999", 40), at(calOff, 0, 15))   // the outline, softened by antialiasing
        // export: enabled in the fill colour, disabled (no data, or busy) not
        var ready = findChild(exportReady, "exportButton"), none = findChild(exportNormal, "exportButton")
        verify(near(at(ready, 2, 2), "#3498db", 6), at(ready, 2, 2))
        verify(!near(at(none, 2, 2), "#3498db", 60), at(none, 2, 2))
        // dashes of 4 and gaps of 3 along the outline
        verify(near(at(dashes, 1, 0), "#ffffff", 8), at(dashes, 1, 0))
        verify(near(at(dashes, 5, 0), "#1e2124", 8), at(dashes, 5, 0))
        verify(near(at(dashes, 0, 1), "#ffffff", 8))
        verify(near(at(dashes, 30, 15), "#1e2124", 8))
        // the progress ring's arc starts at the top in the theme colour
        verify(near(at(circle, 20, 1), "#1c8cd4", 40), at(circle, 20, 1))
    }
}
