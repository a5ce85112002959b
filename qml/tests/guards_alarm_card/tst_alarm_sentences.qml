import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/AlarmNotify/AlarmSearch.js" as AS
import "qrc:/Kesl2/js/QryCtrl.js" as QryCtrl
import "../common"

// The sentence of each trigger, the name in the important-hint colour, values that are not JSON,
// and names that hold markup characters.
TestCase {
    id: tc
    name: "AlarmSentences"

    FixtureMainPanel { id: fixture }

    readonly property string n: "<font color=\"#f5a623\">Cam 1</font>"

    function initTestCase() {
        fixture.load("topology")
        AS.qryCtrl = QryCtrl
    }
    function cleanupTestCase() {
        fixture.unload()
    }

    function test_sentence_data() {
        var c = "<font color=\"#f5a623\">"
        return [
            { tag: "CamConn Lost", t: "CamConn", e: "Lost", v: "", s: n + " is disconnected" },
            { tag: "StationConn Lost", t: "StationConn", e: "Lost", v: "", s: n + " is disconnected" },
            { tag: "CamConn Connected", t: "CamConn", e: "Connected", v: "", s: n + " is connected (now)" },
            { tag: "StationConn Connected", t: "StationConn", e: "Connected", v: "", s: n + " is connected (now)" },
            { tag: "RecStatus Start", t: "RecStatus", e: "Start", v: "", s: n + " started recording" },
            { tag: "RecStatus Stop", t: "RecStatus", e: "Stop", v: "", s: n + " stopped recording" },
            { tag: "DIOStatus Rising", t: "DIOStatus", e: "DI", v: "Rising", s: n + " " + c + "DI</font> has been triggered" },
            { tag: "ExtIODevice Falling", t: "ExtIODevice", e: "DO", v: "Falling", s: n + " " + c + "DO</font> is normal (now)" },
            { tag: "CamEvent DI Rising", t: "CamEvent", e: "DI", v: "Rising", s: n + " " + c + "DI</font> has been triggered" },
            { tag: "CamEvent DO Falling", t: "CamEvent", e: "DO", v: "Falling", s: n + " " + c + "DO</font> is normal (now)" },
            { tag: "Motion window 0", t: "CamEvent", e: "Motion", v: "0", s: n + " has detected motion on window 1" },
            { tag: "Motion window 2", t: "CamEvent", e: "Motion", v: "2", s: n + " has detected motion on window 3" },
            { tag: "FieldDetection inside", t: "CamEvent", e: "FieldDetection", v: "{\"RuleName\":\"Gate\",\"Inside\":\"true\"}",
              s: n + " has detected intrusion - Gate:People entering the field" },
            { tag: "FieldDetection outside", t: "CamEvent", e: "FieldDetection", v: "{\"RuleName\":\"Gate\",\"Inside\":\"false\"}",
              s: n + " has detected intrusion - Gate:People leaving the field" },
            { tag: "Loitering", t: "CamEvent", e: "Loitering", v: "{\"RuleName\":\"R1\"}", s: n + " has detected loitering - R1" },
            { tag: "Loitering no JSON", t: "CamEvent", e: "Loitering", v: "x", s: n + " has detected loitering" },
            { tag: "LineDetection", t: "CamEvent", e: "LineDetection", v: "{\"RuleName\":\"L\"}", s: n + " has detected line crossing - L" },
            { tag: "FaceDetection", t: "CamEvent", e: "FaceDetection", v: "{\"RuleName\":\"F\"}", s: n + " has detected face - F" },
            { tag: "MissingObject", t: "CamEvent", e: "MissingObject", v: "{\"RuleName\":\"M\"}", s: n + " has detected missing object - M" },
            { tag: "AbandonObject", t: "CamEvent", e: "AbandonObject", v: "{\"RuleName\":\"A\"}", s: n + " has detected unattended object - A" },
            { tag: "Crowd 0", t: "CamEvent", e: "CrowdDetection", v: "{\"RuleName\":\"C\",\"InsideCount\":0,\"DetectAreaReference\":\"Hall\"}",
              s: n + " has detected crowd - C" },
            { tag: "Crowd 3", t: "CamEvent", e: "CrowdDetection", v: "{\"RuleName\":\"C\",\"InsideCount\":3,\"DetectAreaReference\":\"Hall\"}",
              s: n + " has detected crowd - C:3 people in Hall" },
            { tag: "PIR", t: "CamEvent", e: "PIR", v: "", s: n + " PIR (Passive infrared) has been triggered" },
            { tag: "Temperature Trigger", t: "CamEvent", e: "Temperature", v: "Trigger", s: n + "'s temperature is out of normal range (14℉ ~ 140℉)" },
            { tag: "Temperature Normal", t: "CamEvent", e: "Temperature", v: "Normal", s: n + "'s temperature is normal (now)" },
            { tag: "VideoLoss", t: "CamEvent", e: "VideoLossRestore", v: "Loss", s: n + " has detected video loss" },
            { tag: "VideoRestore", t: "CamEvent", e: "VideoLossRestore", v: "Restore", s: n + " has detected video restore" },
            { tag: "Tampering", t: "CamEvent", e: "Tampering", v: "", s: n + " has detected a tampering threat" },
            { tag: "PPTZ Trigger", t: "CamEvent", e: "PPTZTrigger", v: "Trigger", s: n + " PPTZ has been triggered" },
            { tag: "PPTZ Normal", t: "CamEvent", e: "PPTZTrigger", v: "Normal", s: n + " PPTZ is normal (now)" },
            { tag: "CamEvent BruteForceAttack", t: "CamEvent", e: "BruteForceAttack", v: "", s: n + " brute force attack" },
            { tag: "CamEvent CyberAttack", t: "CamEvent", e: "CyberAttack", v: "", s: n + " cyber attack" },
            { tag: "CamEvent QuarantineEvent", t: "CamEvent", e: "QuarantineEvent", v: "", s: n + " quarantine event" },
            { tag: "type BruteForceAttack", t: "BruteForceAttack", e: "", v: "", s: n + " brute force attack" },
            { tag: "type CyberAttack", t: "CyberAttack", e: "", v: "", s: n + " cyber attack" },
            { tag: "type QuarantineEvent", t: "QuarantineEvent", e: "", v: "", s: n + " quarantine event" },
            { tag: "Fan Fine", t: "FanStatus", e: "Fine", v: "", s: n + " fan resumes operation now" },
            { tag: "Fan Error", t: "FanStatus", e: "Error", v: "", s: n + " fan error" },
            { tag: "GpsConn Connected", t: "GpsConn", e: "Connected", v: "", s: n + " GPS is connected (now)" },
            { tag: "GpsConn Lost", t: "GpsConn", e: "Lost", v: "", s: n + " GPS disconnected" },
            { tag: "GpsSpeed", t: "GpsSpeed", e: "", v: "{\"speed\":10,\"threshold\":5}",
              s: n + " is speeding at 18.52 km/h (limit: 9.26 km/h)" },
            { tag: "Gsensor Shake", t: "Gsensor", e: "", v: "Shake", s: n + " abnormal G-sensor motion detected" },
            { tag: "Gsensor Tap", t: "Gsensor", e: "", v: "Tap", s: n + " abnormal G-sensor tap detected" },
            { tag: "ExtTCPMessage", t: "ExtTCPMessage", e: "", v: "door open", s: "Receive TCP message:<br>" + c + "door open</font>" },
            { tag: "Storage Available", t: "StorageConn", e: "Available", v: "", s: "Storage is now ready for use (now)" },
            { tag: "Storage Unavailable", t: "StorageConn", e: "Unavailable", v: "", s: "Storage failure" },
            { tag: "StorageCap Exhausted", t: "StorageCap", e: "Exhausted", v: "", s: n + " storage full" },
            { tag: "StorageCapacity Healthy", t: "StorageCapacity", e: "Healthy", v: "", s: n + " storage space is available (now)" },
            { tag: "SysVirMem Fine", t: "SysVirMem", e: "Fine", v: "", s: "System's virtual memory is available (now)" },
            { tag: "SysVirMem Low", t: "SysVirMem", e: "Low", v: "", s: "System's virtual memory is too low (less than 256mb)" },
            { tag: "SysNetwork Up", t: "SysNetwork", e: "Up", v: "", s: "System network is connected" },
            { tag: "SysNetwork Down", t: "SysNetwork", e: "Down", v: "", s: "System network is disconnected" },
            { tag: "SysVcaAreaReport", t: "SysVcaAreaReport", e: "", v: "{\"AreaId\":\"A_1\",\"RemainingPeople\":4}",
              s: "[Entrance] - Number of remaining people is 4" },
            // combinations without a sentence
            { tag: "unlisted type", t: "Unknown", e: "Lost", v: "", s: "" },
            { tag: "unlisted event", t: "CamConn", e: "Flapping", v: "", s: "" },
            { tag: "unlisted value", t: "CamEvent", e: "Temperature", v: "Warm", s: "" },
            // values that should be JSON and are not: an empty sentence
            { tag: "FieldDetection not JSON", t: "CamEvent", e: "FieldDetection", v: "Inside=true", s: "" },
            { tag: "CrowdDetection not JSON", t: "CamEvent", e: "CrowdDetection", v: "{broken", s: "" },
            { tag: "GpsSpeed not JSON", t: "GpsSpeed", e: "", v: "fast", s: "" },
            { tag: "SysVcaAreaReport not JSON", t: "SysVcaAreaReport", e: "", v: "<area>", s: "" }
        ]
    }
    function test_sentence(d) {
        compare(AS.getTriggerTypeDescription("Cam 1", d.t, d.e, d.v), d.s)
    }

    // Server texts are shown as written: no markup of theirs reaches the card.
    function test_markup_in_values_is_shown_literally_data() {
        return [
            { tag: "device name", name: "<b>x</b> & \"y\"", t: "CamConn", e: "Lost", v: "",
              s: "<font color=\"#f5a623\">&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot;</font> is disconnected" },
            { tag: "picture in a name", name: "<img src=\"file:///etc/x.png\">", t: "RecStatus", e: "Start", v: "",
              s: "<font color=\"#f5a623\">&lt;img src=&quot;file:///etc/x.png&quot;&gt;</font> started recording" },
            { tag: "rule name", name: "Cam 1", t: "CamEvent", e: "Loitering", v: "{\"RuleName\":\"<i>r</i>\"}",
              s: n + " has detected loitering - &lt;i&gt;r&lt;/i&gt;" },
            { tag: "TCP message", name: "Cam 1", t: "ExtTCPMessage", e: "", v: "<a href='x'>go</a>",
              s: "Receive TCP message:<br><font color=\"#f5a623\">&lt;a href=&#39;x&#39;&gt;go&lt;/a&gt;</font>" },
            { tag: "placeholder in a name", name: "Cam %2", t: "CamEvent", e: "Motion", v: "4",
              s: "<font color=\"#f5a623\">Cam &#37;2</font> has detected motion on window 5" }
        ]
    }
    function test_markup_in_values_is_shown_literally(d) {
        compare(AS.getTriggerTypeDescription(d.name, d.t, d.e, d.v), d.s)
    }
}
