import QtQuick 2.15
import "../../../js/Logger.js" as Logger
import "."

// The receipts of a live cell: every transaction the point-of-sale plug-in reports for this camera
// while the cover shows.
POSInfoCoverBase {
    id: root

    property var posManagerPlugin: typeof POSManagerPlugin !== "undefined" ? POSManagerPlugin : null

    function takeTransaction(posID, camID, transNo, dateTimeStr, transTotal, highlight, goodsList, cashier, payment, change) {
        var goods = Array.isArray(goodsList) ? goodsList : []
        Logger.debug("Recv transaction from plugin: pos id:" + posID + ", trans no:" + transNo + ", date:" + dateTimeStr
                     + ", total:" + transTotal + ", highlight:" + highlight + ", goods:" + goods.length,
                     "ViewCell POS Cover")
        for (var i = 0; i < goods.length; ++i) {
            var g = goods[i] || {}
            Logger.debug("good " + i + ": highlight:" + g.highlight + ", name:" + g.name + ", number:" + g.number
                         + ", total:" + g.total, "ViewCell POS Cover")
        }
        if (!visible || String(camID) !== nodeID)
            return
        show(dateTimeStr, transNo, cashier, goods, transTotal, highlight === true, payment, change)
    }

    Connections {
        target: typeof uifEnv !== "undefined" ? root.posManagerPlugin : null
        ignoreUnknownSignals: true
        function onTransaction(posID, camID, transNo, dateTimeStr, transTotal, highlight, goodsList, cashier, payment, change) {
            root.takeTransaction(posID, camID, transNo, dateTimeStr, transTotal, highlight, goodsList, cashier, payment, change)
        }
    }
}
