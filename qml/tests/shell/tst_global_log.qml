import QtQuick 2.15
import QtTest 1.2

// _GLog_: console line and the host's log call of the same level; nothing reaches the host outside it.
TestCase {
    name: "GlobalLog"

    function init() {
        benchControl.setContextProperty("uifEnv", true)
        framework.clearRecords()
        benchControl.clearConsole()
        _GLog_.enableLog = true
    }
    function cleanup() {
        benchControl.setContextProperty("uifEnv", true)
        _GLog_.enableLog = true
    }

    function printed(line) {
        return benchControl.consoleMessages().indexOf(line) >= 0
    }

    function test_levels_data() {
        return [
            { tag: "fatal", type: 0, word: "Fatal", hostLevel: 1 },
            { tag: "error", type: 1, word: "Error", hostLevel: 2 },
            { tag: "info", type: 2, word: "Info", hostLevel: 3 },
            { tag: "debug", type: 3, word: "Debug", hostLevel: 4 },
            { tag: "trace", type: 4, word: "Trace", hostLevel: 5 },
        ]
    }
    function test_levels(row) {
        _GLog_.log(row.type, "M", "x")
        verify(printed("[UI][" + row.word + "][M] x"), benchControl.consoleMessages().join("|"))
        compare(framework.logs.length, 1)
        compare(framework.logs[0].level, row.hostLevel)
        compare(framework.logs[0].text, "x")
        compare(framework.logs[0].category, "UI")
        compare(framework.logs[0].module, "M")
    }

    function test_unknown_level_prints_empty_word_only() {
        _GLog_.log(7, "M", "x")
        verify(printed("[UI][][M] x"))
        compare(framework.logs.length, 0)
    }

    function test_disabled_log_is_silent() {
        _GLog_.enableLog = false
        _GLog_.log(1, "M", "x")
        verify(!printed("[UI][Error][M] x"))
        compare(framework.logs.length, 0)
    }

    function test_outside_the_host_nothing_reaches_it() {
        benchControl.removeContextProperty("uifEnv")
        compare(typeof uifEnv, "undefined")
        _GLog_.log(1, "M", "x")
        verify(printed("[UI][Error][M] x"))
        compare(framework.logs.length, 0)
    }
}
