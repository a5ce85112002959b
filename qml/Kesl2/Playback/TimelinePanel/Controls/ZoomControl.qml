import QtQuick 2.15
import "../../../KorvQuick/KvTimeline"
import "."

// Zoom out and zoom in of the timeline. After a click a tip on the clicked button tells the span
// the timeline then shows (zoomScale, bound to the timeline's level, has changed by then).
Item {
    id: root

    property int zoomScale: KvTimelineRange._3day
    property var hostWindow: null
    readonly property alias zoomTip: tip

    signal clickZoomIn()
    signal clickZoomOut()

    width: 64
    height: 30

    // "1 minute", "12 minute", "1 hour" ... "3 day": the span of a zoom level
    function spanText(level) {
        var spans = [[1, "min"], [12, "min"], [1, "hr"], [3, "hr"], [6, "hr"], [12, "hr"], [1, "day"], [3, "day"]]
        var s = spans[level]
        if (!s)
            return ""
        if (s[1] === "min")
            return qsTr("%1 minute").arg(s[0])
        if (s[1] === "hr")
            return qsTr("%1 hour").arg(s[0])
        return qsTr("%1 day").arg(s[0])
    }

    ZoomButton {
        id: zoomOut
        objectName: "zoomOutButton"
        picture: "../../../img/btn_timeline_zoom_out.svg"
        tipText: qsTr("Zoom out timeline")
        hostWindow: root.hostWindow
        enabled: root.zoomScale < KvTimelineRange._3day
        onClicked: {
            hideTip()
            root.clickZoomOut()
            tip.showOn(zoomOut, root.spanText(root.zoomScale))
        }
    }
    ZoomButton {
        id: zoomIn
        objectName: "zoomInButton"
        x: 34
        picture: "../../../img/btn_timeline_zoom_in.svg"
        tipText: qsTr("Zoom in timeline")
        hostWindow: root.hostWindow
        enabled: root.zoomScale > KvTimelineRange._1min
        onClicked: {
            hideTip()
            root.clickZoomIn()
            tip.showOn(zoomIn, root.spanText(root.zoomScale))
        }
    }

    ZoomButtonTip {
        id: tip
        objectName: "zoomButtonTip"
        z: 100
    }
}
