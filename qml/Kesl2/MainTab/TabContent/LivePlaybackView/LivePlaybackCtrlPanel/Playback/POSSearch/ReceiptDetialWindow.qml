import QtQuick 2.15
import "../../../../../../Common/NotificationBox"
import "../../../../../../KorvQuick/KvScrollArea"
import "../../../../../../Common/ViewCellCoverGroup/ViewCellPOSInfoCover/TransactionInfo"

// The receipt of a found transaction in a window of its own: the receipt panel of the cells, whole,
// in a scroll area.
NotificationBox {
    id: root
    objectName: "receiptDetailWindow"

    property alias receipt: info

    // record: {transNo, dateTimeStr, cashier, total, payment, change, goods: [{name, number, total, highlight}]}
    function setReceipt(record) {
        info.transNo = String(record.transNo === undefined ? "" : record.transNo)
        info.dateTimeStr = String(record.dateTimeStr === undefined ? "" : record.dateTimeStr)
        info.cashier = String(record.cashier === undefined ? "" : record.cashier)
        info.total = record.total
        info.payment = record.payment
        info.change = record.change
        info.totalHighlight = false
        info.mdTransInfo = Array.isArray(record.goods) ? record.goods : []
        scroll.scrollToYPosition(0)
    }

    title: qsTr("Receipt details")
    width: 400
    defaultHeight: 450
    maxHeight: 450
    cntMargin: 20
    notificationTextInfo.visible: false

    KvScrollArea {
        id: scroll
        objectName: "receiptScroll"
        parent: root.contentPanel
        anchors.fill: parent
        horizontalBarPolicy: ScrollBarType.disabled
        TransactionInfo {
            id: info
            objectName: "receiptInfo"
        }
    }
}
