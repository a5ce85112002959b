import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls
import "../../fonts"
import "."

// The product's check box; it takes the keyboard focus by Tab, never by a press.
Controls.CheckBox {
    id: root

    property int radius: CheckBoxAppearance.radius
    property color backgroundColor: CheckBoxAppearance.backgroundColor
    property color textColor: CheckBoxAppearance.textColor
    property color borderColor: CheckBoxAppearance.borderColor
    property color highlightColor: CheckBoxAppearance.highlightColor
    property string textFont: RobotoLight.name
    property int textSize: 14

    activeFocusOnPress: false
    activeFocusOnTab: true
    style: CheckBoxStyle {}
}
