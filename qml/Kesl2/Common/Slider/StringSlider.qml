import QtQuick 2.15
import "../../fonts"
import "../../KorvQuick/KvSlider"

// The product's KvStringSlider in its fonts.
KvStringSlider {
    fontFamily: RobotoRegular.name
    tipFontFamily: RobotoRegular.name
}
