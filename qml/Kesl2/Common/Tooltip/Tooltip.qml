import QtQuick 2.15
import "../../KorvQuick/KvTip"
import "../../fonts"

// The product's tip: KvTip in the product font.
KvTip {
    font.family: RobotoRegular.name
}
