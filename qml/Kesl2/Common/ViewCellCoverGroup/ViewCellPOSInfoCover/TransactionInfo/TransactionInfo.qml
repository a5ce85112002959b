import QtQuick 2.15
import KExtension.Preferences 1.0
import "."

// A transaction as a receipt: the head, the goods and the payment in a column 25 px inside a dark
// panel, parts 20 px apart with a divider between them. The panel is as wide as its widest part;
// with a positive maxPanelHeight a taller receipt is cut to it, the goods giving up the room.
Rectangle {
    id: root

    property string dateTimeStr: ""
    property string transNo: ""
    property string cashier: ""
    property var mdTransInfo: []
    property var total: 0
    property var payment: 0
    property var change: 0
    property bool totalHighlight: false
    property real maxPanelHeight: -1
    property int txtStyle: Text.Outline
    readonly property int margin: 25
    readonly property int partSpacing: 20
    readonly property real widestPart: Math.max(basic.width, goods.width, payment.width)
    readonly property real fixedHeight: basic.height + payment.height + 4 * partSpacing + 2 * margin
    readonly property real naturalHeight: fixedHeight + goods.naturalHeight
    readonly property bool truncated: maxPanelHeight > 0 && naturalHeight > maxPanelHeight

    function getTransNum() { return goods.count }
    function getListItem(row) {
        var item = goods.rowItem(row)
        if (item)
            goods.currentRow = row
        return item ? item : undefined
    }
    function getTransListItemValue(index, propertyName) {
        var item = goods.rowItem(index)
        if (!item || item[propertyName] === undefined)
            return ""
        return item[propertyName]
    }

    color: "#cc000000"
    radius: (Preferences.settings.style && Preferences.settings.style.common
             && Preferences.settings.style.common.radius !== undefined) ? Preferences.settings.style.common.radius : 3
    width: widestPart + 2 * margin
    height: truncated ? maxPanelHeight : naturalHeight

    Column {
        x: root.margin
        y: root.margin
        spacing: root.partSpacing
        BasicInfo {
            id: basic
            objectName: "basicInfo"
            dateTimeStr: root.dateTimeStr
            transNo: root.transNo
            cashier: root.cashier
        }
        Rectangle {
            objectName: "receiptDivider"
            width: root.widestPart
            height: 1
            color: "#ffffff"
            opacity: 0.3
        }
        GoodsInfo {
            id: goods
            objectName: "goodsInfo"
            goods: root.mdTransInfo || []
            givenHeight: root.truncated ? root.maxPanelHeight - root.fixedHeight : -1
        }
        Rectangle {
            width: root.widestPart
            height: 1
            color: "#ffffff"
            opacity: 0.3
        }
        Item {
            width: root.widestPart
            height: payment.height
            PaymentInfo {
                id: payment
                objectName: "paymentInfo"
                anchors.right: parent.right
                total: root.total
                payment: root.payment
                change: root.change
                totalHighlight: root.totalHighlight
            }
        }
    }
}
