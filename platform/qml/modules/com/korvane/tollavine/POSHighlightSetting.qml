import QtQuick 2.15

// The editor of the point-of-sale text filter rules: each rule pairs a field (one of ruleOptions,
// records {id, name}) with a keyword. A rule is added with the "+" row and removed with its "x";
// a click on the field cycles through the options. getSettings() gives the rules with a keyword as
// [{field, keyword}], in order; importData(list) replaces the rules by such a list.
Item {
    id: root

    property var ruleOptions: []
    property int ruleOptionWidth: 190
    property int tagBoxWidth: 190
    property var host: null
    property real availableHeight: 400
    property int rowHeight: 30
    property int rowSpacing: 6
    // the rules and the "+" row, as the column lays them out
    readonly property real cntHeightOfHLSetting: Math.min(availableHeight,
                                                          (rules.count + 1) * rowHeight + rules.count * rowSpacing)

    signal bgClicked()

    function importData(list) {
        rules.clear()
        ;(list || []).forEach(function (r) {
            rules.append({ field: String(r.field !== undefined ? r.field : _firstOption()),
                           keyword: String(r.keyword !== undefined ? r.keyword : "") })
        })
    }
    function getSettings() {
        var out = []
        for (var i = 0; i < rules.count; ++i) {
            var r = rules.get(i)
            if (r.keyword.trim() !== "")
                out.push({ field: r.field, keyword: r.keyword.trim() })
        }
        return out
    }
    function addRule(field, keyword) {
        rules.append({ field: String(field !== undefined ? field : _firstOption()),
                       keyword: String(keyword !== undefined ? keyword : "") })
    }

    function _firstOption() { return ruleOptions.length > 0 ? String(ruleOptions[0].id) : "" }
    function _nameOf(id) {
        for (var i = 0; i < ruleOptions.length; ++i)
            if (String(ruleOptions[i].id) === id)
                return String(ruleOptions[i].name)
        return id
    }
    function _nextOption(id) {
        for (var i = 0; i < ruleOptions.length; ++i)
            if (String(ruleOptions[i].id) === id)
                return String(ruleOptions[(i + 1) % ruleOptions.length].id)
        return _firstOption()
    }

    implicitHeight: cntHeightOfHLSetting
    height: cntHeightOfHLSetting
    width: ruleOptionWidth + tagBoxWidth + 40

    ListModel { id: rules }

    MouseArea {
        anchors.fill: parent
        onClicked: root.bgClicked()
    }

    Column {
        id: column
        width: root.width
        spacing: root.rowSpacing
        Repeater {
            model: rules
            Row {
                objectName: "hlRule_" + index
                spacing: 6
                Rectangle {
                    objectName: "hlRuleField"
                    width: root.ruleOptionWidth
                    height: root.rowHeight
                    radius: 3
                    color: "#d4d4d4"
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 10
                        text: root._nameOf(model.field)
                        color: "#101010"
                        font.pixelSize: 14
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: rules.setProperty(index, "field", root._nextOption(model.field))
                    }
                }
                Rectangle {
                    width: root.tagBoxWidth
                    height: root.rowHeight
                    radius: 3
                    color: "#ffffff"
                    clip: true
                    TextInput {
                        objectName: "hlRuleKeyword"
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        verticalAlignment: TextInput.AlignVCenter
                        text: model.keyword
                        font.pixelSize: 14
                        onTextEdited: rules.setProperty(index, "keyword", text)
                    }
                }
                Text {
                    objectName: "hlRuleRemove"
                    width: 20
                    height: root.rowHeight
                    verticalAlignment: Text.AlignVCenter
                    text: "\u00d7"
                    color: "#ffffff"
                    font.pixelSize: 16
                    MouseArea { anchors.fill: parent; onClicked: rules.remove(index) }
                }
            }
        }
        Text {
            objectName: "hlRuleAdd"
            height: root.rowHeight
            verticalAlignment: Text.AlignVCenter
            text: "+"
            color: "#ffffff"
            font.pixelSize: 18
            MouseArea { anchors.fill: parent; onClicked: root.addRule() }
        }
    }
}
