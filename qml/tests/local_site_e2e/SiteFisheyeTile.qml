import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// A tile of one of the site's dewarped cameras under its effects layer: the ceiling fisheye camera
// C_20 unless told another (their lens facts in the media server's stream answer). The tile reaches
// one with the address, ports and credentials of camera C_1 of the same server, as the program finds
// them for its cameras.
Item {
    property alias tile: tile
    property alias effects: effects
    property string cameraId: "C_20"

    ViewCell {
        id: listed
        nodeID: "C_1"
        visible: false
    }

    KvViewCell {
        id: tile
        property bool isEmpty: false
        anchors.fill: parent
        camId: cameraId
        ip: listed.ip
        rtspPort: listed.rtspPort
        username: listed.username
        password: listed.password
        windowsADAuth: listed.windowsADAuth
        sslEnable: listed.sslEnable
    }

    VideoShaderEffects {
        id: effects
        viewCell: tile
    }
}
