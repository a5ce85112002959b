import QtQuick 2.15

// A known NAS server: its host name with the logon domain under it.
NASListRow {
    iconSource: "../../img/storage/icon_nas_server.svg"
}
