import QtQuick 2.15
import "../../KorvQuick/KvTextArea"
import "../../fonts"

// The product's text area: grey text in the product font.
KvTextArea {
    textColor: "#616161"
    textAreaTxtInfo.font.family: RobotoRegular.name
    textAreaTxtInfo.font.pixelSize: 14
}
