import QtQuick 2.15
import "TransactionInfo"

// Shows one transaction as a receipt panel in the top-left corner for five seconds; a new one
// replaces it and gets its own five seconds. A cover smaller than half of 1024 x 768 shows nothing
// and drops a shown panel.
Item {
    id: root

    property string nodeID: ""
    property real maxPanelHeight: 100
    property real transactionInfoTopMargin: 0
    property real transactionInfoLeftMargin: 0
    readonly property bool transactionInfoAvailable: width >= 512 && height >= 384
    readonly property var panel: loader.item
    readonly property int showTime: 5000

    function show(dateTimeStr, transNo, cashier, goodsList, total, totalHighlight, payment, change) {
        if (!transactionInfoAvailable)
            return
        core.record = { dateTimeStr: String(dateTimeStr === undefined ? "" : dateTimeStr),
                        transNo: String(transNo === undefined ? "" : transNo),
                        cashier: String(cashier === undefined ? "" : cashier),
                        goods: Array.isArray(goodsList) ? goodsList : [],
                        total: total, totalHighlight: totalHighlight === true, payment: payment, change: change }
        loader.active = true
        timer.restart()
    }
    function hide() {
        timer.stop()
        loader.active = false
    }

    onNodeIDChanged: hide()
    onVisibleChanged: if (!visible) hide()
    onTransactionInfoAvailableChanged: if (!transactionInfoAvailable) hide()

    QtObject {
        id: core
        property var record: ({})
    }
    Timer {
        id: timer
        interval: root.showTime
        onTriggered: root.hide()
    }
    Loader {
        id: loader
        objectName: "transactionInfoLoader"
        active: false
        x: root.transactionInfoLeftMargin
        y: root.transactionInfoTopMargin
        sourceComponent: TransactionInfo {
            objectName: "transactionInfo"
            maxPanelHeight: root.maxPanelHeight
            dateTimeStr: core.record.dateTimeStr
            transNo: core.record.transNo
            cashier: core.record.cashier
            mdTransInfo: core.record.goods
            total: core.record.total
            payment: core.record.payment
            change: core.record.change
            totalHighlight: core.record.totalHighlight
        }
    }
}
