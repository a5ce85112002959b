import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls
import "."

// The product's on/off switch.
Controls.Switch {
    style: SwitchStyle {}
}
