import QtQuick 2.15
import KExtension.Preferences 1.0
import "../Panel"
import "../Button"
import "."

// The logical-tree picker: the tree with its search and check boxes, "Close" and "Select"
// (which hands over the selected tree ids).
Panel {
    id: root

    property bool showAllVisible: false
    property bool useWhiteBackgroundStyle: true
    readonly property alias components: body
    readonly property var selectedIDList: body.selectedIDList

    signal cancel()
    signal selected(var selectedTreeIdList)

    function setModel(model) { body.setModel(model) }
    function selectAll() { body.selectAll() }
    function clearSelection() { body.clearSelection() }
    // the ids last handed over: "Close" goes back to them
    property var _applied: []
    function close() {
        body.setSelectedIDList(_applied)
        cancel()
    }
    function apply() {
        _applied = body.selectedIDList.slice()
        selected(_applied.slice())
    }

    readonly property var _common: Preferences.settings.style && Preferences.settings.style.common
                                   ? Preferences.settings.style.common : ({})

    width: 320
    height: 480
    radius: 4
    color: useWhiteBackgroundStyle ? "#ffffff"
                                   : (_common.settings && _common.settings.dialogColor !== undefined
                                      ? _common.settings.dialogColor : "#2a2d31")

    LogicalTreeSelectionComponts {
        id: body
        objectName: "logicalTreeSelection"
        anchors.fill: parent
        anchors.margins: 12
        anchors.bottomMargin: 12 + buttons.height + 12
        useWhiteBackgroundStyle: root.useWhiteBackgroundStyle
        showAllVisible: root.showAllVisible
        showAllDeviceStringRightMargin: 4
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        spacing: 8
        TextButton {
            objectName: "logicalTreeClose"
            text: qsTr("Close")
            minWidth: 80
            onClicked: root.close()
        }
        TextButton {
            objectName: "logicalTreeSelect"
            text: qsTr("Select")
            minWidth: 80
            buttonColor: "#1c8cd4"
            textColor: "#ffffff"
            enabled: body.hasSelectedID
            onClicked: root.apply()
        }
    }
}
