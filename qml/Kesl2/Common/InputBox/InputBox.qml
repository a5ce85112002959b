import QtQuick 2.15
import "../../KorvQuick/KvInputBox"
import "../../fonts"

// The product's input box: grey text, a faint border; the first one made switches every box to the
// product font.
KvInputBox {
    textColor: "#616161"
    border.width: 1
    border.color: "#38616161"
    focusHighlight.radius: radius

    Component.onCompleted: {
        if (KvInputBoxStyle.fontFamily !== RobotoRegular.name) {
            KvInputBoxStyle.fontFamily = RobotoRegular.name
            KvInputBoxStyle.fontWeight = Font.Normal
        }
    }
}
