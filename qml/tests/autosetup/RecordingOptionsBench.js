.pragma library
// Reading the recording-options page's schedule choices and answering its template listing.

// A schedule content of one region over the given days.
function content(left, right) {
    return JSON.stringify({ Rectangles: [{ Left: left, Right: right, Top: 8, Bottom: 12, RecordingMode: "Continuous",
                                           triggerEvents: {} }] })
}

// Saved templates as the plug-in lists them: [[name, content], ...].
function templates(modelFixture, list) {
    return modelFixture.build({ kind: "scheduleTemplate", items: list.map(function (t) {
        return { nameRole: t[0], contentRole: t[1] } }) })
}

// The plug-in lists `list` ([[name, content], ...]); null answers with a failure.
function answerList(fake, modelFixture, list) {
    if (list === null) {
        fake.emitNow("getAllScheduleTemplateResponded", false)
        return
    }
    fake.returns = { getAllScheduleTemplateModel: templates(modelFixture, list) }
    fake.emitNow("getAllScheduleTemplateResponded", true)
}

function column(view, role) {
    var m = view.scheduleTemplateModel
    var out = []
    for (var i = 0; i < m.count; ++i)
        out.push(m.get(i)[role])
    return out
}
function names(view) { return column(view, "name") }
function checkedRows(view) {
    var out = []
    var m = view.scheduleTemplateModel
    for (var i = 0; i < m.count; ++i) {
        if (m.get(i).isChecked)
            out.push(i)
    }
    return out
}
function choice(view) { return [view.scheduleTemplateType, view.scheduleTemplateName, view.scheduleTemplateContent] }

// The button of a row, where it is drawn: buttons of removed rows go once the events are processed,
// and the flow places new ones before the next frame.
function button(tc, view, i) {
    tc.wait(0)
    tc.findChild(view, "scheduleTemplateFlow").forceLayout()
    return tc.findChild(view, "scheduleTemplateButton" + i)
}
