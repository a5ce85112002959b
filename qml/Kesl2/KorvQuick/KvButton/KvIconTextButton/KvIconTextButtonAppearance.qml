pragma Singleton
import QtQuick 2.15

// Defaults of the icon-and-text buttons.
QtObject {
    property color textColor: "#ffffff"
    property color disabledTextColor: "#ffffff"
    property int extraWidth: 20
    property int extraHeight: 10
    property int span: 10
}
