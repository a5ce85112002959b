import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/NAS"
import "qrc:/Kesl2/Common/NAS/VolumeRules.js" as Rules
import "StorageFixtures.js" as Fx

// The volume chooser: gauges, the free-space rule, the default selection and what it reports for
// the recording groups.
TestCase {
    id: tc
    name: "Volumes"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component {
        id: controlComponent
        VolumeControl { width: 700 }
    }

    function make(volumeRows, groupRows, defaultSelection) {
        var c = createTemporaryObject(controlComponent, tc, {
            volumeModel: modelFixture.build(Fx.volumes(volumeRows)),
            recordingGroupModel: modelFixture.build(Fx.groups(groupRows)),
            defaultSelection: !!defaultSelection
        })
        tryVerify(function () { return c.totalVolumeAmount === c.volumeModel.count })
        return c
    }
    function button(c, i) {
        var b = findChild(c, "volumeButton" + i)
        verify(b, "volume " + i)
        return b
    }
    function vol(root, size, avail, system, nas) {
        return { rootPathRole: root, sizeRole: size, availableSizeRole: avail, isSystemRole: !!system,
                 isNASRole: !!nas, isRecoverRole: false }
    }
    function selected(c) {
        var out = []
        for (var i = 0; i < c.totalVolumeAmount; ++i)
            out.push(button(c, i).checked)
        return out
    }

    function test_gauge_data() {
        return [
            { tag: "half used", size: 1000, avail: 500, height: 14, colour: "#3598db" },
            { tag: "texts", size: "1000", avail: "250", height: 21, colour: "#3598db" },
            { tag: "just below 80 %", size: 1000, avail: 201, height: 22.372, colour: "#3598db" },
            { tag: "80 % used", size: 1000, avail: 200, height: 22.4, colour: "#de744e" },
            { tag: "empty", size: 1000, avail: 1000, height: 0, colour: "#3598db" },
            { tag: "more free than size", size: 1000, avail: 1001, height: 28, colour: "#de744e" },
            { tag: "no size", size: 0, avail: 0, height: 28, colour: "#de744e" }
        ]
    }
    function test_gauge(d) {
        fuzzyCompare(Rules.gaugeHeight(d.size, d.avail, 28), d.height, 0.001)
        compare(Rules.gaugeColor(d.size, d.avail), d.colour)
        // the drawn gauge follows the rule
        var c = make([vol("D:/", d.size, d.avail)])
        var gauge = findChild(button(c, 0), "diskGauge")
        fuzzyCompare(gauge.height, d.height, 0.001)
        verify(Qt.colorEqual(gauge.color, d.colour))
    }

    function test_shown_path_and_marks() {
        var c = make(undefined, [{ idRole: "g1", pathListRole: ["D:\\Recordings"] }])
        var paths = [0, 1, 2, 3].map(function (i) { return findChild(button(c, i), "volumePath").text })
        compare(paths, ["C:", "D:\\Recordings", "E:", "\\\\nas1\\rec"])
        compare(button(c, 1).tooltip.text, "D:\\Recordings")
        verify(findChild(button(c, 3), "diskNASMark").visible)
        verify(!findChild(button(c, 0), "diskNASMark").visible)
    }

    function test_free_space_minimum_data() {
        return [
            { tag: "exactly 5,000,000", avail: 5000000, keeps: false },
            { tag: "exactly 5,000,000 as text", avail: "5000000", keeps: false },
            { tag: "5,000,001", avail: 5000001, keeps: true },
            { tag: "5,000,001 as text", avail: "5000001", keeps: true },
            { tag: "not a number", avail: "n/a", keeps: false }
        ]
    }
    function test_free_space_minimum(d) {
        var c = make([vol("D:/", 900000000, d.avail), vol("F:/", 900000000, 90000000)])
        var revised = 0
        c.manualRevised.connect(function () { ++revised })
        Fx.click(tc, button(c, 0))
        compare(revised, 1)
        compare(button(c, 0).checked, d.keeps)
        compare(c.selectedVolumeAmount, d.keeps ? 1 : 0)
        compare(c.warningVisible, !d.keeps)
        if (!d.keeps)
            compare(findChild(c, "volumeSpaceTip").text,
                    "Not enough free disk space for recording storage.\nMinimum 5G disk space is required")
        // a click on another volume hides the tip
        Fx.click(tc, button(c, 1))
        verify(!c.warningVisible)
        compare(c.selectedVolumeAmount, d.keeps ? 2 : 1)
    }

    function test_default_selection_data() {
        return [
            { tag: "lone system volume with space", rows: [vol("C:/", 9e7, 6e7, true)], sel: [true] },
            { tag: "lone system volume without space", rows: [vol("C:/", 9e7, 5e6, true)], sel: [false] },
            { tag: "system and data volume", rows: [vol("C:/", 9e7, 6e7, true), vol("D:/", 9e7, 6e7)],
              sel: [false, true] },
            { tag: "data volume without space", rows: [vol("C:/", 9e7, 6e7, true), vol("D:/", 9e7, 4e6)],
              sel: [false, false] },
            { tag: "the fixture's four", rows: undefined, sel: [false, true, false, true] }
        ]
    }
    function test_default_selection(d) {
        var c = make(d.rows, [], true)
        compare(selected(c), d.sel)
        compare(c.selectedVolumeAmount, d.sel.filter(function (s) { return s }).length)
        // without default selection nothing starts selected
        var plain = make(d.rows, [], false)
        compare(plain.selectedVolumeAmount, 0)
    }

    // C: system, D: data, E: full, \\nas1\rec
    function test_group_reports_data() {
        return [
            { tag: "no groups", groups: [], select: [true, true, false, false],
              inGroup: [false, false, false, false], unused: [0, 1], remove: [] },
            { tag: "one group on D", groups: [{ idRole: "g1", pathListRole: ["D:\\Recordings"] }],
              select: [true, false, false, true], inGroup: [false, true, false, false], unused: [0, 3],
              remove: [{ groupID: "g1", path: "D:\\Recordings" }] },
            { tag: "two groups list D and the NAS",
              groups: [{ idRole: "g1", pathListRole: ["D:\\Recordings", "\\\\nas1\\rec"] },
                       { idRole: "g2", pathListRole: ["D:\\Recordings"] }],
              select: [false, false, false, false], inGroup: [false, true, false, true], unused: [],
              remove: [{ groupID: "g1", path: "D:\\Recordings" }, { groupID: "g1", path: "\\\\nas1\\rec" },
                       { groupID: "g2", path: "D:\\Recordings" }] },
            { tag: "a group path of no volume", groups: [{ idRole: "g1", pathListRole: ["Z:\\Old"] }],
              select: [true, true, false, false], inGroup: [false, false, false, false], unused: [0, 1],
              remove: [] }
        ]
    }
    function test_group_reports(d) {
        var c = make(undefined, d.groups)
        for (var i = 0; i < d.select.length; ++i)
            button(c, i).checked = d.select[i]
        compare(c.getUnusedVolumeIdx(), d.unused)
        compare(c.getRemoveVolumeInfo(), d.remove)
        c.selectVolumeInRecGroup()
        compare(selected(c), d.inGroup)
    }

    function test_removed_selected_volume_counts_down() {
        var c = make([vol("C:/", 9e7, 6e7, true), vol("D:/", 9e7, 6e7)], [], true)
        compare(c.selectedVolumeAmount, 1)
        modelFixture.refill(c.volumeModel, Fx.volumes([vol("C:/", 9e7, 4e6, true)]))
        tryCompare(c, "selectedVolumeAmount", 0)
        compare(c.totalVolumeAmount, 1)
    }
}
