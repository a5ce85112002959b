import QtQuick 2.15
import "../../Common/Button"

// The control bar: previous range, the date fields, next range in the middle; the step and size
// sliders on the right. When the bar is too narrow the fields move to the left of the sliders.
Item {
    id: root

    property var qryRecInfo: [{ nodeIDs: [], path: "" }]
    property alias intervalSec: intervalSlider.intervalSec
    readonly property alias dateTime: dateTime
    readonly property alias intervalSlider: intervalSlider
    readonly property alias scaleSlider: scaleSlider
    readonly property int sizeIndex: Math.round(scaleSlider.value)
    readonly property bool narrow: core.narrow

    signal previousRange()
    signal nextRange()
    signal startChosen(real timestamp)
    signal endChosen(real timestamp)
    signal intervalChosen(int intervalSec)

    implicitHeight: Math.max(dateTime.implicitHeight, 60) + 20

    QtObject {
        id: core
        readonly property real slidersWidth: sliders.width + 20
        readonly property real fieldsWidth: fields.width
        readonly property bool narrow: (root.width - fieldsWidth) / 2 < slidersWidth
    }

    Row {
        id: fields
        objectName: "rangeFields"
        spacing: 10
        y: 10
        x: core.narrow ? 20 : Math.round((root.width - width) / 2)
        IconTextButton {
            objectName: "previousRangeButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            extraWidth: 0
            extraHeight: 0
            buttonColor: "transparent"
            iconSourceSize: Qt.size(24, 24)
            iconSource: "../../img/btn_thumbnail_previous.svg"
            tooltip.text: qsTr("Previous")
            enabled: dateTime.valid
            onClicked: if (buttonTypeEnum === Qt.LeftButton) root.previousRange()
        }
        ThumbnailSearchDateTimeSetting {
            id: dateTime
            objectName: "thumbnailDateTime"
            width: implicitWidth
            height: implicitHeight
            qryRecInfo: root.qryRecInfo
            onStartChosen: root.startChosen(timestamp)
            onEndChosen: root.endChosen(timestamp)
        }
        IconTextButton {
            objectName: "nextRangeButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            extraWidth: 0
            extraHeight: 0
            buttonColor: "transparent"
            iconSourceSize: Qt.size(24, 24)
            iconSource: "../../img/btn_thumbnail_next.svg"
            tooltip.text: qsTr("Next")
            enabled: dateTime.valid
            onClicked: if (buttonTypeEnum === Qt.LeftButton) root.nextRange()
        }
    }

    Row {
        id: sliders
        spacing: 20
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        SnapshotIntervalSlider {
            id: intervalSlider
            objectName: "snapshotIntervalSlider"
            onIntervalChosen: root.intervalChosen(intervalSec)
        }
        SnapshotScaleSlider {
            id: scaleSlider
            objectName: "snapshotScaleSlider"
        }
    }
}
