import QtQuick 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "../../fonts"
import "."

// The display-information editor of a cell: which fields its bars show and in which order, and
// which overlays it draws. run(cell) reads the cell; "Apply" fills the result properties, emits
// apply() and then close(); "Cancel" only emits close(). The opener destroys the editor, and its
// window with it.
Item {
    id: root

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    readonly property alias viewModel: vm
    readonly property alias displayPanel: display
    readonly property alias settingsPanel: settings
    readonly property alias footerPanel: footer
    readonly property alias window: win
    readonly property var styleCommon: Preferences.settings.style ? Preferences.settings.style.common : null

    // The result.
    property var displayOptions: [[], []]
    property bool applyToAll: false
    property bool fitRatio: false
    property bool showPOSTransactions: false
    property bool showExternalData: false
    property bool showVCARules: true
    property bool showMotionWindows: false
    property bool showRuleName: true
    property bool showCellMotion: true
    property bool showTrackingBlock: true
    property bool showExclusiveArea: true
    property bool showHumanDetectionArea: true

    signal apply()
    signal close()

    function run(cell) {
        vm.initialize(cell)
        if (root.hostWindow) {
            win.x = root.hostWindow.x + (root.hostWindow.width - win.width) / 2
            win.y = root.hostWindow.y + (root.hostWindow.height - win.height) / 2 - 30
        }
        win.show()
    }

    function applyResult() {
        var result = vm.serialize()
        for (var key in result)
            root[key] = result[key]
        apply()
        close()
    }

    ViewDisplaySettingsPanelViewModel { id: vm }

    Window {
        id: win
        objectName: "displaySettingsWindow"
        width: 926
        height: 555
        flags: Qt.Dialog | Qt.FramelessWindowHint
        modality: Qt.ApplicationModal
        transientParent: root.hostWindow
        color: root.styleCommon && root.styleCommon.settings && root.styleCommon.settings.dialogColor
               ? root.styleCommon.settings.dialogColor : "#2a2d31"
        title: qsTr("Edit display information")

        Item {
            id: page
            objectName: "displaySettingsPage"
            anchors.fill: parent

            Text {
                id: titleText
                objectName: "displaySettingsTitle"
                x: 30
                y: 20
                text: win.title
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: 16
            }
            Rectangle {
                id: divider
                y: titleText.y + titleText.height + 15
                width: parent.width
                height: 1
                color: "#ffffff"
                opacity: 0.1
            }
            DisplayPanel {
                id: display
                objectName: "displayPanel"
                x: 30
                y: divider.y + 30
                width: settings.x - 60
                height: settings.height
                viewModel: vm
                dragRoot: page
            }
            SettingsPanel {
                id: settings
                objectName: "settingsPanel"
                x: parent.width - width - 30
                y: divider.y + 30
                viewModel: vm
            }
            FooterPanel {
                id: footer
                objectName: "displaySettingsFooter"
                width: parent.width
                anchors.bottom: parent.bottom
                viewModel: vm
                onApply: root.applyResult()
                onCancel: root.close()
            }
        }
    }
}
