import QtQuick 2.15
import "../../fonts"
import "../../KorvQuick/KvScrollArea"
import "SettingInfo"

// The switches of the editor under the title "Show", in the view model's order.
Item {
    id: root

    property var viewModel: null
    readonly property alias rows: rows

    width: 300
    height: 380

    function rowOf(key) {
        for (var i = 0; i < rows.count; ++i) {
            var item = rows.itemAt(i)
            if (item && item.key === key)
                return item
        }
        return null
    }

    Text {
        id: title
        text: qsTr("Show")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 16
    }
    KvScrollArea {
        y: title.height + 10
        width: root.width
        height: root.height - y
        color: "transparent"
        horizontalBarPolicy: ScrollBarType.disabled
        Column {
            width: root.width - 15
            Repeater {
                id: rows
                model: root.viewModel ? root.viewModel.settingList : null
                delegate: SettingsItemDelegate {
                    width: root.width - 15
                    viewModel: root.viewModel
                    key: model.key
                    name: model.name
                    type: model.type
                    checked: model.checked
                    shown: model.visible
                    selectedOption: model.selectedOption
                }
            }
        }
    }
}
