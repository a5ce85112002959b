import QtQuick 2.15

// Tooltip settings of a button: the tip is created in `host` (the button's top item by default).
QtObject {
    property string text: ""
    property font font: Qt.font({ pixelSize: 14 })
    property Item host: null
    property real z: 1000
}
