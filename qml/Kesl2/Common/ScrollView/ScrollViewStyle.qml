import QtQuick 2.15
import QtQuick.Controls.Styles 1.4 as Styles

// Quick Controls 1 scroll views in the look of the product's thin bars.
Styles.ScrollViewStyle {
    id: style
    property color scrollbarBgColor: "#1affffff"
    property color scrollbarHandleColor: "#80ffffff"
    property int scrollbarSize: 11
    property int handleSize: 5
    readonly property real margin: (scrollbarSize - handleSize) / 2
    property url decrementControlUrl: "../../img/btn_scrollbar_upward.svg"
    property url incrementControlUrl: "../../img/btn_scrollbar_downward.svg"

    transientScrollBars: false
    scrollBarBackground: Rectangle {
        implicitWidth: style.scrollbarSize
        implicitHeight: style.scrollbarSize
        color: style.scrollbarBgColor
    }
    handle: Item {
        implicitWidth: style.scrollbarSize
        implicitHeight: style.scrollbarSize
        Rectangle {
            anchors.fill: parent
            anchors.margins: style.margin
            radius: width / 2
            color: style.scrollbarHandleColor
        }
    }
    decrementControl: Image {
        source: style.decrementControlUrl
        sourceSize: Qt.size(style.scrollbarSize, style.scrollbarSize)
        visible: styleData.horizontal === false
    }
    incrementControl: Image {
        source: style.incrementControlUrl
        sourceSize: Qt.size(style.scrollbarSize, style.scrollbarSize)
        visible: styleData.horizontal === false
    }
}
