import QtQuick 2.15

// The marker of a link to another map: the map icon.
Camera {
    source: "qrc:/Kesl2/img/icon_emap_camera_map.svg"
}
