import QtQuick 2.15

// What a search that found nothing shows.
Rectangle {
    objectName: "smartSearchNoResult"
    color: "#141618"

    Image {
        objectName: "noResultImage"
        anchors.centerIn: parent
        source: "../../../img/btn_global_not_found_2.svg"
    }
}
