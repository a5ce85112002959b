import QtQuick 2.15
import "qrc:/Kesl2/ServerDatabasePath"
import "ProbeItems.js" as ProbeItems

// The database-path dialog as the program runs it, made in the program's engine by the
// remote-control test plug-in and opened as the server's signal would: its folder button opens the
// new-storage panel over the site's volumes (the recording-management plug-in asks the server),
// the probe picks "D:/" and Add, and reports what the dialog shows at each step.
Item {
    id: probe
    signal report(string line)

    function find(item, name) { return ProbeItems.find(item, name) }

    ServerDatabasePathChecker { id: checker }

    // once the probe stands in the main window (the dialog's window belongs to it)
    Timer {
        running: true
        interval: 300
        onTriggered: {
            checker.openDialog()
            find(checker.dialog.contentItem, "btnDatabaseFolder").clicked()
            poll.start()
        }
    }

    // Waits for the site's volumes in the chooser, then picks the data volume.
    Timer {
        id: poll
        interval: 100
        repeat: true
        property int tries: 0
        onTriggered: {
            var dlg = checker.dialog
            if (!dlg) {
                stop()
                probe.report("storage dialog gone")
                return
            }
            var panel = find(dlg.contentItem, "newStoragePanel")
            var list = panel ? find(panel, "serverStorageList") : null
            if ((!list || list.count < 2) && ++tries < 200)
                return
            stop()
            var rows = []
            for (var i = 0; list && i < list.count; ++i)
                rows.push(list.rowAt(i).rootPath)
            probe.report("storage chooser size=" + dlg.width + "x" + dlg.height + " rows=" + rows.join(",")
                         + " tabs=" + find(panel, "storageNavigationBar").visible
                         + " recovery=" + find(panel, "storageInfoRecovery").visible)
            list.rowAt(1).clicked()
            find(panel, "btnStorageAdd").clicked()
            Qt.callLater(function () {
                probe.report("storage chosen path=" + find(dlg.contentItem, "databasePathInput").text
                             + " chooser=" + dlg.chooserOpen + " size=" + dlg.width + "x" + dlg.height)
                dlg.close()
            })
        }
    }
}
