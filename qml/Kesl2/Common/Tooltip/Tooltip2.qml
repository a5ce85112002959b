import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../KorvQuick/KvTip"
import "../../fonts"

// The Quick Controls 2 tooltip in the product's tip look.
ToolTip {
    id: root
    property real maxPanelWidth: 220
    readonly property bool multiLine: text.indexOf("\n") >= 0

    delay: 600
    timeout: 5000
    leftPadding: 14
    rightPadding: 14
    topPadding: multiLine ? 10 : 0
    bottomPadding: multiLine ? 10 : 0
    width: Math.min(implicitWidth, maxPanelWidth)

    background: Rectangle {
        color: "#fcfcb2"
        radius: KvTipAppearance.radius
    }
    contentItem: Text {
        text: root.text
        font.family: RobotoRegular.name
        font.pixelSize: 14
        color: "#282828"
        lineHeightMode: Text.FixedHeight
        lineHeight: 30
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
}
