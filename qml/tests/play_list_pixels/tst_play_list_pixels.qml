import QtQuick 2.15
import QtTest 1.2
import Qt.labs.folderlistmodel 2.15
import KeslHarness 1.0
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/PlayListPanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/VerifyPassword"
import "../play_list/PlayListFiles.js" as PlayListFiles
import "../common/Pixels.js" as Pixels

// The play list as drawn: a highlighted row and two selected ones, the empty list's drop hint, the
// file browser in a folder with files and a sub-folder, and the password panel with its hint.
TestCase {
    id: tc
    name: "PlayListPixels"
    width: 900
    height: 760
    visible: true
    when: windowShown

    readonly property string clips: MediaFixture.clipFolder

    Rectangle { anchors.fill: parent; color: "#141517" }

    Component {
        id: panelComponent
        PlayListPanel { width: 300; height: 600; slideDuration: 0 }
    }
    Component {
        id: browserComponent
        Rectangle {
            property alias content: content
            width: content.width
            height: content.height
            color: "#2a2d31"
            FileBrowserContent { id: content }
        }
    }
    Component {
        id: passwordComponent
        VerifyPasswordPanel {}
    }

    function init() {
        benchControl.resetFake("StandalonePlayerPlugin")
        PlayListFiles.useMounting(StandalonePlayerPlugin, benchControl)
    }
    function grab(name) {
        var image = grabImage(tc)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    // the pixel channels under the item's point
    function px(image, item, x, y) { return Pixels.channels(Pixels.pixelOf(image, tc, item, x, y)) }
    function expectNear(got, want, what) {
        verify(Pixels.within(got, Pixels.channels(want), 8), what + ": " + got + " not " + want)
    }

    function test_highlighted_and_selected_rows() {
        var p = createTemporaryObject(panelComponent, tc)
        p.open()
        p.addFiles(["alpha.mp4", "beta.3gp", "delta.mp4", "gamma.mp4"].map(function (n) { return PlayListFiles.url(clips, n) }))
        tryCompare(p.viewModel, "count", 4)
        p.viewModel.selectFile(1, Qt.NoModifier)
        p.viewModel.selectFile(3, Qt.ControlModifier)
        p.highlightNodeId = "LDB_2/Loc1"
        benchControl.waitForFrame(p)
        var image = grab("play_list_rows")
        var selected = findChild(p.list, "playListRow1")
        var plain = findChild(p.list, "playListRow2")
        // a 1 px border on the selected rows, none on the others
        expectNear(px(image, selected, selected.width / 2, 0), "#44a8f6", "selected row's top")
        expectNear(px(image, selected, 0, selected.height / 2), "#44a8f6", "selected row's left")
        expectNear(px(image, findChild(p.list, "playListRow3"), selected.width / 2, 39), "#44a8f6", "second selected row")
        verify(!Pixels.within(px(image, plain, plain.width / 2, 0), Pixels.channels("#44a8f6"), 40), "no border")
        // the highlighted row's name in the global colour, the others white
        var lit = findChild(findChild(p.list, "playListRow0"), "playListRowName")
        verify(Pixels.anyNear(image, tc, lit, 0, 0, lit.width, lit.height, p.globalColor, 40), "highlighted name")
        verify(!Pixels.anyNear(image, tc, lit, 0, 0, lit.width, lit.height, "#ffffff", 20), "no white in the highlighted name")
        var other = findChild(selected, "playListRowName")
        verify(Pixels.anyNear(image, tc, other, 0, 0, other.width, other.height, "#ffffff", 20), "white name")
    }

    function test_empty_list_with_its_drop_hint() {
        var p = createTemporaryObject(panelComponent, tc)
        p.open()
        benchControl.waitForFrame(p)
        var image = grab("play_list_empty")
        var text = findChild(p, "dropHintText")
        verify(text.visible)
        verify(Pixels.anyNear(image, tc, text, 0, 0, text.width, text.height, "#616161", 6), "hint text")
        var picture = findChild(p, "dropHintPicture")
        compare(picture.status, Image.Ready)
        var bright = Pixels.brightest(image, tc, picture, 0, 0, picture.width, picture.height)
        var bg = Pixels.channels(p.color)
        verify(!Pixels.within(bright, bg, 10), "picture drawn: " + bright)
    }

    function test_file_browser_in_a_folder_with_files_and_a_sub_folder() {
        var holder = createTemporaryObject(browserComponent, tc)
        var c = holder.content
        c.viewModel.updatePath(PlayListFiles.folder(clips))
        var m = c.viewModel.folderModel
        tryVerify(function () {
            return m.status === FolderListModel.Ready && c.list.count === 11 && m.get(0, "fileName") === "archive"
                    && m.get(10, "fileName") === "unsupported.mp4"
        })
        c.viewModel.toggle(3)
        benchControl.waitForFrame(holder)
        var image = grab("play_list_file_browser")
        var row = findChild(c.list, "fileRow3")
        expectNear(px(image, row, row.width / 2, 0), "#44a8f6", "selected file's border")
        var title = findChild(c, "fileBrowserTitle")
        verify(Pixels.anyNear(image, tc, title, 0, 0, title.width, title.height, "#ffffff", 20), "title")
        // the folder and file icons are drawn
        var folderRow = findChild(c.list, "fileRow0")
        var b = Pixels.brightest(image, tc, folderRow, 0, 0, 40, 40)
        verify(b[0] + b[1] + b[2] > 300, "folder icon: " + b)
        verify(!findChild(c, "fileBrowserNotFound").visible)
        var back = findChild(c, "fileBrowserBack")
        var a = Pixels.brightest(image, tc, back, 0, 0, back.width, back.height)
        verify(a[0] + a[1] + a[2] > 500, "back arrow drawn: " + a)
    }

    function test_password_panel_with_its_hint() {
        var p = createTemporaryObject(passwordComponent, tc)
        p.open([{ mountPath: "LDB_7", filePath: "file:///clips/locked_a.mp4" },
                { mountPath: "LDB_8", filePath: "file:///clips/locked_b.mp4" }])
        tryVerify(function () { return p.passwordBox.textInputActiveFocus })
        keyClick("a")
        keyClick("&")
        benchControl.waitForFrame(p)
        var image = grab("play_list_password_hint")
        var hint = findChild(p, "verifyPasswordHint")
        verify(hint.visible)
        verify(Pixels.anyNear(image, tc, hint, 0, 0, hint.width, hint.height, p.hintColor, 30), "hint colour")
        // the disabled apply button keeps its blue
        var apply = p.applyButton
        expectNear(px(image, apply, 4, apply.height / 2), "#3498db", "apply button")
        var lock = findChild(p.fileList, "verifyLock")
        var b = Pixels.brightest(image, tc, lock, 0, 0, lock.width, lock.height)
        verify(b[0] + b[1] + b[2] > 600, "lock drawn: " + b)
        var next = findChild(p, "verifyNext")
        var n = Pixels.brightest(image, tc, next, 0, 0, next.width, next.height)
        verify(n[0] + n[1] + n[2] > 600, "next arrow drawn: " + n)
    }
}
