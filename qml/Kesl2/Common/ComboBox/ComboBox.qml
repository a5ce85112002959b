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

    // whether the list, opened below the box, would pass the bottom of `area` (a row is as high as
    // the box)
    function listPassesBottomOf(area) {
        if (!area || typeof area.mapFromItem !== "function")
            return false
        var count = dropList.model && dropList.model.count !== undefined ? dropList.model.count : 0
        return area.mapFromItem(root, 0, height).y + Math.min(count, showMaxItemCount) * height > area.height
    }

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
