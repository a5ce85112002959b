import QtQuick 2.15
import KExtension.ViewCell 1.0 as ViewCellExt

// The bundle's device-settings loader without its run-time pages: load(cameraId, relayPath, names)
// reads the named settings of a camera and reports dataLoaded() on a later turn of the event loop;
// then `state` equals `success` and __uiSet[name].opts lists the allowed values. The stand-in knows
// one setting, "uid_s0_frame_size" (the frame sizes of the camera's streams, "<w>x<h>", smallest
// first, as the media module's back end knows them); an unknown camera fails.
Item {
    id: root

    readonly property int success: 1
    readonly property int failure: 2
    property int state: 0
    property var __uiSet: ({})

    signal dataLoaded()

    visible: false

    function load(cameraId, relayPath, names) {
        var relay = (relayPath === undefined || relayPath === null ? "" : String(relayPath)).replace(/[{}]/g, "")
        var cam = cameraId === undefined || cameraId === null ? "" : String(cameraId)
        var sizes = cam === "" ? [] : ViewCellExt.MediaBackend.frameSizes(relay === "" ? cam : relay + "/" + cam)
        var set = {}
        var list = Array.isArray(names) ? names : [names]
        for (var i = 0; i < list.length; ++i)
            if (String(list[i]) === "uid_s0_frame_size")
                set[list[i]] = { opts: sizes.slice() }
        core.pending = { set: set, ok: sizes.length > 0 }
        answer.restart()
    }

    QtObject {
        id: core
        property var pending: null
    }
    Timer {
        id: answer
        interval: 0
        onTriggered: {
            var p = core.pending
            core.pending = null
            if (!p)
                return
            root.__uiSet = p.set
            root.state = p.ok ? root.success : root.failure
            root.dataLoaded()
        }
    }
}
