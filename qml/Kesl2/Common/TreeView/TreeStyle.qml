import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

// The light look of the product's trees: a 19-pixel scroll bar whose 11-pixel handle sits in the
// middle of its track, arrow buttons (turned for a horizontal bar) and folder branch icons.
TreeViewStyle {
    id: style

    property color scrollbarBgColor: "#e6e6e6"
    property color handleColor: "#cfcfcf"
    property url incrementControlSource: "../../img/btn_global_downward_black.svg"
    property url decrementControlSource: "../../img/btn_global_upward_black.svg"
    property int scrollbarSize: 19
    property real scrollbarRadius: 4
    property int handleSize: 11
    property int margin: (scrollbarSize - handleSize) / 2
    // closed folders: dark icons, or light ones on dark trees
    property bool darkCollapseBranch: true
    property bool roundHandle: false

    backgroundColor: scrollbarBgColor
    alternateBackgroundColor: scrollbarBgColor
    indentation: 30
    transientScrollBars: false
    handleOverlap: 0

    branchDelegate: BranchDelegate {
        expanded: styleData.isExpanded
        darkCollapseBranch: style.darkCollapseBranch
    }
    scrollBarBackground: Rectangle {
        objectName: "scrollTrack"
        implicitWidth: style.scrollbarSize
        implicitHeight: style.scrollbarSize
        color: style.scrollbarBgColor
    }
    handle: Item {
        implicitWidth: style.scrollbarSize
        implicitHeight: style.scrollbarSize
        Rectangle {
            objectName: "scrollHandle"
            anchors.centerIn: parent
            width: styleData.horizontal ? parent.width - 2 * style.margin : style.handleSize
            height: styleData.horizontal ? style.handleSize : parent.height - 2 * style.margin
            radius: style.roundHandle ? style.handleSize / 2 : style.scrollbarRadius
            color: style.handleColor
        }
    }
    incrementControl: Item {
        implicitWidth: style.scrollbarSize
        implicitHeight: style.scrollbarSize
        Image {
            anchors.centerIn: parent
            source: style.incrementControlSource
            rotation: styleData.horizontal ? -90 : 0
        }
    }
    decrementControl: Item {
        implicitWidth: style.scrollbarSize
        implicitHeight: style.scrollbarSize
        Image {
            anchors.centerIn: parent
            source: style.decrementControlSource
            rotation: styleData.horizontal ? -90 : 0
        }
    }
    frame: Rectangle {
        color: style.scrollbarBgColor
        border.color: style.scrollbarBgColor
    }
}
