import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/Kesl2/Common/Table/DeviceTableViewer"

DeviceTableViewer {
    width: 400
    height: 200
    TableViewColumn { role: "deviceName"; title: "Device"; width: 150 }
    TableViewColumn { role: "deviceID"; title: "Id"; width: 150 }
}
