import QtQuick 2.15
import "."

// The product's "add" button: the plus icon before the text.
IconTextButton {
    iconSource: "../../img/btn_global_add.svg"
    iconWidth: 20
    iconHeight: 20
    iconClip: true
    iconFillMode: Image.Pad
    span: 5
    extraWidth: 10
    extraHeight: 0
}
