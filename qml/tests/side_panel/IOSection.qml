import QtQuick 2.15
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Liveview/IODeviceGroup"

// The inputs-and-outputs section at the size the side panel gives it.
Item {
    property alias section: io
    width: 380
    height: 700
    IODeviceGroup { id: io; anchors.fill: parent }
}
