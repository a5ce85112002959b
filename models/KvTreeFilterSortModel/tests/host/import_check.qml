// Loaded by Kesl2 in engine mode: imports the filter-and-sort module (no native instance exists in the
// program), filters and sorts a list through it and reports the rows through the host's log, then quits.
import QtQml 2.15
import QtQml.Models 2.15
import com.korvane.kvtreefiltersortmodel 1.0

QtObject {
    property ListModel source: ListModel {}
    property KvTreeFilterSortModel proxy: KvTreeFilterSortModel {
        sourceModel: source
    }

    // A ListModel numbers its roles from 0 in the order it first meets them; 258 fillers put "nameRole"
    // at 258, the proxy's data role.
    function row(name) {
        var r = {}
        for (var i = 0; i < 258; ++i)
            r["pad" + i] = 0
        r.nameRole = name
        return r
    }

    Component.onCompleted: {
        source.append(row("Camera 2"))
        source.append(row("door"))
        source.append(row("camera 1"))
        source.append(row("CAMERA 3"))
        proxy.setStringFilter("", "cam")
        proxy.setSort("", KvTreeFilterSortModel.Descending)
        var rows = []
        for (var i = 0; i < proxy.rowCount(); ++i)
            rows.push(proxy.data(proxy.index(i, 0), 258))
        framework.LogInfo("PROXY rows=" + rows.join("|") + " rule=" + KvTreeFilterSortModel.CompareRule.InsensitiveSubStr,
                          "Test", "Proxy")
        quitTimer.start()
    }

    property Timer quitTimer: Timer { interval: 0; onTriggered: Qt.quit() }
}
