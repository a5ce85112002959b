import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15 as QQC2
import "qrc:/Kesl2/KorvQuick/KvComboBox"

// Both boxes over the same 10k-row model, each in its own window so that each gets the keys.
Item {
    property alias kvWindow: kvWin
    property alias peerWindow: peerWin
    property alias kv: kvBox
    property alias peer: peerBox

    Window {
        id: kvWin
        width: 400
        height: 400
        visible: true
        Item {
            id: kvHost
            anchors.fill: parent
            KvComboBox { id: kvBox; x: 20; y: 20; host: kvHost; dropList.model: benchModel }
        }
    }
    Window {
        id: peerWin
        width: 400
        height: 400
        visible: true
        QQC2.ComboBox {
            id: peerBox
            x: 20
            y: 20
            width: 200
            model: benchModel
            textRole: "nameRole"
        }
    }
}
