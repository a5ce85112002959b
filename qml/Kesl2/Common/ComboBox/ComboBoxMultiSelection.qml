import QtQuick 2.15
import "../../fonts"
import KExtension.Preferences 1.0
import "../../KorvQuick/KvComboBox"

// The product's multi-selection combo box; `boundary` is the item it must stay inside.
KvComboBoxMultiSelection {
    id: root

    property var boundary: parent

    textFont: RobotoRegular.name
    radius: (Preferences.settings.style && Preferences.settings.style.common
             && Preferences.settings.style.common.radius !== undefined) ? Preferences.settings.style.common.radius : 3
}
