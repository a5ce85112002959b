import QtQuick 2.15
import ".."
import "."

// A button of text only: as wide as its text plus extraWidth, at most maxWidth and at least
// minWidth (the text elided to fit); as high as its text plus extraHeight when created without a
// height. Sized on completion and whenever the text's size, minWidth or maxWidth change.
KvButton {
    id: root

    property int minWidth: 0
    property var maxWidth: Infinity
    property int elide: Text.ElideMiddle
    property font textFont: Qt.font({ pixelSize: 14 })
    property color textColor: KvTextButtonAppearance.textColor
    property color disabledTextColor: KvTextButtonAppearance.disabledTextColor
    property int extraWidth: KvTextButtonAppearance.extraWidth
    property int extraHeight: KvTextButtonAppearance.extraHeight

    style: KvTextButtonStyle {}

    function resize() {
        if (!core.completed)
            return
        var w = Math.ceil(measure.implicitWidth) + extraWidth
        w = Math.max(Math.min(w, maxWidth), minWidth)
        width = w
        if (core.autoHeight)
            height = Math.ceil(measure.implicitHeight) + extraHeight
    }

    onMinWidthChanged: resize()
    onMaxWidthChanged: resize()

    // the text's natural size, whatever the shown text is elided to
    Text {
        id: measure
        visible: false
        text: root.text
        font: root.textFont
        textFormat: Text.PlainText
        // after the text (or font) has reached the measure, not before
        onImplicitWidthChanged: root.resize()
        onImplicitHeightChanged: root.resize()
    }

    QtObject {
        id: core
        property bool completed: false
        property bool autoHeight: false
    }

    Component.onCompleted: {
        core.autoHeight = height === 0
        core.completed = true
        resize()
    }
}
