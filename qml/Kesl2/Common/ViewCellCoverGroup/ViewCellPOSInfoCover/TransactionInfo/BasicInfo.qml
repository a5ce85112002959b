import QtQuick 2.15
import "."

// The head of a receipt: its date text, the transaction number and the cashier.
Column {
    id: root

    property string dateTimeStr: ""
    property string transNo: ""
    property string cashier: ""

    spacing: 16

    TransactionInfoText {
        objectName: "receiptDateTime"
        text: root.dateTimeStr
    }
    Row {
        TransactionInfoText { state: "title"; text: qsTr("Transaction No.") + ": " }
        TransactionInfoText { objectName: "receiptTransNo"; text: root.transNo }
    }
    Row {
        TransactionInfoText { state: "title"; text: qsTr("Cashier") + ": " }
        TransactionInfoText { objectName: "receiptCashier"; text: root.cashier }
    }
}
