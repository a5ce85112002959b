import QtQuick 2.15
import ".."
import "."

// An icon (the button's iconSource) and a text side by side. A button created without a width
// (or with flexibleWidth) sizes itself to its content plus extraWidth, again whenever the content
// changes; likewise the height with extraHeight.
KvButton {
    id: root

    property font textFont: Qt.font({ pixelSize: 14 })
    property color textColor: KvIconTextButtonAppearance.textColor
    property color disabledTextColor: KvIconTextButtonAppearance.disabledTextColor
    property int extraWidth: KvIconTextButtonAppearance.extraWidth
    property int extraHeight: KvIconTextButtonAppearance.extraHeight
    property int span: KvIconTextButtonAppearance.span
    property int contentWidth: 0
    property bool flexibleWidth: false
    property bool flexibleHeight: false
    property bool textLeftAnchor: false
    property int textLeftMargin: 0
    property int iconWidth: 0
    property int iconHeight: 0
    property int iconFillMode: Image.Stretch
    property bool iconClip: false

    style: KvIconTextButtonStyle {}

    QtObject {
        id: core
        // decided on the first sizing: the owner gave no width or height
        property var autoWidth: undefined
        property var autoHeight: undefined
    }

    // Called by the style whenever the content row's implicit size changes.
    function contentSized(w, h) {
        if (core.autoWidth === undefined) {
            core.autoWidth = width === 0
            core.autoHeight = height === 0
        }
        contentWidth = w
        if (core.autoWidth || flexibleWidth)
            width = w + extraWidth
        if (core.autoHeight || flexibleHeight)
            height = h + extraHeight
    }
}
