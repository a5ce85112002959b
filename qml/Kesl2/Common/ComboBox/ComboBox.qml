import QtQuick 2.15
import "../../fonts"
import KExtension.Preferences 1.0
import "../../KorvQuick/KvComboBox"
import "."

// The product's KvComboBox: its font and corner radius, and optionally the full name of a cut row in a tip.
KvComboBox {
    id: root

    property bool enableTooltipWhenNameTruncated: false
    property alias truncatedNameTip: nameTip

    textFont: RobotoRegular.name
    radius: (Preferences.settings.style && Preferences.settings.style.common
             && Preferences.settings.style.common.radius !== undefined) ? Preferences.settings.style.common.radius : 3

    TruncatedNameTip {
        id: nameTip
        objectName: "truncatedNameTip"
        box: root
        enabled: root.enableTooltipWhenNameTruncated
    }
}
