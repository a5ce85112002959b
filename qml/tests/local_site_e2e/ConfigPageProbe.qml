import QtQuick 2.15
import "qrc:/Kesl2/ConfigCommon"
import "qrc:/Kesl2/ConfigCommon/DeviceTree"

// A settings page as the program runs it, made in the program's engine by the remote-control test
// plug-in: the device tree over the site's topology (the topology plug-in's filtered model), the
// apply and cancel row, and the question before unsaved changes are abandoned. It reports the rows
// the tree shows with their icons, then asks the question over the main window.
ConfigPage {
    id: probe
    signal report(string line)
    width: 500
    height: 700

    Rectangle { anchors.fill: parent; color: "#2e3236" }
    DeviceTree {
        id: tree
        width: parent.width
        height: 640
        model: TopologyMgtPlugin.getFilteredStandardTopologyModel(probe)
    }
    CommandButtons {
        id: buttons
        x: parent.width - width - 10
        y: 650
        height: 30
        applyButtonEnabled: probe.hasDirty
        cancelButtonEnabled: probe.hasDirty
    }

    // Waits for the site's topology (the root station and what is under it), then reports.
    Timer {
        id: poll
        interval: 100
        repeat: true
        running: true
        property int tries: 0
        onTriggered: {
            var m = tree.model
            if ((!m || m.rowCount() === 0 || m.rowCount(m.index(0, 0)) === 0) && ++tries < 200)
                return
            stop()
            tree.expandRootItem()
            reporter.start()
        }
    }
    // a turn later: the rows have been made
    Timer {
        id: reporter
        interval: 50
        onTriggered: {
            var rows = []
            for (var row = 0; row < tree.__listView.count; ++row) {
                var d = tree.getItemDelegateObj(row)
                if (d)
                    rows.push(d.cameraName + "=" + String(d.iconSource).replace(/.*\//, "").replace(/\.svg$/, ""))
            }
            probe.report("config tree rows=" + tree.__listView.count + " " + rows.join(","))
            probe.hasDirty = true
            var asked = probe.actionDirtyCheck(function () { probe.report("config abandoned") })
            probe.report("config ask=" + asked + " apply=" + buttons.applyButton.enabled)
        }
    }
}
