import QtQuick 2.15
import QtTest 1.2
import KExtension.Core 1.0
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellSnapshotWidget"

// The snapshot button's feedback in its cell: where the flash ends and the thumbnail stands, the
// thumbnail's drop, icon change and fade, the pointer over it and the click that opens the folder.
TestCase {
    id: tc
    name: "SnapshotFeedback"
    visible: true
    when: windowShown
    width: 400
    height: 300

    Item {
        id: cell
        width: 400
        height: 300
        Row {
            x: 300
            ViewCellSnapshotCover {
                id: cover
                width: 70
                height: 40
                buttonEnabled: true
                panelParent: cell
            }
        }
    }

    property var thumb: cover.panel.thumbnail
    property var flash: cover.panel.flash
    readonly property string picture: "image://camera_snapshot/feedback"

    function init() {
        cover.hideThumbnail()
        cover.hideWarningMsg()
        cell.width = 400
        ClientSettingsPlugin.exportPath = "/home/op/Clips & Co"
        benchControl.clearOpenedUrls()
        mouseMove(cell, 5, 295)
    }

    function test_places() {
        cover.showThumbnail(picture)
        compare(cover.panel.effectEndRegion, Qt.rect(300, 0, 70, 40))
        compare(cover.panel.panelPoint, Qt.point(335, 40))
        // 335 - 67 = 268 would end at 402, past the 400-px cell
        compare(thumb.x, 266)
        compare(thumb.showupPosition, 40)
    }

    function test_flash_shrinks_into_the_button() {
        cover.showThumbnail(picture)
        verify(flash.visible)
        compare([flash.x, flash.y, flash.width, flash.height], [0, 0, 400, 300])
        compare(flash.opacity, 0.5)
        tryCompare(flash, "visible", false, 2000)
        compare([flash.x, flash.y, flash.width, flash.height], [300, 0, 70, 40])
        compare(flash.opacity, 0)
    }

    function test_thumbnail_drops_then_changes_its_icon_then_fades() {
        var ys = []
        var watch = function () { ys.push(thumb.y) }
        thumb.yChanged.connect(watch)
        cover.showThumbnail(picture)
        tryCompare(thumb, "state", "showThumbnail", 2000)
        tryCompare(thumb, "y", 41, 2000)
        thumb.yChanged.disconnect(watch)
        // a slide, not a jump: some step lies between the two ends
        verify(ys.some(function (y) { return y > 30 && y < 41 }))
        var status = findChild(thumb, "captureSnapshotStatus")
        tryCompare(status, "state", "canBeOpened", 3000)
        tryCompare(status, "folderIsReady", true, 3000)
        compare(String(status.source).indexOf("btn_global_folder.svg") > 0, true)
        compare(thumb.state, "fadeOutThumbnail")
        verify(thumb.opacity > 0.5)
        tryCompare(thumb, "state", "", 6000)
        compare(thumb.opacity, 0)
    }

    function test_hover_holds_the_thumbnail() {
        cover.showThumbnail(picture)
        tryCompare(thumb, "state", "fadeOutThumbnail", 4000)
        mouseMove(thumb, 60, 50)
        tryCompare(thumb, "state", "showThumbnail", 1000)
        compare(thumb.opacity, 1)
        var tip = findChild(thumb, "openFolderTip")
        tryCompare(tip, "visible", true, 3000)
        compare(tip.text, "Open folder")
        mouseMove(cell, 5, 295)
        compare(thumb.state, "fadeOutThumbnail")
        verify(!tip.visible)
    }

    function test_click_opens_the_folder_once_ready() {
        cover.showThumbnail(picture)
        tryVerify(function () { return findChild(thumb, "snapshotThumbnailMouse").visible }, 2000)
        verify(!findChild(thumb, "captureSnapshotStatus").folderIsReady)
        mouseClick(thumb, 60, 50)
        compare(benchControl.openedUrls(), [])
        tryCompare(findChild(thumb, "captureSnapshotStatus"), "folderIsReady", true, 3000)
        mouseClick(thumb, 60, 50)
        // the address as the desktop receives it (its text form shows spaces decoded)
        compare(benchControl.openedUrls(), ["file:///home/op/Clips %26 Co"])
    }

    function test_resize_never_animates_the_drop() {
        cover.showThumbnail(picture)
        tryCompare(thumb, "y", 41, 2000)
        cell.height = 100
        // the thumbnail (102 high) rises at once to stay inside the cell
        compare(thumb.y, 100 - 102 + 1)
        cell.height = 300
        compare(thumb.y, 41)
    }

    function test_warning() {
        cover.showThumbnail(picture)
        cover.showWarningMsg()
        var tip = findChild(cell, "snapshotWarningTip")
        verify(tip.visible)
        compare(tip.text, "Failed to read/write files")
        compare(tip.arrowX, 335)
        compare(tip.arrowY, 50)
        compare(thumb.state, "")
        cover.hideWarningMsg()
        verify(!tip.visible)
    }
}
