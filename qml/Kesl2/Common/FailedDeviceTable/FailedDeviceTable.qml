import QtQuick 2.15
import QtQuick.Controls 1.4
import "../../fonts"
import "../../KorvQuick/KvTableViewer"

// The channels a server refused, one row each: address, port, channel and why.
Item {
    id: root

    readonly property alias rows: rows
    readonly property alias viewer: viewer
    // the height that shows every row, its title and a margin
    readonly property int contentHeight: (rows.count + 1) * viewer.rowHeight + 20

    function messageOf(errorCode) {
        return String(errorCode) === "8046000B" ? qsTranslate("VariableTrans", "Failed to connect")
                                                : qsTranslate("VariableTrans", "Failed to add")
    }
    function setFailedDeviceInfo(failedDeviceInfo) {
        rows.clear()
        for (var i = 0; i < (failedDeviceInfo || []).length; ++i) {
            var e = failedDeviceInfo[i]
            for (var k = 0; k < e.channels.length; ++k)
                rows.append({ deviceIP: String(e.deviceIP), devicePort: String(e.devicePort),
                              channel: String(e.channels[k]), message: messageOf(e.errorCodes[k]) })
        }
    }

    ListModel { id: rows }

    WizardTableViewer {
        id: viewer
        objectName: "failedDeviceTableViewer"
        anchors.fill: parent
        model: rows
        sortIndicatorVisible: false
        defaultSortingColIdx: -1
        enableRowClickabed: false

        TableViewColumn { role: "deviceIP"; title: qsTr("IP"); width: Math.round(viewer.width * 0.3); movable: false }
        TableViewColumn { role: "devicePort"; title: qsTr("Port"); width: Math.round(viewer.width * 0.15); movable: false }
        TableViewColumn { role: "channel"; title: qsTr("Channel"); width: Math.round(viewer.width * 0.15); movable: false }
        TableViewColumn { role: "message"; title: qsTr("Error"); movable: false
            width: viewer.width - Math.round(viewer.width * 0.3) - 2 * Math.round(viewer.width * 0.15) - 2 }
    }
}
