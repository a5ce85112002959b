import QtQuick 2.15
import "."

// The goods of a receipt: the header "Item", "QTY", "Price" and one 30-px row per good, each value
// under its header. A column is as wide as its header or its widest value, whichever is wider, the
// values counted up to 200 px (longer ones are cut in the middle). Highlighted goods show in the
// highlight colour. Given a height below its natural one (givenHeight >= 0) it shows the rows that
// fit above a 30-px strip with the truncation mark.
Item {
    id: root

    property var goods: []
    property real givenHeight: -1
    readonly property int rowHeight: 30
    readonly property int columnSpacing: 30
    readonly property int maxValueWidth: 200
    readonly property real naturalHeight: header.height + rowHeight * rows.count
    readonly property bool truncated: givenHeight >= 0 && givenHeight < naturalHeight
    readonly property int count: rows.count
    property int currentRow: -1
    property real nameWidth: core.headerWidth(nameTitle)
    property real numberWidth: core.headerWidth(numberTitle)
    property real totalWidth: core.headerWidth(totalTitle)

    width: nameWidth + numberWidth + totalWidth + 2 * columnSpacing
    height: truncated ? givenHeight : naturalHeight

    function rowItem(row) {
        return row >= 0 && row < rows.count ? rows.itemAt(row) : null
    }

    onGoodsChanged: core.measure()

    QtObject {
        id: core
        function headerWidth(title) { return Math.ceil(title.implicitWidth) }
        function widest(key) {
            var w = 0
            for (var i = 0; i < root.goods.length; ++i) {
                metrics.text = String(root.goods[i][key] === undefined ? "" : root.goods[i][key])
                w = Math.max(w, Math.ceil(metrics.advanceWidth))
            }
            return Math.min(w, root.maxValueWidth)
        }
        // A new, non-empty list sets the columns; an emptied one keeps them.
        function measure() {
            if (!root.goods || root.goods.length === 0)
                return
            root.nameWidth = Math.max(headerWidth(nameTitle), widest("name"))
            root.numberWidth = Math.max(headerWidth(numberTitle), widest("number"))
            root.totalWidth = Math.max(headerWidth(totalTitle), widest("total"))
        }
    }
    TextMetrics {
        id: metrics
        font: nameTitle.font
    }

    Row {
        id: header
        spacing: root.columnSpacing
        TransactionInfoText { id: nameTitle; state: "title"; text: qsTr("Item") }
        TransactionInfoText { id: numberTitle; state: "title"; text: qsTr("QTY") }
        TransactionInfoText { id: totalTitle; state: "title"; text: qsTr("Price") }
    }
    Item {
        id: listArea
        objectName: "goodsList"
        y: header.height
        width: root.width
        height: root.truncated ? Math.max(0, root.givenHeight - header.height - root.rowHeight)
                               : root.rowHeight * rows.count
        clip: true
        Column {
            Repeater {
                id: rows
                model: root.goods
                Item {
                    readonly property string name: String(modelData.name === undefined ? "" : modelData.name)
                    readonly property string number: String(modelData.number === undefined ? "" : modelData.number)
                    readonly property string total: String(modelData.total === undefined ? "" : modelData.total)
                    readonly property bool highlight: modelData.highlight === true
                    readonly property string textState: highlight ? "highlighted" : "value"
                    objectName: "goodsRow_" + index
                    width: root.width
                    height: root.rowHeight
                    TransactionInfoText {
                        objectName: "goodsName"
                        x: 0
                        width: root.nameWidth
                        anchors.bottom: parent.bottom
                        state: parent.textState
                        text: parent.name
                    }
                    TransactionInfoText {
                        objectName: "goodsNumber"
                        x: root.nameWidth + root.columnSpacing
                        width: root.numberWidth
                        anchors.bottom: parent.bottom
                        state: parent.textState
                        text: parent.number
                    }
                    TransactionInfoText {
                        objectName: "goodsTotal"
                        x: root.nameWidth + root.numberWidth + 2 * root.columnSpacing
                        width: root.totalWidth
                        anchors.bottom: parent.bottom
                        state: parent.textState
                        text: parent.total
                    }
                }
            }
        }
    }
    Item {
        objectName: "truncatedStrip"
        visible: root.truncated
        y: listArea.y + listArea.height
        width: root.width
        height: root.rowHeight
        Image {
            objectName: "truncatedMark"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            source: "../../../../img/icon_global_truncated.svg"
        }
    }
}
