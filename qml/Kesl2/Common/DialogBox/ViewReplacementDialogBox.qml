import QtQuick 2.15
import "../../fonts"
import "../ComboBox"
import "."

// Picks the view that the current view replaces. The drop-down lists the rows of `sourceModel`.
DialogBox {
    id: dlg

    property var sourceModel: null
    property alias viewList: combo

    signal btnReplaceClicked(string replaceViewId)

    objectName: "viewReplaceDlgBox"
    height: 270
    actionButtonText: qsTr("Replace")
    enableActionButton: combo.selectedIds.length > 0

    function init(appliedViewId) {
        combo.dropList.model = sourceModel
        var count = sourceModel && sourceModel.count !== undefined ? sourceModel.count : 0
        if (count === 0) {
            combo.dropList.cleanSelectIDList(false)
            return
        }
        var id = String(appliedViewId)
        if (sourceModel.FindItemRow(id) < 0)
            id = String(sourceModel.FindItemValue(0, "idRole"))
        combo.dropList.setSelectIDList([id])
    }
    function _replace() {
        if (combo.selectedIds.length > 0)
            btnReplaceClicked(combo.selectedIds[0])
    }

    onBtnActionClicked: _replace()

    content: Column {
        spacing: 14
        Text {
            width: 305
            text: qsTr("Replace selected view with current view")
            wrapMode: Text.Wrap
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        ComboBox {
            id: combo
            objectName: "viewReplaceCombo"
            width: 200
            showMaxItemCount: 4
            host: dlg.contentItem
            onEnterPressed: if (!opened) dlg._replace()
        }
    }
}
