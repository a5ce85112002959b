pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property string normal: "0"
    readonly property string processing: "1"
    readonly property string successWithAnimation: "2"
    readonly property string success: "3"
    readonly property string fail: "4"
}
