import QtQuick 2.15
import "../../../../Common/Button"

// Turns export mode on and off: the export picture, or a round cancel picture while the mode is on.
IconTextButton {
    id: root

    property bool exportActive: false

    width: 30
    height: 30
    extraWidth: 0
    extraHeight: 0
    radius: exportActive ? width / 2 : 0
    buttonColor: exportActive ? "#3a3f44" : "transparent"
    activeFocusOnPress: false
    iconSourceSize: Qt.size(24, 24)
    iconSource: exportActive ? (hovered ? "../../../../img/export/btn_export_cancel_hover.svg"
                                        : "../../../../img/export/btn_export_cancel.svg")
                             : !enabled ? "../../../../img/export/btn_export_disabled.svg"
                             : hovered ? "../../../../img/export/btn_export_hover.svg"
                                       : "../../../../img/export/btn_export.svg"
    tooltip.text: exportActive ? qsTr("Cancel") : qsTr("Export clips")
}
