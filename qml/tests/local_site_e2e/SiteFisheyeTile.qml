import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// A tile of the site's ceiling fisheye camera C_20 under its effects layer. The camera is served by
// the media server (its lens facts in the stream's answer) but not listed in the topology: the tile
// reaches it with the address, ports and credentials of a listed camera of the same server, as the
// program finds them for its cameras.
Item {
    property alias tile: tile
    property alias effects: effects

    ViewCell {
        id: listed
        nodeID: "C_1"
        visible: false
    }

    KvViewCell {
        id: tile
        property bool isEmpty: false
        anchors.fill: parent
        camId: "C_20"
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
