import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The first sign-in to the empty site, driven by the test's pointer: the probe only reports what
// the main panel shows and where to click. It reports the database-path page (its headline, the
// site's volumes and whether the set-up wizard waits under it) with the point of the data volume's
// button (clicked), then Next once the volume is chosen (clicked: the site's server takes the
// folder), then the set-up wizard as it shows once the page has gone: its headline, step and the
// cameras it found on the site's network.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    // 0 the data volume, 1 Next, 2 the wizard, 3 done
    property int step: 0
    property string lastPoint: ""

    function databasePage() {
        var loader = ProbeItems.findInWindow(probe, "databasePathSetting")
        return loader && loader.item && loader.visible ? loader.item : null
    }
    function wizard() {
        var loader = ProbeItems.findInWindow(probe, "autoSetup")
        return loader && loader.item && loader.visible ? loader.item : null
    }
    function volumes(page) {
        var out = []
        for (var i = 0; ; ++i) {
            var button = ProbeItems.find(page, "databaseVolume" + i)
            if (!button)
                break
            out.push(button.path)
        }
        return out.join(",")
    }
    function rows(model) {
        var out = []
        for (var i = 0; model && i < model.count; ++i) {
            var r = model.get(i)
            out.push(r.ipRole + ":" + r.brandNameRole)
        }
        return out.join(",")
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 60 s
        property int left: 300
        onTriggered: {
            if (--left <= 0) {
                stop()
                var w = probe.wizard()
                probe.report("emptysite stuck step=" + probe.step + " page=" + !!probe.databasePage()
                             + " wizard=" + !!w + " wizardStep=" + (w ? w.wizardStep : -1))
                return
            }
            var next = function () { probe.step += 1; left = 300 }
            var page = probe.databasePage()
            if (probe.step === 0) {
                var volume = page ? ProbeItems.find(page, "databaseVolume1") : null
                if (!volume)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite database headline="
                                            + ProbeItems.find(page, "databasePathHeadline").headlineText
                                            + " volumes=" + probe.volumes(page) + " wizardUnder=" + !!probe.wizard()
                                            + " volume", volume))
                    next()
            } else if (probe.step === 1) {
                var chosen = page ? ProbeItems.find(ProbeItems.find(page, "databaseVolume1"), "databaseVolumeTick") : null
                var apply = page ? ProbeItems.find(page, "btnDatabaseNext") : null
                if (!chosen || !chosen.visible || !apply || !apply.enabled)
                    return
                if (ProbeItems.reportSteady(probe, "emptysite chosen path=" + page.volumeList.serverDatabasePath + " next",
                                            apply))
                    next()
            } else if (probe.step === 2) {
                var w = probe.wizard()
                var devices = w && w.addDeviceLoader.item
                if (page || !devices || devices.isSearching || !ProbeItems.shown(devices))
                    return
                probe.report("emptysite wizard step=" + w.wizardStep + " headline=" + w.headline.headlineText
                             + " rows=" + probe.rows(devices.deviceModel) + " databasePath=" + ServerInfoPlugin.databasePath)
                next()
                stop()
            }
        }
    }
}
