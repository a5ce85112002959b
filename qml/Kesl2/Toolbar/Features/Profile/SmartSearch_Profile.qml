import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The SmartSearch feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var tab: ({
        type: MainTabType.smartSearch,
        unique: false,
        source: "qrc:/Kesl2/MainTab/TabContent/SmartSearchView/SmartSearchView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_smart_search.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Smart search II")
    })
}
