import QtQuick 2.15

// The look of a link to another map: the map icon under the map's name.
Camera {
    icon: "qrc:/Kesl2/img/icon_emap_camera_map.svg"
}
