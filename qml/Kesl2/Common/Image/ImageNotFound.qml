import QtQuick 2.15
import "."

// The "nothing found" picture, shown at showPos (a fraction of the parent's height) when asked.
SVGImage {
    property bool show: false
    property real showPos: 0.3

    source: "../../img/icon_global_no_result.svg"
    width: 120
    height: 120
    visible: show
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    y: parent ? parent.height * showPos : 0
}
