import QtQuick 2.15
import "."

// The foot of a receipt, right-aligned: total (highlighted when it matched a rule), payment and
// change, as plain numbers.
Column {
    id: root

    property var total: 0
    property var payment: 0
    property var change: 0
    property bool totalHighlight: false

    function plain(v) {
        var n = Number(v)
        return v === undefined || v === null || v === "" || isNaN(n) ? "" : String(n)
    }

    spacing: 16

    Row {
        anchors.right: parent.right
        TransactionInfoText {
            state: root.totalHighlight ? "highlighted" : "title"
            text: qsTr("Total") + ": "
        }
        TransactionInfoText {
            objectName: "receiptTotal"
            state: root.totalHighlight ? "highlighted" : "value"
            text: root.plain(root.total)
        }
    }
    Row {
        anchors.right: parent.right
        TransactionInfoText { state: "title"; text: qsTr("Payment") + ": " }
        TransactionInfoText { objectName: "receiptPayment"; text: root.plain(root.payment) }
    }
    Row {
        anchors.right: parent.right
        TransactionInfoText { state: "title"; text: qsTr("Change") + ": " }
        TransactionInfoText { objectName: "receiptChange"; text: root.plain(root.change) }
    }
}
