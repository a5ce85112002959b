import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import KExtension.Core 1.0
import KExtension.ProcessRunner 1.0
import KExtension.ExportTool 1.0
import KExtension.LayoutSnapshot 1.0
import KExtension.CalendarEngine 1.0
import KExtension.LanguageMgr 1.0
import KExtension.ViewCell 1.0
import KExtension.ShaderEffect 1.0 as KorvQuick
import QuickPromise 1.0
import com.korvane.tollavine 1.0

// The stand-ins of the product's extension modules import as 1.0 and offer every member the views use.
TestCase {
    name: "ExtensionModules"

    KDirectory { id: kdirectory }
    ProcessRunner { id: runner }
    ExportTool { id: exportTool }
    LayoutSnapshot { id: snapshot }
    CalendarEngine { id: calendar }
    // Location 5 of the stream fixture (KESL_MEDIA_FIXTURE) records 10:00-10:10.
    ViewCell { id: cellA; syncPlaybackGroup: group; cameraID: 4; startTimestamp: Date.UTC(2026, 0, 5, 10, 0, 0) }
    ViewCell { id: cellB; syncPlaybackGroup: group; cameraID: 4; startTimestamp: Date.UTC(2026, 0, 5, 10, 0, 0) }
    ViewCell { id: cellAlone; cameraID: 4; startTimestamp: Date.UTC(2026, 0, 5, 10, 0, 0) }
    SyncPlaybackGroup { id: group }
    KorvQuick.ShaderEffect { id: shader }
    KorvQuick.FisheyeDewarpMesh { id: fisheye }
    KorvQuick.MultisensorShaderEffect { id: multisensor }
    KorvQuick.StereoShaderEffect { id: stereo }

    function hasAll(obj, names) {
        for (var i = 0; i < names.length; ++i)
            verify(names[i] in obj, names[i])
    }

    function test_preferences_tree() {
        var s = Preferences.settings
        verify(s.windowTitle !== undefined && s.copyright !== undefined)
        hasAll(s.style.common, ["globalColor", "radius", "roundCornerButton", "toolbarBackgroundColor", "titleBarColor",
                                "dialogBoxColor", "panelBackgroundColor", "importantHintColor", "importantHintColorLight",
                                "recordingColor", "dragHoverColor", "deleteLayoutColor", "playState", "scrollBar",
                                "settings", "calendar", "dateTimePeriod", "timeline"])
        verify(s.style.common.roundCornerButton.radius !== undefined)
        hasAll(s.style.common.playState, ["liveColor", "playbackColor"])
        hasAll(s.style.common.scrollBar, ["radius", "useRadius"])
        hasAll(s.style.common.settings, ["dialogColor", "dialogDetailColor", "labelColor", "textColor"])
        hasAll(s.feature.login, ["showIPPort", "showADAccount"])
        hasAll(s.feature.cameraManagement, ["video", "image", "motionDetection"])
        hasAll(s.feature.document, ["privacyPolicy", "dataProtectionGuideline"])
        verify(s.feature.autoSetup.enabled !== undefined && s.feature.tab.launcherEnabled !== undefined
               && s.feature.tree.hideRootNode !== undefined)
        hasAll(s.toolbar, ["dashboard", "emap", "dataBrennix", "vca", "eventSearch", "alarmList", "alarmTab", "setting",
                           "logSearch", "fullScreen", "help", "about", "logout", "groupApplication", "gruopAlarm", "gruopSettings"])
        verify(s.configuration.recordingOptions !== undefined)
    }

    function test_preferences_are_read_only() {
        var s = Preferences.settings
        s.windowTitle = "changed"
        verify(Preferences.settings.windowTitle !== "changed")
    }

    function test_directory() {
        var t = kdirectory.tempPath()
        verify(t !== "")
        verify(t.indexOf("/tmp") !== 0, t)
        verify(kdirectory.exists(t))
        verify(!kdirectory.exists(""))
        verify(!kdirectory.removeRecursively(""))
        verify(!kdirectory.removeRecursively("/"))
        verify(!kdirectory.removeRecursively("relative/folder"))
        // this run's own folder (see test_export_tool_names)
        var sub = t + "/tst_modules_dir_" + Date.now() + "_" + Math.round(Math.random() * 1e9)
        verify(exportTool.mkpath(sub + "/a/b"))
        verify(kdirectory.exists(sub + "/a/b"))
        verify(kdirectory.removeRecursively(sub))
        verify(!kdirectory.exists(sub))
    }

    function test_process_runner() {
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"finished\" }", this)
        spy.target = runner
        verify(runner.start("/bin/sh", ["-c", "exit 3"]))
        spy.wait(5000)
        compare(spy.signalArguments[0][0], 3)
        // an argument list is never read by a shell
        verify(runner.start("/bin/echo", ["$(touch /nonexistent-kesl)", ";", "|"]))
        verify(!runner.start("", []))
        verify(!runner.start("/nonexistent/program", []))
        verify(!runner.startDetachedFromAppDir("../bin/sh", []))
        verify(!runner.startDetachedFromAppDir("/bin/sh", []))
        verify(!runner.startDetachedFromAppDir("no-such-program", []))
        verify(typeof runner.startDetached === "function")
    }

    function test_export_tool_names() {
        // a folder of this run's own: copies of the suite run side by side share the temporary path
        // (under the user's home)
        var dir = kdirectory.tempPath() + "/tst_export_" + Date.now() + "_" + Math.round(Math.random() * 1e9)
        kdirectory.removeRecursively(dir)
        verify(exportTool.mkpath(dir))
        var first = exportTool.availableFileName(dir + "/shot", "JPEG")
        compare(first, dir + "/shot.jpg")
        var runner2 = createTemporaryQmlObject("import KExtension.ProcessRunner 1.0; ProcessRunner {}", this)
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"finished\" }", this)
        spy.target = runner2
        verify(runner2.start("/usr/bin/touch", [first]))
        spy.wait(5000)
        compare(exportTool.availableFileName(dir + "/shot", "jpg"), dir + "/shot_1.jpg")
        compare(exportTool.availableFileName("", "jpg"), "")
        verify(kdirectory.removeRecursively(dir))
    }

    function test_layout_snapshot() {
        snapshot.targetWidth = 64
        snapshot.targetHeight = 36
        var text = snapshot.getLayoutImgStr([[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]])
        verify(text.indexOf("/9j/") === 0, "base64 JPEG expected")
        verify(typeof snapshot.getLayoutSnapshot === "function")
        snapshot.targetWidth = 0
        compare(snapshot.getLayoutImgStr([[0, 0, 1, 1]]), "")
    }

    function test_calendar_engine() {
        hasAll(calendar, ["getCalendarModel", "changeCalendarModel", "setRecordedDaysOfMonth", "isValid", "firstDate",
                          "daysInMonth", "dayOfWeek", "dateAddDay", "dateAddMonth", "dateAddYear", "getDate",
                          "getMultiligualDate", "getMultiligualMonthDay", "getMultiligualOnlyMonth",
                          "getMultiligualYearMonth", "getMultiligualDayYear", "getMultiligualOnlyDay",
                          "getMultiligualWeek", "language"])
        compare(calendar.daysInMonth(2024, 2), 29)
        compare(calendar.daysInMonth(2023, 2), 28)
        verify(!calendar.isValid(2023, 2, 29))
        calendar.changeCalendarModel(2024, 2)
        var m = calendar.getCalendarModel()
        compare(m.rowCount(), 42)
        // 1 Feb 2024 is a Thursday: the grid starts on Sunday 28 Jan
        compare(calendar.getDate(0).getDate(), 28)
        compare(calendar.getDate(4).getDate(), 1)
        calendar.setRecordedDaysOfMonth(2024, 2, [1, 15])
        compare(m.data(m.index(4, 0), 256 + 4), true)  // haveRecordRole of 1 Feb
        compare(m.data(m.index(5, 0), 256 + 4), false)
        compare(calendar.getMultiligualWeek(8), "")
        // the calendar views pass dates; columns count from Sunday like the model's cells
        compare(calendar.daysInMonth(new Date(2024, 1, 10)), 29)
        verify(calendar.isValid(new Date(2024, 1, 29)))
        compare(calendar.firstDate(new Date(2024, 1, 10)).getDate(), 1)
        compare(calendar.dayOfWeek(new Date(2024, 8, 1)), 0)
        compare(calendar.dayOfWeek(new Date(2024, 1, 1)), 4)
    }

    function test_language_values() {
        var v = [LanguageMgr.SimpChinese, LanguageMgr.TradChinese, LanguageMgr.Japanese]
        verify(v[0] !== v[1] && v[1] !== v[2] && v[0] !== v[2])
        verify(v.indexOf(31) < 0, "31 is English")
    }

    function test_view_cell_members() {
        hasAll(cellA, ["ip", "rtspPort", "username", "password", "windowsADAuth", "sslEnable", "relayPath", "urlList",
                       "streamList", "connectionType", "cameraID", "startTimestamp", "endTimestamp", "playbackType",
                       "playspeed", "syncPlaybackGroup", "normalPost", "seamlessOn", "isLocalTime", "audioOn", "volume",
                       "threadCount", "resampleType", "videoFollowsItemSize", "hardwareAccelerationH264",
                       "hardwareAccelerationMP4V", "hardwareAccelerationHEVC", "rulesResponse", "jsonRulesResponse",
                       "humanDetectionAreaResponse", "playState", "playStateParam1", "playStateParam2", "streamingTime",
                       "cameraLocalTime", "recordingTime", "codec", "resolution", "framerate", "bitrate", "fisheyeDewarp",
                       "fisheyeInfo", "isStereoCamera", "stereoCameraInfo", "isMultisensor", "multisensorInfo",
                       "deviceAngleInfo", "fieldMode", "motionDetectionAlerts", "rules", "jsonRules",
                       "humanDetectionArea", "metadata", "metj", "ConnectDataBroker", "DisconnectDataBroker", "Play",
                       "Rewind", "Pause", "Stop", "NextFrame", "PrevFrame", "Snapshot", "SaveSnapshot",
                       "connectStatusChanged", "playStateChanged", "oneFramePresented", "streamingTimeChanged",
                       "cameraLocalTimeChanged", "recordingTimeChanged", "playspeedChanged", "snapshotCaptured",
                       "snapshotSaved"])
        compare(ViewCell.PlaySpeed_1x, 0)
        compare(ViewCell.PlaySpeed_8x, 3)
        compare(ViewCell.PlaySpeed_16x, 4)
        var names = ["ConnStatusConnected", "ConnStatusDisconnected", "ConnStatusConnecting", "ConnStatusAuthFail",
                     "PlayState_Playing", "PlayState_Stop", "PlayState_Pause", "ResampleTypeBilinear",
                     "ConnTypeDarwin", "PlaybackTypeLocalDB", "PlaybackTypeDarwin"]
        for (var i = 0; i < names.length; ++i)
            verify(ViewCell[names[i]] !== undefined, names[i])
    }

    function test_sync_playback_group_plays_its_cells() {
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"playStateChanged\" }", this)
        spy.target = cellA
        group.Play()
        compare(cellA.playState, ViewCell.PlayState_Playing)
        compare(cellB.playState, ViewCell.PlayState_Playing)
        compare(cellAlone.playState, ViewCell.PlayState_Stop)
        compare(spy.count, 0) // signals come on a later turn
        wait(0)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], ViewCell.PlayState_Playing)
        group.Pause()
        compare(cellB.playState, ViewCell.PlayState_Pause)
        hasAll(group, ["playspeed", "playDir", "Play", "Rewind", "Pause", "Stop", "NextFrame", "PrevFrame"])
    }

    function test_shader_items() {
        verify(KorvQuick.FisheyeDewarpMesh.DewarpFullviewpanorama !== KorvQuick.FisheyeDewarpMesh.DewarpAerialView)
        verify(KorvQuick.FisheyeDewarpMesh.DewarpRectilinear !== KorvQuick.FisheyeDewarpMesh.DewarpAerialView)
        verify(KorvQuick.MultisensorShaderEffect.DewarpUnwarpPanorama !== KorvQuick.MultisensorShaderEffect.DewarpRectilinear)
        hasAll(shader, ["mesh", "source", "fragmentShader"])
        hasAll(fisheye, ["dewarpType", "resolution", "fisheyeInfo", "pan", "tilt", "zoom", "panChanged", "tiltChanged",
                         "zoomChanged", "InVPicturePoint", "dewarpRegion", "setPTZWithMouse", "getPPTZParameter"])
        hasAll(multisensor, ["srcItem", "dewarpType", "pan", "tilt", "zoom", "multisensorInfo", "deviceAngleInfo",
                             "inVPicturePoint", "setPTZWithMouse"])
        hasAll(stereo, ["fragmentShaderSource", "outputSize", "resolution", "stereoCameraInfo"])
        stereo.resolution = Qt.size(2560, 960)
        compare(stereo.outputSize, Qt.size(1280, 960))
        verify(stereo.fragmentShaderSource.indexOf("gl_FragColor") >= 0)
    }

    // The mesh keeps its view within what the lens and the mounting allow.
    function test_fisheye_mesh_limits_data() {
        return [
            { tag: "ceiling pan wraps", mount: "ceiling", set: { pan: 370 }, want: { pan: 10 } },
            { tag: "ceiling tilt to the axis at most", mount: "ceiling", set: { tilt: 120 }, want: { tilt: 90 } },
            { tag: "wall pan at its limit", mount: "wall", set: { pan: 135 }, want: { pan: 90 } },
            { tag: "non-finite pan refused", mount: "ceiling", set: { pan: NaN }, want: { pan: 30 } },
            { tag: "infinite tilt refused", mount: "floor", start: { tilt: -40 }, set: { tilt: Infinity }, want: { tilt: -40 } },
            { tag: "floor tilt to the axis at most", mount: "floor", set: { tilt: -120 }, want: { tilt: -90 } },
            { tag: "floor tilt never below the horizon", mount: "floor", set: { tilt: 30 }, want: { tilt: 0 } },
            { tag: "non-finite zoom refused", mount: "ceiling", set: { zoom: NaN }, want: { zoom: 2 } },
            { tag: "zero zoom refused", mount: "ceiling", set: { zoom: 0 }, want: { zoom: 2 } }
        ]
    }
    function test_fisheye_mesh_limits(data) {
        var mesh = createTemporaryQmlObject("import KExtension.ShaderEffect 1.0; FisheyeDewarpMesh {}", this)
        mesh.resolution = Qt.size(960, 720)
        mesh.fisheyeInfo = { centerPos: { x: 480, y: 360 }, radius: 340, mountType: data.mount }
        mesh.pan = 30; mesh.tilt = 40; mesh.zoom = 2
        for (var j in data.start)
            mesh[j] = data.start[j]
        for (var k in data.set)
            mesh[k] = data.set[k]
        for (var w in data.want)
            fuzzyCompare(mesh[w], data.want[w], 1e-9, w)
        verify(mesh.valid)
    }

    // A pan step at the wall's limit leaves the pan where it is.
    function test_fisheye_mesh_wall_drag_at_limit() {
        var mesh = createTemporaryQmlObject("import KExtension.ShaderEffect 1.0; FisheyeDewarpMesh {}", this)
        mesh.resolution = Qt.size(960, 720)
        mesh.fisheyeInfo = { centerPos: [480, 360], radius: 340, mountType: "wall" }
        mesh.dewarpType = KorvQuick.FisheyeDewarpMesh.DewarpRectilinear
        mesh.viewSize = Qt.size(400, 300)
        mesh.pan = -90
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: 'panChanged' }", this)
        spy.target = mesh
        mesh.setPTZWithMouse(Qt.point(100, 100), Qt.point(300, 100), false)   // further left
        compare(mesh.pan, -90)
        compare(spy.count, 0)
        mesh.setPTZWithMouse(Qt.point(300, 100), Qt.point(100, 100), false)
        verify(mesh.pan > -90)
    }

    function test_fisheye_mesh_unusable_lens_data() {
        return [
            { tag: "no centre", info: { radius: 300 } },
            { tag: "no radius", info: { centerPos: { x: 1, y: 1 } } },
            { tag: "negative radius", info: { centerPos: { x: 1, y: 1 }, radius: -3 } },
            { tag: "zero radius", info: { centerPos: { x: 1, y: 1 }, radius: 0 } },
            { tag: "radius text", info: { centerPos: { x: 1, y: 1 }, radius: "wide" } },
            { tag: "infinite radius", info: { centerPos: { x: 1, y: 1 }, radius: Infinity } }
        ]
    }
    function test_fisheye_mesh_unusable_lens(data) {
        var mesh = createTemporaryQmlObject("import KExtension.ShaderEffect 1.0; FisheyeDewarpMesh {}", this)
        mesh.resolution = Qt.size(960, 720)
        ignoreWarning(/FisheyeDewarpMesh: fisheyeInfo without a usable centre or radius/)
        mesh.fisheyeInfo = data.info
        mesh.resolution = Qt.size(1280, 960)   // read again: logged once
        verify(!mesh.valid)
        compare(mesh.dewarpRegion.length, 0)
        var p = mesh.getPPTZParameter(Qt.point(10, 10), Qt.rect(0, 0, 20, 20))
        compare(p.radius, 0)
    }

    // A rectangle's radius is the farthest of its corners from the point, in picture pixels; an
    // empty rectangle has none.
    function test_fisheye_mesh_pptz() {
        var mesh = createTemporaryQmlObject("import KExtension.ShaderEffect 1.0; FisheyeDewarpMesh {}", this)
        mesh.resolution = Qt.size(960, 720)
        mesh.fisheyeInfo = { centerPos: { x: 480, y: 360 }, radius: 340 }
        mesh.dewarpType = KorvQuick.FisheyeDewarpMesh.DewarpRectilinear
        mesh.viewSize = Qt.size(400, 400)
        mesh.tilt = 90   // straight down the axis: the view's centre is the circle's centre
        var p = mesh.getPPTZParameter(Qt.point(200, 200), Qt.rect(0, 0, 0, 0))
        fuzzyCompare(p.position.x, 480, 1e-6)
        fuzzyCompare(p.position.y, 360, 1e-6)
        compare(p.radius, 0)
        compare(p.videoSize, Qt.size(400, 400))
        compare(p.resolution, Qt.size(960, 720))
        compare(p.bStretch, true)
        // A corner of a 90-degree view lies atan(sqrt(2)) from the axis; the lens is equidistant.
        var q = mesh.getPPTZParameter(Qt.point(200, 200), Qt.rect(0, 0, 400, 400))
        fuzzyCompare(q.radius, 340 * Math.atan(Math.SQRT2) / (Math.PI / 2), 1e-6)
    }

    function test_quick_promise() {
        var result = null
        Q.promise(function (resolve) { resolve(7) }).then(function (v) { result = v })
        tryCompare(this, "dummy", 0)  // lets the microtasks run
        tryVerify(function () { return result === 7 })
        // the module imports and makes its object without a word on the console
        benchControl.clearConsole()
        var p = createTemporaryQmlObject("import QuickPromise 1.0; Promise {}", this)
        compare(benchControl.consoleMessages(), [])
        var got = null
        p.then(function (v) { got = v })
        p.resolve("done")
        verify(p.isFulfilled && p.isSettled)
        tryVerify(function () { return got === "done" })
        var all = null
        Q.all([Q.resolved(1), Q.resolved(2)]).then(function (v) { all = v })
        tryVerify(function () { return all !== null && all.length === 2 })
    }

    // The point-of-sale rule editor keeps the rules given, hands back those with a keyword and
    // grows with its rules up to the height it may take.
    function test_pos_highlight_setting() {
        var ed = createTemporaryQmlObject("import com.korvane.tollavine 1.0; POSHighlightSetting {}", this)
        hasAll(ed, ["importData", "getSettings", "cntHeightOfHLSetting", "bgClicked", "ruleOptions",
                    "ruleOptionWidth", "tagBoxWidth", "host", "availableHeight"])
        ed.ruleOptions = [{ id: "All", name: "All" }, { id: "Total", name: "Total" }]
        var empty = ed.cntHeightOfHLSetting
        ed.importData([{ field: "Total", keyword: " 12.5 " }, { field: "All", keyword: "" }])
        compare(ed.getSettings(), [{ field: "Total", keyword: "12.5" }])
        verify(ed.cntHeightOfHLSetting > empty)
        ed.availableHeight = 20
        compare(ed.cntHeightOfHLSetting, 20)
        ed.importData([])
        compare(ed.getSettings(), [])
        var fields = [Tollavine.TransactionField_Time, Tollavine.TransactionField_No,
                      Tollavine.TransactionField_Total, Tollavine.TransactionField_POSName]
        compare(fields.filter(function (f, i) { return fields.indexOf(f) === i }).length, 4)
    }
    property int dummy: 0
}
