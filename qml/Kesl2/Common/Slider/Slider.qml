import QtQuick 2.15
import "../../fonts"
import "../../KorvQuick/KvSlider"

// The product's KvSlider in its fonts.
KvSlider {
    fontFamily: RobotoRegular.name
    tipFontFamily: RobotoRegular.name
}
