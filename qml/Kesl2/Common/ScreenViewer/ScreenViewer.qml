import QtQuick 2.15

// One delegate per screen of screenInfoList, each placing itself on the map.
Item {
    id: root
    property var screenInfoList: []
    property alias delegate: repeater.delegate
    readonly property int count: repeater.count

    function getDelegateItem(index) {
        return repeater.itemAt(index)
    }

    Repeater {
        id: repeater
        model: root.screenInfoList
    }
}
