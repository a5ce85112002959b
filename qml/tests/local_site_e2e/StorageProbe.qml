import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The database-path dialog as the site's server opens it, driven by the test's pointer: the probe
// only reports what the dialog shows and where to click. It reports the dialog (its message and
// size) with the point of its folder button, the storage chooser (its size, the site's volumes, no
// NAS tab and no recovery box) with the point of the system volume's row, then of Add, the chosen
// path with the point of Apply, the refusal (the folder holds files) with the folder button again,
// the data volume's row, Add, Apply, and at last the database folder the server keeps once the
// dialog has gone.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property int step: 0
    property string lastPoint: ""

    function dialog() {
        var checker = ProbeItems.findInWindow(probe, "serverDatabasePathChecker")
        var dlg = checker ? checker.dialog : null
        return dlg && dlg.visible ? dlg : null
    }
    function chooser(dlg) {
        var panel = dlg ? ProbeItems.find(dlg.contentItem, "newStoragePanel") : null
        var list = panel ? ProbeItems.find(panel, "serverStorageList") : null
        return list && list.count >= 2 && ProbeItems.shown(list) ? panel : null
    }
    function rows(list) {
        var out = []
        for (var i = 0; i < list.count; ++i)
            out.push(list.rowAt(i).rootPath)
        return out.join(",")
    }
    function text(t) {
        return t.replace(/\n/g, "|")
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 60 s
        property int left: 300
        onTriggered: {
            var dlg = probe.dialog()
            if (--left <= 0) {
                stop()
                probe.report("dbpath stuck step=" + probe.step + " dialog=" + !!dlg)
                return
            }
            var next = function () { probe.step += 1; left = 300 }
            var c = dlg ? dlg.contentItem : null
            var panel = probe.chooser(dlg)
            var list = panel ? ProbeItems.find(panel, "serverStorageList") : null
            var input = c ? ProbeItems.find(c, "databasePathInput") : null
            var apply = c ? ProbeItems.find(c, "btnApply") : null
            if (probe.step === 0 || probe.step === 4) {
                var warning = c ? ProbeItems.find(c, "databasePathWarning") : null
                if (!dlg || dlg.chooserOpen || (probe.step === 4 && (dlg.logic.busy || warning.text === "")))
                    return
                if (ProbeItems.reportSteady(probe, probe.step === 0
                                            ? "dbpath dialog size=" + dlg.width + "x" + dlg.height + " message="
                                              + ProbeItems.find(c, "databasePathMessage").text + " apply=" + apply.enabled
                                              + " folder"
                                            : "dbpath refused warning=" + probe.text(warning.text) + " open=" + !!dlg
                                              + " folder", ProbeItems.find(c, "btnDatabaseFolder")))
                    next()
            } else if (probe.step === 1 || probe.step === 5) {
                if (!panel)
                    return
                if (ProbeItems.reportSteady(probe, "dbpath chooser" + (probe.step === 1 ? "" : " again") + " size=" + dlg.width + "x" + dlg.height + " rows="
                                            + probe.rows(list) + " tabs=" + ProbeItems.find(panel, "storageNavigationBar").visible
                                            + " recovery=" + ProbeItems.find(panel, "storageInfoRecovery").visible
                                            + " row", list.rowAt(probe.step === 1 ? 0 : 1)))
                    next()
            } else if (probe.step === 2 || probe.step === 6) {
                var add = panel ? ProbeItems.find(panel, "btnStorageAdd") : null
                if (!add || !add.enabled || list.currentIndex !== (probe.step === 2 ? 0 : 1))
                    return
                if (ProbeItems.reportSteady(probe, "dbpath row current=" + list.currentIndex + " add", add))
                    next()
            } else if (probe.step === 3 || probe.step === 7) {
                if (!dlg || dlg.chooserOpen || input.text === "" || !apply.enabled)
                    return
                if (ProbeItems.reportSteady(probe, "dbpath chosen path=" + input.text + " size=" + dlg.width + "x"
                                            + dlg.height + " apply", apply))
                    next()
            } else if (probe.step === 8) {
                if (dlg)
                    return
                stop()
                probe.report("dbpath taken databasePath=" + ServerInfoPlugin.databasePath)
            }
        }
    }
}
