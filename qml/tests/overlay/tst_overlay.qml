import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell/shapes.js" as Shapes
import "RecordingContext.js" as Recording
import "OverlayRecords.js" as Records

// The analytics overlay: its readers of rules and metadata (tables of records), the geometry and
// the camera projection against hand-computed points, what it paints in which order and colour
// (a recording context), and the rules a playing tile hands it.
TestCase {
    id: tc
    name: "Overlay"
    width: 640
    height: 360
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    Component {
        id: canvasComponent
        DrawMotionCanvas { width: 640; height: 360 }
    }
    Component {
        id: tileComponent
        KvViewCell {
            width: 640; height: 360
            ip: "10.0.0.100"
            username: "admin"
            password: "Adm1n-pass"
            camId: "C_1"
        }
    }

    function makeCanvas(props) {
        var c = createTemporaryObject(canvasComponent, tc, props || {})
        verify(c !== null)
        return c
    }
    // What a rule shape is, without its timers.
    function describe(s) {
        var pts = s.kind === "FlowPathCounting" ? s.segments : s.kind === "ExclusiveArea" || s.kind === "FieldDetection"
                ? s.polygon : s.linePoints
        return { kind: s.kind, name: s.name, points: JSON.parse(JSON.stringify(pts)) }
    }
    function shapes(c) { return c._ruleShapes.map(describe) }
    function painted(c) {
        var ctx = Recording.make()
        c.paintOn(ctx)
        return ctx
    }
    function near(a, b, eps) { return Math.abs(a - b) <= (eps || 1e-9) }

    // ---- rules ----

    function test_soap_and_simple_forms_give_the_same_shapes() {
        var soap = makeCanvas({ rules: Records.soap(Records.sampleRules) })
        var simple = makeCanvas({ rules: Records.simple(Records.sampleRules) })
        var got = shapes(soap)
        compare(got.map(function (s) { return s.kind + " " + s.name }),
                ["LineDetection Gate", "FieldDetection Yard", "Counting Door", "FlowPathCounting Path",
                 "FieldDetection Fake"])
        compare(JSON.stringify(got), JSON.stringify(shapes(simple)))
        compare(soap._exclusions.length, 1)
        compare(JSON.stringify(soap._exclusions.map(describe)), JSON.stringify(simple._exclusions.map(describe)))
        // Points in ten-thousandths of the frame.
        compare(got[0].points, [{ x: 0.1, y: 0.5 }, { x: 0.5, y: 0.55 }, { x: 0.9, y: 0.5 }])
        compare(got[0].kind, "LineDetection")
        compare(soap._ruleShapes[0].direction, "Any")
        verify(soap._summary !== null)
    }

    function test_rule_validity_data() {
        function line(n) { var p = []; for (var i = 0; i < n; ++i) p.push([1000 + 1000 * i, 2000 + 500 * i]); return p }
        function segs(n) { var s = []; for (var i = 0; i < n; ++i) s.push([[1000, 1000 * i + 500], [3000, 1000 * i + 900]]); return s }
        return [
            { tag: "counting of three points", rule: { name: "C", type: "Counting", segments: [line(3)] }, kinds: ["Counting"] },
            { tag: "counting of four points", rule: { name: "C", type: "Counting", segments: [line(4)] }, kinds: [] },
            { tag: "line with a repeated point", rule: { name: "L", type: "LineDetection", line: [[100, 100], [200, 200], [100, 100]] }, kinds: [] },
            { tag: "polygon of zero width", rule: { name: "F", type: "FieldDetection", polygons: [[[100, 100], [100, 500], [100, 900]]] }, kinds: [] },
            { tag: "loitering field", rule: { name: "F", type: "LoiteringDetection", polygons: [[[100, 100], [900, 500], [100, 900]]] }, kinds: ["FieldDetection"] },
            { tag: "flow path of six", rule: { name: "P", type: "FlowPathCounting", segments: segs(6) }, kinds: [] },
            { tag: "flow path of seven", rule: { name: "P", type: "FlowPathCounting", segments: segs(7) }, kinds: ["FlowPathCounting"] },
            { tag: "no text name", rule: { name: 12, type: "LineDetection", line: line(3) }, kinds: [] },
            { tag: "non-numeric point", rule: { name: "L", type: "LineDetection", line: [[1, 2], ["x", 3], [5, 6]] }, kinds: [] },
            { tag: "infinite point", rule: { name: "L", type: "LineDetection", line: [[1, 2], ["Infinity", 3], [5, 6]] }, kinds: [] }
        ]
    }
    function test_rule_validity(data) {
        var c = makeCanvas({ rules: Records.simple([data.rule]) })
        compare(c._ruleShapes.map(function (s) { return s.kind }), data.kinds)
        compare(c._summary !== null, data.kinds.length > 0 && data.rule.type !== "LoiteringDetection")
    }

    function test_flow_path_draws_seven_arrows() {
        var segs = []
        for (var i = 0; i < 7; ++i)
            segs.push([[1000, 1000 * i + 500], [3000, 1000 * i + 900]])
        var c = makeCanvas({ rules: Records.simple([{ name: "P", type: "FlowPathCounting", segments: segs }]) })
        var ctx = painted(c)
        // Each arrow: its shaft and head, once as the shadow and once in the state colour.
        var arrows = ctx.styled(["stroke"]).filter(function (s) {
            return s.style === Shapes.idleColour || s.style === Shapes.shadowColour
        })
        compare(arrows.filter(function (s) { return s.style === Shapes.idleColour }).length, 7)
        compare(arrows.filter(function (s) { return s.style === Shapes.shadowColour }).length, 7)
    }

    function test_summary_is_made_once() {
        var c = makeCanvas({ rules: Records.simple(Records.sampleRules) })
        var summary = c._summary
        c.accumulative("Door", 2, 1)
        compare([summary.countIn, summary.countOut], [2, 1])
        // Counting and flow path share the one summary.
        c.accumulative("Path", 1, 0)
        compare(c._summary, summary)
        compare([summary.countIn, summary.countOut], [3, 1])
        compare(c._ruleShapes[2].countIn, 2)
    }

    // The cell sets both records on every answer, in no fixed order: an empty JSON record leaves the
    // XML rules drawn, and JSON rules, while there are some, stand over XML ones.
    function test_rule_records_set_together() {
        var c = makeCanvas({})
        var names = function () { return c._ruleShapes.map(function (s) { return s.name }).sort() }
        c.rules = Records.simple(Records.sampleRules)
        c.jsonRules = null
        compare(names(), ["Door", "Fake", "Gate", "Path", "Yard"])
        c.jsonRules = Records.jsonRules
        c.rules = Records.simple([Records.sampleRules[0]])
        compare(names(), ["Cross", "Entry", "Roi 1", "Roi 2", "Zone A"])
        c.jsonRules = undefined
        compare(names(), ["Gate"])
    }

    function test_json_rules() {
        var c = makeCanvas({ jsonRules: Records.jsonRules })
        var names = c._ruleShapes.map(function (s) { return s.kind + " " + s.name }).sort()
        // Only the first entry of a group counts: "Ignored" of the second entry is left out.
        compare(names, ["Counting Entry", "FieldDetection Roi 1", "FieldDetection Roi 2", "FieldDetection Zone A",
                        "LineDetection Cross"])
        // Every valid field of an exclusion rule, not only the first (the third is degenerate).
        compare(c._exclusions.length, 2)
        verify(c._summary !== null)
        // A motion region stops the plain motion windows until the rules change.
        c.motionDetectionAlerts = [[{ x: 0.1, y: 0.1 }, { x: 0.2, y: 0.2 }]]
        var red = painted(c).styled(["stroke"]).filter(function (s) { return s.style === "#ff0000" })
        compare(red.length, 0)
        var timers = c._ruleShapes.map(function (s) { return s.timer })
        c.jsonRules = { Counting: [{ a: { RuleName: "Other", Line: [[{ x: 0, y: 0 }, { x: 10, y: 10 }, { x: 20, y: 0 }]] } }] }
        red = painted(c).styled(["stroke"]).filter(function (s) { return s.style === "#ff0000" })
        compare(red.length, 1)
        // The old shapes were destroyed first: their timers are gone.
        wait(0)
        verify(timers.every(function (t) { return t === null || t.interval === undefined }))
        compare(shapes(c).map(function (s) { return s.name }), ["Other"])
    }

    // ---- metadata ----

    function test_metadata_objects() {
        var c = makeCanvas()
        c.metadata = Records.onvifFrame("tt:MetadataStream")
        compare(c._rectangles.length, 2)
        var box3d = c._rectangles[0], box = c._rectangles[1]
        compare(box3d.kind, "BoundingBox3D")
        verify(near(box3d.origin.x, 160 / 320) && near(box3d.origin.y, 104 / 208))
        verify(near(box3d.points[7].x, 40 / 320) && near(box3d.points[7].y, 20 / 208))
        compare(box.kind, "BoundingBox")
        // Scaled by |scale|.
        compare([box.left, box.top, box.right, box.bottom], [0.1 * 0.5, 0.2 * 0.25, 0.3 * 0.5, 0.4 * 0.25])
        // The other spelling of the stream reads the same.
        var other = makeCanvas({ metadata: Records.onvifFrame("tt:MetaDataStream") })
        compare(JSON.stringify(other._rectangles), JSON.stringify(c._rectangles))
        c.metadata = undefined
        compare(c._rectangles.length, 0)
    }

    function test_event_topics_data() {
        return [
            { tag: "objects inside", topic: "tns1:RuleEngine/FieldDetector/KRVN_ObjectsInside",
              source: [["Rule", "Yard"]], data: [["IsInside", "true"]], fired: ["Yard"] },
            { tag: "objects not inside", topic: "tns1:RuleEngine/FieldDetector/KRVN_ObjectsInside",
              source: [["Rule", "Yard"]], data: [["IsInside", "false"]], fired: [] },
            { tag: "crossed", topic: "tns1:RuleEngine/LineDetector/KRVN_Crossed", source: [["Rule", "Gate"]], fired: ["Gate"] },
            { tag: "accumulative", topic: "tns1:RuleEngine/CountAggregation/KRVN_Accumulative",
              source: [["Rule", "Door"]], data: [["In", "3"], ["Out", "x"]], fired: ["Door"], counts: [3, 0] },
            { tag: "accumulative by key", topic: "tns1:RuleEngine/CountAggregation/KRVN_Accumulative",
              key: [["Rule", "Door"]], data: [["In", "1"], ["Out", "2"]], fired: ["Door"], counts: [1, 2] },
            { tag: "loitering added", topic: "tns1:RuleEngine/LoiteringDetector/KRVN_ObjectIsLoitering",
              operation: "Initialized", source: [["Rule", "Yard"], ["Rule", "Fake"]], key: [["ObjectId", "7"]],
              fired: ["Yard"], loitering: ["5", "7"] },
            { tag: "loitering refreshed", topic: "tns1:RuleEngine/LoiteringDetector/KRVN_ObjectIsLoitering",
              operation: "Changed", source: [["Rule", "Yard"]], key: [["ObjectId", "8"]], fired: ["Yard"], loitering: ["5"] },
            { tag: "loitering deleted", topic: "tns1:RuleEngine/LoiteringDetector/KRVN_ObjectIsLoitering",
              operation: "Deleted", source: [["Rule", "Yard"]], key: [["ObjectId", "5"]], fired: [], loitering: [] },
            { tag: "crowd alarm", topic: "tns1:VideoAnalytics/tnsvca:CrowdAlarm", crowd: ["Yard"], fired: ["Yard"] },
            { tag: "unknown topic", topic: "tns1:Other", source: [["Rule", "Gate"]], fired: [] }
        ]
    }
    function test_event_topics(data) {
        var c = makeCanvas({ rules: Records.simple(Records.sampleRules) })
        c._loitering = ["5"]
        c.metadata = Records.onvifEvent(data)
        var fired = c._ruleShapes.filter(function (s) { return s.triggered }).map(function (s) { return s.name })
        compare(fired, data.fired)
        if (data.counts)
            compare([c._summary.countIn, c._summary.countOut], data.counts)
        if (data.loitering)
            compare(c._loitering, data.loitering)
    }

    function test_counting_entries_and_projected_objects() {
        var c = makeCanvas({ rules: Records.simple(Records.sampleRules) })
        c.metadata = Records.onvifProjected()
        compare([c._summary.countIn, c._summary.countOut], [4, 1])
        compare(c._rectangles.length, 1)
        compare(c._rectangles[0].kind, "BoundingBox3D")
        compare(c._rectangles[0].id, 42)   // its GId
    }

    function test_metj_objects() {
        var c = makeCanvas()
        c.metj = Records.metjFrame(false)
        var kinds = c._rectangles.map(function (o) { return o.kind })
        compare(kinds, ["BoundingBox3D", "Face"])
        var face = c._rectangles[1]
        compare([face.left, face.top, face.width, face.height], [999 / 9999, 1998 / 9999, 3333 / 9999, 4444 / 9999])
        var plain = c._rectangles[0]
        compare(plain.id, 3)
        // Stitched: the same box scaled and moved, its peak on the ground.
        var s = makeCanvas({ isStitch: true, objScaleX: 0.5, objScaleY: 0.5, objTranslation: { x: 0.5, y: 0 } })
        s.metj = Records.metjFrame(true)
        var box = s._rectangles[0]
        verify(near(box.points[0].x, plain.points[0].x * 0.5 + 0.5, 1e-12))
        verify(near(box.points[0].y, plain.points[0].y * 0.5, 1e-12))
        var ground = s._readProjection(Records.metjProject, "").project(1000, 4000, 0)
        verify(near(box.peak.x, ground.x * 0.5 + 0.5, 1e-12))
        // Missing and unattended objects, in ten-thousandths.
        compare(JSON.parse(JSON.stringify(c._missing)),
                [[{ x: 0.1, y: 0.1 }, { x: 0.2, y: 0.1 }, { x: 0.2, y: 0.2 }],
                 [{ x: 0.5, y: 0.5 }, { x: 0.6, y: 0.5 }, { x: 0.6, y: 0.6 }]])
        // Motion cells: 8 x 2 grid, bytes 0xA0 0x01 (run-length copied): cells 0, 2 and 15.
        compare(c._cells.active, [0, 2, 15])
        c.metj = undefined
        compare([c._rectangles.length, c._missing.length, c._cells], [0, 0, null])
    }

    function test_cell_motion_decoded_only_when_it_changes() {
        var c = makeCanvas()
        c.metj = Records.metjFrame(false)
        var cells = c._cells
        var again = Records.metjFrame(false)
        again.Frame[0].Objects = []
        c.metj = again
        compare(c._cells, cells)   // the same object: not decoded again
        again = Records.metjFrame(false)
        again.Frame[0].CellMotion.ActiveCells = "f/8="   // header 127 copies what there is: 0xff
        c.metj = again
        compare(c._cells.active, [0, 1, 2, 3, 4, 5, 6, 7])
    }

    function test_metj_events() {
        var c = makeCanvas({ rules: Records.simple(Records.sampleRules) })
        c.metj = Records.metjFrame(false)   // gives the projection
        c.metj = Records.metjEvent("Counting")
        compare([c._summary.countIn, c._summary.countOut], [5, 0])
        c.metj = Records.metjEvent("BehaviorAlarm")
        var yard = c._ruleShapes[1]
        verify(yard.triggered)
        compare(yard.detected.length, 1)   // the "Missing" object; the "Person" one is not shown
        c.metj = Records.metjEvent("CellMotion")
        verify(c._ruleShapes[0].triggered)
        // Behaviour alarms only with the summary shown.
        var quiet = makeCanvas({ rules: Records.simple(Records.sampleRules), showSummary: false })
        quiet.metj = Records.metjEvent("BehaviorAlarm")
        quiet.metj = Records.metjEvent("IntrusionDetection")
        verify(quiet._ruleShapes.every(function (s) { return !s.triggered }))
        c.metj = Records.metjEvent("UnattendedObjectDetection")
        compare(c._ruleShapes[1].detected.length, 2)
    }

    function test_repaints_only_on_change() {
        var c = makeCanvas()
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"painted\" }", tc)
        spy.target = c
        c.metadata = Records.onvifFrame("tt:MetadataStream")
        spy.wait(2000)
        wait(50)
        var count = spy.count
        c.metadata = Records.onvifFrame("tt:MetadataStream")
        c.updateMissingObjects([])
        c.updateLoitering()
        wait(100)
        compare(spy.count, count)
        c._loitering = ["1"]
        c.updateLoitering()
        spy.wait(2000)
        verify(c._rectangles[0].loitering)
    }

    // A frame is drawn again when anything drawn of its objects changed, and only then.
    function test_changed_objects_data() {
        function objects(change) {
            var corners = []
            for (var i = 0; i < 8; ++i)
                corners.push(new Shapes.Point(0.1 * i, 0.05 * i))
            var list = [new Shapes.BoundingBox(4, 0.1, 0.2, 0.3, 0.4),
                        new Shapes.BoundingBox3D(5, 1700, new Shapes.Point(0.5, 0.6), new Shapes.Point(0.5, 0.3), corners),
                        new Shapes.Face(6, 0.2, 0.2, 0.05, 0.08)]
            if (change)
                change(list)
            return list
        }
        return [
            { tag: "same", a: objects(), b: objects(), same: true },
            { tag: "moved box", a: objects(), b: objects(function (l) { l[0].right = 0.31 }), same: false },
            { tag: "other id", a: objects(), b: objects(function (l) { l[0].id = 7 }), same: false },
            { tag: "loitering", a: objects(), b: objects(function (l) { l[0].setLoitering(true) }), same: false },
            { tag: "3-D corner", a: objects(), b: objects(function (l) { l[1].points[7] = new Shapes.Point(0.7, 0.36) }), same: false },
            { tag: "3-D peak", a: objects(), b: objects(function (l) { l[1].peak = new Shapes.Point(0.5, 0.31) }), same: false },
            { tag: "3-D height", a: objects(), b: objects(function (l) { l[1].height = 1600 }), same: false },
            { tag: "face size", a: objects(), b: objects(function (l) { l[2].height = 0.09 }), same: false },
            { tag: "one fewer", a: objects(), b: objects(function (l) { l.pop() }), same: false },
            { tag: "other order", a: objects(), b: objects(function (l) { l.reverse() }), same: false },
            { tag: "other kind", a: objects(), b: objects(function (l) { l[0] = new Shapes.Face(4, 0.1, 0.2, 0.2, 0.2) }), same: false },
            { tag: "both empty", a: [], b: [], same: true }
        ]
    }
    function test_changed_objects(data) {
        compare(Shapes.sameObjects(data.a, data.b), data.same)
        compare(Shapes.sameObjects(data.b, data.a), data.same)
        // A list handed again may have been changed in place: it is drawn again.
        verify(!Shapes.sameObjects(data.a, data.a))
    }

    // ---- maths ----

    function test_projection_data() {
        var pin = { CamH: 3000, Cx: 960, Cy: 540, H: 1080, Offsetx: 10, Offsety: 20, W: 1920, f: 1200, Tilt: 60 }
        var fish = { fx: 800, fy: 790, cx: 960, cy: 960, k1: 0.1, k2: -0.05, k3: 0.01, k4: -0.002, IsFishEye: 1,
                     ORGWidth: 1920, ORGHeight: 1920, CamHeight: 4000, TiltAngle: 0 }
        var rational = Object.assign({}, fish, { IsFishEye: 0, k1: 0.1, k2: 0.01, k3: 0.001, k4: 0.002, k5: 0.003,
                                                 k6: 0.02, k7: 0.004, k8: 0.001, k9: 0.0005, k10: 0.0002,
                                                 k11: 0.0003, k12: 0.0001, TiltAngle: 30, RollAngle: 5 })
        return [
            { tag: "pinhole", project: pin, point: [500, 4000, 0], expected: [0.33568584566866166, -2.119694307385241] },
            { tag: "pinhole above ground", project: pin, point: [-800, 6000, 1700], expected: [0.60477478062973, -0.5269006602347884] },
            { tag: "pinhole with roll", project: Object.assign({}, pin, { Roll: 10 }), point: [500, 4000, 0],
              expected: [0.08402771311393273, -2.0310593830132166] },
            { tag: "pinhole taller than 0.6125", project: Object.assign({}, pin, { H: 1400 }), point: [500, 4000, 0],
              expected: [0.33568584566866166, -1.946658037394609] },
            { tag: "fisheye", project: fish, point: [1000, 2000, 0], expected: [0.5971475613350921, 0.691866433636807] },
            { tag: "fisheye at the camera's height (z = 0 counts as 1)", project: fish, point: [1000, 2000, 4000],
              expected: [0.798043253001151, 1.0886354246772731] },
            { tag: "rational", project: rational, point: [1000, 2000, 500], expected: [0.8614298847159334, 1.420090552776451] }
        ]
    }
    function test_projection(data) {
        var c = makeCanvas()
        var p = c._readProjection(data.project, "").project(data.point[0], data.point[1], data.point[2])
        verify(near(p.x, data.expected[0], 1e-9), p.x + " vs " + data.expected[0])
        verify(near(p.y, data.expected[1], 1e-9), p.y + " vs " + data.expected[1])
    }

    function test_box_corners() {
        // A projection that keeps world x and y (camera straight down, unit focal length).
        var flat = new Shapes.Project({ pinhole: true, f: 1, Cx: 0, Cy: 0, OffsetX: 0, OffsetY: 0, W: 1, H: 0.5,
                                        CamHeight: 1, TiltAngle: 0 })
        var calls = []
        var spy = { project: function (x, y, z) { calls.push([x, y, z]); return flat.project(x, y, z) } }
        var box = Shapes.box3D(spy, 9, new Shapes.Point(1000, 2000), new Shapes.Point(900, 1900), 1800)
        compare(calls, [[900, 1900, 0], [1000, 2000, 1200],
                        [820, 1820, 0], [1180, 1820, 0], [1180, 2180, 0], [820, 2180, 0],
                        [820, 1820, 1800], [1180, 1820, 1800], [1180, 2180, 1800], [820, 2180, 1800]])
        compare([box.id, box.height, box.points.length], [9, 1800, 8])
    }

    // Record values are texts: numbers are read from them, and a blank text is no number (not 0).
    function test_numbers_from_records_data() {
        return [
            { tag: "number", v: 5, want: 5 }, { tag: "text", v: "1.5", want: 1.5 }, { tag: "zero", v: "0", want: 0 },
            { tag: "spaced zero", v: " 0 ", want: 0 }, { tag: "spaced", v: " 7 ", want: 7 },
            { tag: "empty", v: "", want: NaN }, { tag: "blank", v: "  ", want: NaN }, { tag: "word", v: "abc", want: NaN },
            { tag: "infinite text", v: "Infinity", want: NaN }, { tag: "too large", v: "1e400", want: NaN },
            { tag: "NaN", v: NaN, want: NaN }, { tag: "null", v: null, want: NaN }, { tag: "list", v: [3], want: NaN }
        ]
    }
    function test_numbers_from_records(data) {
        var got = Shapes.num(data.v)
        verify(isNaN(data.want) ? isNaN(got) : got === data.want, String(got))
        compare(Shapes.isNum(data.v), !isNaN(data.want))
    }

    function test_points_and_units() {
        var a = new Shapes.Point(3, 4), b = new Shapes.Point(1, -2)
        compare([a.length(), a.dotProduct(b), a.minus(b).x, a.plus(b).y, a.times(2).x, a.scale(2, 3).y], [5, -5, 2, 2, 6, 12])
        compare([a.normalized().x, a.normalized().y], [0.6, 0.8])
        var r = new Shapes.Point(1, 0).rotate(-90)
        verify(near(r.x, 0) && near(r.y, -1))
        compare(a.translate(b).x, 4)
        compare(Shapes.distance(a, b), Math.sqrt(4 + 36))
        compare([Shapes.fontUnit(1024), Shapes.fontUnit(200), Shapes.fontUnit(100)], [3, 1, 0])
        compare([Shapes.clamp(7, 0, 5), Shapes.clamp(-1, 0, 5)], [5, 0])
        compare([Shapes.getColorById(13), Shapes.getColorById(0)], [Shapes.idColours[1], "rgb(255, 0, 0)"])
    }

    function test_unpack_bits_data() {
        return [
            { tag: "repeat header", data: [0xfe, 0xaa], expected: [0xaa, 0xaa, 0xaa] },
            { tag: "copy header", data: [0x02, 1, 2, 3, 0x80, 7], expected: [1, 2, 3].concat(new Array(129).fill(7)) },
            { tag: "header at the end", data: [0x00, 5, 0xfd], expected: [5] },
            { tag: "length beyond the data", data: [0x05, 1, 2], expected: [1, 2] }
        ]
    }
    function test_unpack_bits(data) {
        compare(makeCanvas().unpackBits(data.data), data.expected)
    }

    function test_base64_and_access() {
        var c = makeCanvas()
        compare(c.base64_decode("oAE="), [0xa0, 0x01])
        compare(c.base64_decode("o!A*E="), [0xa0, 0x01])   // characters outside the alphabet are skipped
        compare(c.base64_decode(""), [])
        compare(c.access({ a: { b: [1] } }, "a", "b"), [1])
        compare(c.access({ a: 1 }, "a", "b"), undefined)
        compare(c.access(null, "a"), undefined)
        compare(c.unpack(undefined), undefined)
        compare(c.unpack(5), [5])
        compare(c.unpack([5]), [5])
    }

    function test_person_area_data() {
        return [
            { tag: "normal area", area: Records.humanArea(Records.groundArea), drawn: true },
            { tag: "a point at 1e9", area: Records.humanArea([[-2000, -6000], [1e9, -6000], [2000, -1000]]), drawn: false,
              warning: /grid of .* points is larger than 10000/ },
            { tag: "NaN coordinate", area: Records.humanArea([[-2000, -6000], ["NaN", -6000], [2000, -1000]]), drawn: false,
              warning: /without a usable field of view/ },
            { tag: "NaN in the projection", area: Object.assign(Records.humanArea(Records.groundArea),
                                                                { Project: { CamH: NaN } }), drawn: false }
        ]
    }
    function test_person_area(data) {
        var c = makeCanvas()
        if (data.warning)
            ignoreWarning(data.warning)
        var started = Date.now()
        c.humanDetectionArea = data.area
        verify(Date.now() - started < 100, "took " + (Date.now() - started) + " ms")
        compare(c._humanArea !== null, data.drawn)
        if (!data.drawn)
            return
        var area = c._humanArea
        verify(area.cells.length > 4)
        // The figure stands between head and foot: the head higher in the picture.
        verify(area.head.y < area.foot.y)
        var ctx = painted(c)
        var image = ctx.calls.filter(function (k) { return k.op === "drawImage" })
        compare(image.length, 1)
        var h = Shapes.distance(area.head.scale(640, 360), area.foot.scale(640, 360))
        verify(near(image[0].args[4], h, 1e-6))
        verify(near(image[0].args[3], h * 62 / 111, 1e-6))
    }

    // Random trees of every shape a stream might send, fed to every reader: nothing throws out of a
    // handler and nothing is drawn with a coordinate that is not a finite number.
    function test_fuzz_readers() {
        var rnd = Records.random(20261213)
        var c = makeCanvas()
        var fields = ["rules", "jsonRules", "metadata", "metj", "humanDetectionArea", "motionDetectionAlerts"]
        for (var i = 0; i < 400; ++i) {
            var field = fields[i % fields.length]
            var tree = Records.mutate(rnd, Records.seedFor(field), 0)
            c[field] = tree
            var ctx = painted(c)
            verify(ctx.calls[3].op === "rect" && ctx.calls[4].op === "clip", "drawing is clipped to the canvas")
            ctx.calls.forEach(function (call) {
                call.args.forEach(function (a) {
                    if (typeof a === "number" && !isFinite(a))
                        fail(field + " " + call.op + " " + a)
                })
            })
        }
    }

    // ---- painting ----

    function test_paint_order_and_colours() {
        var c = makeCanvas(Records.everything())
        c.updateRectangles([new Shapes.BoundingBox(13, 0.1, 0.1, 0.2, 0.2), new Shapes.BoundingBox(5, 0.3, 0.1, 0.4, 0.2)])
        c._loitering = ["5"]
        c.updateLoitering()
        c.updateMissingObjects([[new Shapes.Point(0.7, 0.7), new Shapes.Point(0.8, 0.7), new Shapes.Point(0.8, 0.8)]])
        var ctx = painted(c)
        var styled = ctx.styled(["stroke", "fill", "fillRect", "strokeRect", "drawImage"])
        function first(pred) {
            for (var i = 0; i < styled.length; ++i)
                if (pred(styled[i]))
                    return i
            return -1
        }
        var order = [
            first(function (s) { return s.op === "stroke" && s.style === "#ff0000" }),                 // motion alerts
            first(function (s) { return s.op === "fill" && s.style === Shapes.exclusionColour }),         // exclusions
            first(function (s) { return s.op === "drawImage" }),                                       // person area
            first(function (s) { return s.op === "fillRect" && s.style === Shapes.cellColour }),          // cells
            first(function (s) { return s.op === "stroke" && s.style === Shapes.idleColour }),            // rules
            first(function (s) { return s.op === "fillRect" && s.style === "rgba(0, 0, 0, 0.8)" }),       // summary
            first(function (s) { return s.op === "strokeRect" }),                                      // objects
            first(function (s) { return s.op === "stroke" && s.style === Shapes.missingColour })         // missing
        ]
        verify(order.every(function (i) { return i >= 0 }), JSON.stringify(order))
        compare(order.slice().sort(function (a, b) { return a - b }), order)
        compare(Shapes.exclusionColour, "rgba(29, 29, 29, 0.6)")
        compare(Shapes.cellColour, "rgba(0, 147, 211, .4)")
        compare([Shapes.idleColour, Shapes.triggeredColour], ["#20f4d4", "#ff5500"])
        var rects = ctx.styled(["strokeRect"])
        compare(rects.map(function (r) { return r.style }), [Shapes.idColours[1], "red"])
        // A triggered rule draws in the triggered colour.
        c._ruleShapes[0].crossed()
        verify(painted(c).styled(["stroke"]).some(function (s) { return s.style === "#ff5500" }))
    }

    // a rule's name is written clear of the "IN" and "OUT" badges of its line, above or below them
    function test_name_clear_of_the_badges_data() {
        return [{ tag: "line detection", type: "LineDetection" }, { tag: "counting", type: "Counting" }]
    }
    function test_name_clear_of_the_badges(data) {
        var rule = { name: "Gate", type: data.type }
        if (data.type === "Counting")
            rule.segments = [[[200, 500], [500, 500], [800, 500]]]
        else
            rule.line = [[200, 500], [500, 500], [800, 500]]
        var c = makeCanvas({ rules: Records.simple([rule]) })
        compare(shapes(c).map(function (s) { return s.kind }), [data.type])
        var ctx = painted(c), font = 0, name = null, arcs = []
        ctx.calls.forEach(function (k) {
            if (k.op === "set font")
                font = parseFloat(k.args[0])
            else if (k.op === "fillText" && k.args[0] === "Gate")
                name = { top: k.args[2] - font, bottom: k.args[2] }
            else if (k.op === "arc")
                arcs.push({ top: k.args[1] - k.args[2], bottom: k.args[1] + k.args[2] })
        })
        verify(name !== null, "the name is written")
        verify(arcs.length >= 2, "the badges are drawn")
        arcs.forEach(function (a) {
            verify(name.bottom <= a.top || name.top >= a.bottom,
                   "name " + JSON.stringify(name) + " over a badge " + JSON.stringify(a))
        })
    }

    function test_rule_switches() {
        var c = makeCanvas({ rules: Records.simple(Records.sampleRules) })
        function ruleStrokes(ctx) {
            return ctx.styled(["stroke"]).filter(function (s) { return s.style === Shapes.idleColour }).length
        }
        function names(ctx) {
            return ctx.calls.filter(function (k) { return k.op === "fillText" }).map(function (k) { return k.args[0] })
        }
        var all = painted(c)
        verify(ruleStrokes(all) > 0)
        verify(names(all).indexOf("Gate") >= 0)
        c.showAnalyticRules = ""
        var none = painted(c)
        compare(ruleStrokes(none), 0)
        verify(none.styled(["fill"]).some(function (s) { return s.style === Shapes.exclusionColour }))
        c.showAnalyticRules = "Gate"
        compare(ruleStrokes(painted(c)), 1)
        c.showAnalyticRules = undefined
        c.showRuleName = false
        compare(names(painted(c)).indexOf("Gate"), -1)
        c.showRuleName = true
        c.showSummary = false
        compare(names(painted(c)).indexOf("Gate"), -1)
    }

    // A canvas that draws nothing is hidden (the window need not blend it over the picture every
    // frame), one that draws something is shown, and it hides again once its records are gone.
    function test_hidden_while_it_draws_nothing_data() {
        return [
            { tag: "nothing", props: {}, shown: false },
            { tag: "objects", props: { metadata: Records.onvifFrame("tt:MetadataStream") }, shown: true },
            { tag: "objects, none of their parts asked for",
              props: { metadata: Records.onvifFrame("tt:MetadataStream"), showPosition: false, showTrackingBlock: false },
              shown: false },
            { tag: "rules", props: { rules: Records.simple(Records.sampleRules) }, shown: true },
            { tag: "motion alerts", props: { motionDetectionAlerts: [[{ x: 0.1, y: 0.1 }, { x: 0.2, y: 0.2 }]] },
              shown: true },
            { tag: "motion alerts without a line", props: { motionDetectionAlerts: [] }, shown: false }
        ]
    }
    function test_hidden_while_it_draws_nothing(data) {
        var c = makeCanvas(data.props)
        painted(c)
        compare(c.visible, data.shown)
        c.metadata = undefined
        c.rules = undefined
        c.motionDetectionAlerts = undefined
        painted(c)
        verify(!c.visible)
    }

    function test_triggered_rule_returns_to_idle() {
        var c = makeCanvas({ rules: Records.simple(Records.sampleRules) })
        var gate = c._ruleShapes[0]
        var idle = []
        gate.timer.triggered.connect(function () { idle.push(Date.now()) })
        gate.crossed()
        verify(gate.triggered)
        wait(500)
        var again = Date.now()
        gate.crossed()   // restarts the 1500 ms
        tryVerify(function () { return !gate.triggered }, 10000)
        // Idle once, from the second crossing (from the first, it would be 1000 ms after the second).
        // A timer may end a little early by the wall clock; a loaded machine only makes it later.
        compare(idle.length, 1)
        verify(idle[0] - again >= 1400, "idle " + (idle[0] - again) + " ms after the second crossing")
    }

    // Object ids are drawn from pictures of their texts, made once: no glyph outlines per frame, the
    // same picture for the same id in the next frame, and a picture holds the white text in its black
    // outline on a clear ground.
    function test_object_ids_drawn_from_pictures() {
        var c = makeCanvas({ drawMetadataName: 1 })
        tryVerify(function () { return c._sheet() !== null }, 5000, "the text sheet can be drawn on")
        c.updateRectangles([new Shapes.BoundingBox(13, 0.1, 0.1, 0.2, 0.2), new Shapes.BoundingBox(7, 0.3, 0.1, 0.4, 0.2)])
        function drawn(ctx) {
            verify(!ctx.calls.some(function (k) { return k.op === "fillText" || k.op === "strokeText" }))
            return ctx.calls.filter(function (k) { return k.op === "drawImage" }).map(function (k) { return k.args })
        }
        var first = drawn(painted(c)), next = drawn(painted(c))
        compare(first.length, 2)
        verify(next[0][0] === first[0][0] && next[1][0] === first[1][0], "the pictures are kept")
        verify(first[0][0] !== first[1][0])
        // Whole pixels, left of the box's left edge by the picture's margin at most.
        verify(first[0][1] === Math.round(first[0][1]) && first[0][2] === Math.round(first[0][2]))
        verify(first[0][1] <= 64 && first[0][1] >= 64 - 3, first[0][1])
        var image = first[0][0], ink = inkOf(image)
        compare([image.width, image.height], [first[0][3], first[0][4]])
        verify(ink.white > 10 && ink.black > 10, JSON.stringify(ink))
        compare(image.data[3], 0, "clear ground")
    }
    // The opaque white and black pixels of a picture.
    function inkOf(image) {
        var ink = { white: 0, black: 0 }
        for (var i = 0; i < image.width * image.height; ++i) {
            var r = image.data[4 * i], g = image.data[4 * i + 1], b = image.data[4 * i + 2], a = image.data[4 * i + 3]
            if (a > 250 && r > 250 && g > 250 && b > 250)
                ++ink.white
            else if (a > 250 && r < 5 && g < 5 && b < 5)
                ++ink.black
        }
        return ink
    }

    // A canvas taken out of its window (a tile moved to another window) loses its sheet's drawing
    // context: a new id is drawn directly meanwhile (an id seen before keeps its picture), and new ids
    // get pictures again once it is back.
    function test_object_ids_out_of_the_window() {
        var c = makeCanvas({ drawMetadataName: 1 })
        tryVerify(function () { return c._sheet() !== null }, 5000)
        c.updateRectangles([new Shapes.BoundingBox(21, 0.1, 0.1, 0.2, 0.2)])
        function ops(ctx) { return ctx.calls.map(function (k) { return k.op }) }
        verify(ops(painted(c)).indexOf("drawImage") >= 0)
        c.parent = null
        wait(0)
        compare(c._sheet(), null)
        c.updateRectangles([new Shapes.BoundingBox(21, 0.1, 0.1, 0.2, 0.2), new Shapes.BoundingBox(23, 0.3, 0.1, 0.4, 0.2)])
        var away = ops(painted(c))
        verify(away.indexOf("drawImage") >= 0 && away.indexOf("fillText") >= 0 && away.indexOf("strokeText") >= 0,
               away.join(" "))
        c.parent = tc
        tryVerify(function () { return c._sheet() !== null }, 5000)
        c.updateRectangles([new Shapes.BoundingBox(22, 0.1, 0.1, 0.2, 0.2)])   // a text not drawn before
        var back = painted(c).calls.filter(function (k) { return k.op === "drawImage" })
        compare(back.length, 1)
        verify(inkOf(back[0].args[0]).white > 10)
    }

    // ---- from a playing tile ----

    function test_tile_rules_reach_the_canvas() {
        fm.manualClock = true
        var tile = createTemporaryObject(tileComponent, tc)
        var canvas = createTemporaryObject(canvasComponent, tc, { rules: Qt.binding(function () { return tile.rules }),
                                                                metj: Qt.binding(function () { return tile.metj }) })
        tile.rulesResponse = Records.soapXml
        tile.play(0)
        wait(0)
        fm.advance(200)
        tryCompare(canvas._ruleShapes, "length", 1)
        compare(canvas._ruleShapes[0].name, "Gate")
        fm.pushStreamData("C_1", { metj: Records.metjEvent("CellMotion") })
        tryVerify(function () { return canvas._ruleShapes[0].triggered && tile.metj.Tag === "Event" })
        tile.stop()
        fm.manualClock = false
    }
}
