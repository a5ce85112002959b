import QtQuick 2.15

// A capacity bar: the background, the reserved share and the used share over it (0 to 1 each).
Rectangle {
    id: root

    property real usedRatio: 0
    property real reservedRatio: 0

    function _clamp(r) { return isNaN(r) ? 0 : Math.max(0, Math.min(1, r)) }

    height: 6
    color: "#44494e"

    Rectangle {
        objectName: "capacityReserved"
        height: parent.height
        width: parent.width * root._clamp(root.reservedRatio)
        color: "#8a8f94"
    }
    Rectangle {
        objectName: "capacityUsed"
        height: parent.height
        width: parent.width * root._clamp(root.usedRatio)
        color: root._clamp(root.usedRatio) < 0.8 ? "#3598db" : "#de744e"
    }
}
