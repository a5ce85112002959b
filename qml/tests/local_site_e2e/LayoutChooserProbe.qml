import QtQuick 2.15
import "qrc:/Kesl2/LayoutSetupPanel"
import "qrc:/Kesl2/VideoPanel"
import "ProbeItems.js" as ProbeItems

// The layout chooser over the site's layout plug-in, beside a layout panel that takes its choice.
// Once the site's layouts are listed it reports the families, chooses the site's 3 x 3 layout (the
// panel switches to it), adds the chosen layout as a custom one (the server's answer makes it the
// choice), renames it and deletes it, each change listed again by the server.
Item {
    id: probe
    signal report(string line)
    width: 1700
    height: 800

    LayoutSetupPanel {
        id: chooser
        onLayoutChanged: panel.switchLayout({ cellnumber: selectedLayoutCellNum, cellRect: selectedLayoutCellRect })
    }
    LayoutPanel {
        id: panel
        x: 800
        width: 900
        height: 600
    }

    function families() {
        var out = []
        var m = chooser.mdLayout
        for (var i = 0; m && i < m.count; ++i) {
            var layouts = m.FindItemValue(i, "childModelRole")
            var names = []
            for (var j = 0; layouts && j < layouts.count; ++j)
                names.push(layouts.FindItemValue(j, "nameRole"))
            out.push(m.FindItemValue(i, "nameRole") + ":" + names.join(","))
        }
        return out.join("|")
    }
    function custom(id) { return ProbeItems.find(chooser.selfDefineBlock, "layoutItem_" + id) }

    // One step after another, each once its condition holds (a tenth of a second apart).
    property int step: 0
    property string added: ""
    Timer {
        running: true
        interval: 100
        repeat: true
        property int left: 600
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("chooser gave up at step " + probe.step)
                return
            }
            switch (probe.step) {
            case 0:
                if (!chooser.mdLayout || chooser.mdLayout.count === 0)
                    return
                probe.report("chooser families=" + probe.families() + " custom=" + chooser.selfDefineBlock.customCount)
                var nine = ProbeItems.find(chooser, "layoutItem_L_9")
                nine.layoutSnapshotClicked(nine.layoutId, nine.cellNum, nine.cellRect)
                probe.report("chooser chose=" + chooser.selectedLayoutId + " panel cells=" + panel.cellNum)
                ProbeItems.find(chooser, "addLayoutButton").clicked()
                probe.step = 1
                return
            case 1:
                if (chooser.selectedLayoutId === "L_9" || !probe.custom(chooser.selectedLayoutId))
                    return
                probe.added = chooser.selectedLayoutId
                var item = probe.custom(probe.added)
                probe.report("chooser added selected=" + probe.added.replace(/[0-9]+$/, "N") + " name="
                             + item.nameBox.text + " cells=" + item.cellNum + " chosen=" + item.isSelected)
                item.layoutNameChanged(probe.added, "Garage")
                probe.step = 2
                return
            case 2:
                if (probe.custom(probe.added).nameBox.text !== "Garage")
                    return
                probe.report("chooser renamed name=Garage")
                // As a drop on the delete target: it names what was dragged.
                chooser.selfDefineBlock.layoutRemoved(ProbeItems.find(probe.custom(probe.added), "layoutDragProxy"))
                probe.step = 3
                return
            case 3:
                if (probe.custom(probe.added))
                    return
                stop()
                probe.report("chooser deleted custom=" + chooser.selfDefineBlock.customCount)
                return
            }
        }
    }
}
