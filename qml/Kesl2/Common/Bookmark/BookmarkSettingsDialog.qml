import QtQuick 2.15
import "../../fonts"
import "../DialogBox"
import "../ComboBox"

// Chooses what the star button of a playback cell adds: ten seconds from the time shown, or a span
// chosen on the timeline. Opens on the stored choice; "Apply" stores the choice and closes.
//   BookmarkSettingsDialog { id: dlg; onApplyCustomizeSetting: ... }   dlg.openDialog()
DialogBox {
    id: dlg

    property alias settings: settingsControl

    signal applyDefaultSetting()
    signal applyCustomizeSetting()

    objectName: "bookmarkSettingsDialog"
    title: qsTr("Set up default duration")
    height: 230
    actionButtonText: qsTr("Apply")

    function openDialog() {
        var stored = settingsControl.get()
        typeBox.dropList.setSelectIDList([stored.type])
        open()
    }

    onBtnActionClicked: {
        var type = core.selectedType()
        if (type === settingsControl.customize) {
            settingsControl.set(settingsControl.customize, -1)
            applyCustomizeSetting()
        } else {
            settingsControl.set(settingsControl.defaultType, settingsControl.defaultDuration)
            applyDefaultSetting()
        }
        close()
    }
    onBtnCancelClicked: close()

    BookmarkSettingsControl { id: settingsControl }

    QtObject {
        id: core
        function selectedType() {
            var ids = typeBox.selectedIds
            return ids && ids.length > 0 ? String(ids[0]) : settingsControl.defaultType
        }
    }

    ListModel { id: types }

    content: Column {
        spacing: 10
        ComboBox {
            id: typeBox
            objectName: "bookmarkSettingTypeBox"
            z: 2
            width: 200
            height: 30
            host: dlg.contentItem
            Component.onCompleted: {
                types.append({ idRole: settingsControl.defaultType,
                               nameRole: qsTr("%1s").arg(settingsControl.defaultDuration) })
                types.append({ idRole: settingsControl.customize, nameRole: qsTr("Customize") })
                dropList.model = types
                dropList.canEmpty = false
                dropList.setSelectIDList([settingsControl.defaultType])
            }
        }
        Text {
            objectName: "customizeHint"
            visible: core.selectedType() === settingsControl.customize && !typeBox.opened
            text: qsTr("Customize duration on timeline")
            color: "#afafaf"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
}
