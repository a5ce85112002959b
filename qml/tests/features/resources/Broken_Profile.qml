import QtQuick 2.15

Item {
    readonly property var toolbar: NoSuchType {}
}
