import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/AutoSetup/ServerDatabase"
import "../storage/StorageFixtures.js" as Storage

// The first-time database path: one button per server volume, Next sends the chosen folder, the
// server's refusals show why, and "Close application" gives up.
TestCase {
    id: tc
    name: "DatabasePathSetting"
    width: 1200
    height: 800
    visible: true
    when: windowShown

    Component { id: settingComponent; DatabasePathSetting { width: 1200; height: 800 } }
    Component { id: spyComponent; SignalSpy { } }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function open(rows) {
        RecordingManagementPlugin.returns = { getVolumeModel: modelFixture.build(Storage.volumes(rows)) }
        var s = createTemporaryObject(settingComponent, tc)
        verify(!s.isOpened)
        s.open()
        verify(s.isOpened && s.visible)
        benchControl.waitForFrame(s.item)
        return s
    }
    function volume(s, i) { return findChild(s.item, "databaseVolume" + i) }

    function init() {
        benchControl.resetFake("RecordingManagementPlugin")
        benchControl.resetFake("ServerInfoPlugin")
    }

    function test_one_button_per_volume() {
        var s = open()
        var paths = [0, 1, 2, 3].map(function (i) { return findChild(volume(s, i), "databaseVolumePath").text })
        compare(paths, ["C:/Database", "D:/Database", "E:/Database", "\\\\nas1\\recDatabase"])
        verify(!findChild(s.item, "noVolume").visible)
        var next = findChild(s.item, "btnDatabaseNext")
        verify(!next.enabled)
        mouseClick(volume(s, 1))
        verify(next.enabled)
        verify(findChild(volume(s, 1), "databaseVolumeTick").visible)
        verify(!findChild(volume(s, 0), "databaseVolumeTick").visible)
        mouseClick(next)
        compare(ServerInfoPlugin.callsOf("updateDatabasePath").map(function (c) { return c.args }), [["D:/Database"]])
        var finished = spy(s, "finish")
        ServerInfoPlugin.emitNow("updateDatabasePathResponsed", true, 0)
        compare(finished.count, 1)
    }

    function test_no_volume() {
        var s = open([])
        verify(findChild(s.item, "noVolume").visible)
        verify(!findChild(s.item, "btnDatabaseNext").enabled)
        verify(findChild(s.item, "btnCloseApplication").enabled)
    }

    function test_refusals_data() {
        return [
            { tag: "other error", code: UpdateDatabasePathStatus.otherError, text: "Failed to create location folder" },
            { tag: "not empty", code: UpdateDatabasePathStatus.databasePathNotEmpty,
              text: "Selected folder is not empty.\nPlease select another folder." }
        ]
    }
    function test_refusals(row) {
        var s = open()
        var finished = spy(s, "finish")
        mouseClick(volume(s, 1))
        mouseClick(findChild(s.item, "btnDatabaseNext"))
        ServerInfoPlugin.emitNow("updateDatabasePathResponsed", false, row.code)
        var tip = findChild(s.item, "databasePathFailureTip")
        verify(tip.visible)
        compare(tip.text, row.text)
        compare(finished.count, 0)
        verify(s.isOpened)
        // another volume hides the tip
        mouseClick(volume(s, 3))
        verify(!tip.visible)
    }

    // The server never answers: after the deadline the ring stops, the tip says so and Next can be
    // pressed again; an answer that comes later changes nothing.
    function test_no_answer_ends_at_the_deadline() {
        var s = open()
        var finished = spy(s, "finish")
        var logic = findChild(s.item, "databasePathLogic")
        logic.answerDeadline = 300
        mouseClick(volume(s, 1))
        var next = findChild(s.item, "btnDatabaseNext")
        mouseClick(next)
        verify(logic.busy)
        verify(!next.enabled)
        tryVerify(function () { return !logic.busy }, 5000)
        var tip = findChild(s.item, "databasePathFailureTip")
        verify(tip.visible)
        compare(tip.text, "The server did not answer.\nPlease try again.")
        verify(next.enabled)
        ServerInfoPlugin.emitNow("updateDatabasePathResponsed", true, 0)
        compare(finished.count, 0)
        mouseClick(next)
        compare(ServerInfoPlugin.callsOf("updateDatabasePath").length, 2)
    }

    function test_close_application_and_close_button_cancel() {
        var s = open()
        var cancels = spy(s, "cancel")
        mouseClick(findChild(s.item, "btnCloseApplication"))
        compare(cancels.count, 1)
        findChild(s.item, "databasePathHeadline").autoSetupClosed()
        compare(cancels.count, 2)
        s.close()
        verify(!s.isOpened && !s.visible)
    }
}
