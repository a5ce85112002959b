import QtQuick 2.15
import "../../fonts"
import "../../KorvQuick/KvRightClickMenu"
import "."

// The data sub-menu: whether the cell shows the data of its bound outside source. The choice goes
// to the operation log.
KvRightClickMenu {
    id: root
    objectName: "dataBrennixOptions"

    property var cellBase: null
    property var logManagerPlugin: typeof LogManagerPlugin !== "undefined" ? LogManagerPlugin : null

    signal showDataItemClicked(bool checked)
    signal clicked()

    optTxtFamily: RobotoRegular.name
    menuModel: [
        MenuOption {
            id: dataOpt
            text: qsTr("Show data"); hasCheckBox: true; toggled: true
        }
    ]

    function setup(cell, showExternalData) {
        cellBase = cell
        dataOpt.checked = !!showExternalData
        refresh()
    }

    onOptionSelected: {
        showDataItemClicked(checked)
        if (logManagerPlugin)
            logManagerPlugin.addOperationalLog("ShowData", [{ param: checked ? "true" : "false" },
                                                            { param: cellBase ? cellBase.nodeID : "", type: "camera" }])
        clicked()
    }
}
