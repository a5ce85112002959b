import QtQuick 2.15
import "../../KorvQuick/KvListGroupView"
import "../../fonts"

// The product's grouped view: its fonts.
KvListGroupView {
    titleFontFamily: RobotoRegular.name
    itemFontFamily: RobotoRegular.name
}
