// Shared by the point-of-sale suites (imported into each document, so it sees the harness's context):
// server time in UTC, the fixture topology behind the station list and a transaction model.

var DAY = 86400000

function prepare() {
    zoneClock.use("UTC")
    var models = benchControl.loadTopology("topology")
    POSManagerPlugin.clearCalls()
    POSManagerPlugin.hasPrevPage = false
    POSManagerPlugin.hasNextPage = false
    TopologyMgtPlugin.returns = { getFailoverTopologyModelWithoutRedundantServer: models.failoverTopology }
    framework.clearRecords()
    return models
}

// UTC milliseconds of today (by server time) at h:m:s, `days` days back.
function at(days, h, m, s) {
    var now = new Date()
    return Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate() - days, h, m, s)
}

function dateText(ts) { return zoneClock.dateTimeString(ts, _GProperty_.sysDateFmt) }

// A transaction row: machine posId, number no, total, time ts and a receipt.
function transaction(posId, machineName, no, total, ts, goods) {
    return { idRole: posId, nameRole: machineName, transactionNoRole: no, totalRole: total,
             dateTimeRole: dateText(ts), timestampRole: ts, cashierRole: "Ann", paymentRole: total + 10,
             changeRole: 10, goodsListRole: goods || [{ Name: "Tea", Number: "2", Total: "4" }] }
}

// The plug-in hands out this model of transactions (built now).
function useTransactions(rows) {
    var model = modelFixture.build({ kind: "transaction", items: rows })
    POSManagerPlugin.returns = { getPOSTransactionModel: model }
    return model
}

function machines(n) {
    var out = []
    for (var i = 1; i <= n; ++i)
        out.push({ CamID: "C_" + i, POSID: "P" + i, Name: "Register " + i })
    return out
}
