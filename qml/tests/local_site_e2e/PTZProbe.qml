import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// PTZ in a layout cell over the site's PTZ camera C_4. Once the cell plays and the site said whether
// its PTZ starts on, the cell's PTZ button opens the panel; its Home button goes to the site; the
// preset pop-up lists the site's presets, and the test clicks the row of "Entrance" where the probe
// says it is.
Item {
    id: probe
    signal report(string line)
    width: 640
    height: 400

    LayoutPanelViewCell {
        id: cell
        anchors.fill: parent
    }

    property var defaultOn: undefined
    property var panel: null
    // what the last turn saw of the point to click next
    property string lastPoint: ""


    Connections {
        target: CameraControlPlugin
        function onGetPTZSettingsResp(requestID, defaultOnOff) {
            if (String(requestID) === cell.uid)
                probe.defaultOn = defaultOnOff
        }
    }

    Timer {
        running: true
        interval: 0
        onTriggered: {
            cell.nodeID = "C_4"
            cell.play(KvViewCellPlayType.live)
            waiting.start()
        }
    }
    Timer {
        id: waiting
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            if ((cell.playState !== KvViewCellPlayState.playing || probe.defaultOn === undefined) && --left > 0)
                return
            stop()
            var button = ProbeItems.find(cell, "ptzButton")
            probe.panel = ProbeItems.find(cell, "ptzControlPanel")
            var offered = !!button && button.item !== null
            if (offered)
                button.item.checked = true
            probe.report("ptz playing=" + (cell.playState === KvViewCellPlayState.playing) + " default="
                         + probe.defaultOn + " button=" + offered + " panel=" + (!!probe.panel && probe.panel.visible)
                         + " control=" + (cell.ptzControl !== null))
            if (!offered)
                return
            ProbeItems.find(probe.panel, "ptzHome").clicked()
            ProbeItems.find(probe.panel, "ptzPresets").clicked()
            probe.report("ptz commands popup=" + probe.panel.openPopup)
            listed.start()
        }
    }
    // The site's presets in the pop-up, then where the row to click is.
    Timer {
        id: listed
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            var popup = ProbeItems.find(probe.panel, "ptzPanelParts").item.presetPanel
            var list = ProbeItems.find(popup.contentItem, "ptzList")
            var names = list && list.visible ? list.getNameList() : []
            var at = names.indexOf("Entrance")
            var row = at < 0 ? null : ProbeItems.find(list, "selectionListView").itemAtIndex(at)
            var point = row ? ProbeItems.steadyPoint(probe, row) : ""
            if (!point && --left > 0)
                return
            stop()
            probe.report("ptz presets=" + names.join(",") + " entrance at=" + (point || "none"))
            closed.start()
        }
    }
    Timer {
        id: closed
        interval: 100
        repeat: true
        property int left: 300
        onTriggered: {
            if (probe.panel.openPopup !== "" && --left > 0)
                return
            stop()
            probe.report("ptz chosen popup=[" + probe.panel.openPopup + "]")
        }
    }
}
