import QtQuick 2.15

// The folder icon beside a tree row with children: open while expanded, else a dark or (with
// darkCollapseBranch false) light closed folder. The style binds expanded to the row's state.
Item {
    id: root

    property bool expanded: false
    property bool darkCollapseBranch: true
    readonly property alias source: img.source

    implicitWidth: 16
    implicitHeight: 16

    Image {
        id: img
        objectName: "branchIcon"
        anchors.fill: parent
        sourceSize: Qt.size(16, 16)
        source: root.expanded ? "../../img/icon_global_folder_open.svg"
                              : (root.darkCollapseBranch ? "../../img/icon_global_folder_dark.svg"
                                                         : "../../img/icon_global_folder.svg")
    }
}
