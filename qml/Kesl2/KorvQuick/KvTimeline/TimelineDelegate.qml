import QtQuick 2.15
import "js/SrvDateCtrl.js" as SrvDateCtrl
import "../../js/ArabicString.js" as ArabicString

// One slice of the strip: ticks at its left edge and its middle, its start time right under the
// first tick and, on the midnight slice, the date after it; a mouse area that drives the hover
// cursor. The labels keep to the row between the ticks and the recording bars of the layer under
// the strip (centred on it): lower, they were drawn over the bars and could not be read.
// The labels are drawn from the font's own glyphs, as the tables' cells are: the scalable (distance
// field) glyphs cost a software renderer most of each frame of the strip, and while playback is
// followed the strip's 30 slices are drawn every frame.
Item {
    id: root
    property real utcTimestamp: 0
    property var timeline: null
    property string fontFamily: ""
    readonly property string timeText: SrvDateCtrl.getFormattedStr(utcTimestamp, "hh:mm:ss") || ""
    // a locale may write the digits in another script
    readonly property bool midnight: ArabicString.parse(timeText) === "00:00:00"

    signal hovered(real atX)
    signal left()
    signal clicked(var mouse, real atX)

    Rectangle {
        objectName: "sliceTick"
        width: 1
        height: 3
        color: "#919191"
    }
    Rectangle {
        x: Math.round(root.width / 2)
        width: 1
        height: 3
        color: "#919191"
    }
    Text {
        id: timeLabel
        objectName: "timeLabel"
        text: root.timeText
        x: 3
        y: 2
        color: "#919191"
        renderType: Text.NativeRendering
        font.pixelSize: 11
        font.letterSpacing: 2
        font.family: root.fontFamily
    }
    Text {
        objectName: "dateLabel"
        visible: root.midnight
        text: visible ? (SrvDateCtrl.getFormattedStr(root.utcTimestamp, typeof _GProperty_ !== "undefined" && _GProperty_
                                                     ? _GProperty_.sysDateFmt : Qt.locale().dateFormat(Locale.ShortFormat)) || "")
                      : ""
        x: timeLabel.x + timeLabel.width + 6
        y: timeLabel.y
        // up to the next slice's label: narrow slices shorten it rather than write over that one
        width: Math.max(0, root.width - x - 6)
        elide: Text.ElideRight
        color: "#fcfcfc"
        renderType: Text.NativeRendering
        font.pixelSize: 11
        font.family: root.fontFamily
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        onPositionChanged: root.hovered(mouse.x)
        onEntered: root.hovered(mouseX)
        onExited: root.left()
        onClicked: root.clicked(mouse, mouse.x)
    }
}
