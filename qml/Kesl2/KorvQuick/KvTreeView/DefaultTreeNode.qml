import QtQuick 2.15
import "."

// The plain text row of a KvTreeView.
BaseTreeNode {
    id: root

    property alias nodeInfo: label

    contentWidth: Math.max(label.implicitWidth + 2 * _GProperty_.kvTreeView.txtMargin, host ? host.nodeWidth : 0)

    Text {
        id: label
        objectName: "nodeText"
        x: _GProperty_.kvTreeView.txtMargin
        anchors.verticalCenter: parent.verticalCenter
        text: root.nodeName
        textFormat: Text.PlainText
        color: _GProperty_.kvTreeView.txtColor
        font.pixelSize: 14
    }
}
