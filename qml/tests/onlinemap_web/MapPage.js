// Drives the online map's page in the web suites: runs script in the page and waits for the answer,
// and waits for the page to reach a state.
.pragma library

// The value of `code` evaluated in the page of `map` (a GoogleMap), waiting for the answer (30 s,
// or `timeout` ms).
function run(tc, map, code, timeout) {
    var box = { done: false, value: undefined }
    map.webView.runJavaScript(code, function (result) {
        box.value = result
        box.done = true
    })
    // The page answers after whatever it is still doing (a track of 86,400 points takes seconds on a
    // loaded machine): wait by the clock, not by a count of short waits.
    var until = Date.now() + Math.max(timeout || 0, 30000)
    while (!box.done && Date.now() < until)
        tc.wait(5)
    if (!box.done)
        tc.fail("the page did not answer: " + code)
    return box.value
}

// Waits until `code` in the page gives `expected` (compared as JSON); fails with the last value.
// The page's process answers late on a busy machine (several seconds beside a full test run and a load):
// the deadline is generous, and the wait ends as soon as the page gives the value.
function waitFor(tc, map, code, expected, timeout) {
    var want = JSON.stringify(expected)
    var last
    var until = Date.now() + (timeout || 15000)
    do {
        // a page still busy with what came before may answer only near the deadline
        last = JSON.stringify(run(tc, map, code, until - Date.now()))
        if (last === want)
            return
        tc.wait(10)
    } while (Date.now() < until)
    tc.fail(code + ": " + last + ", expected " + want)
}

// Pixels of a point in the page's view under the stand-in's linear projection.
function pixel(map, centre, zoom, lat, lng) {
    var scale = Math.pow(2, zoom)
    var wx = (lng + 180) / 360 * 256, wy = (90 - lat) / 180 * 256
    var cx = (centre.lng + 180) / 360 * 256, cy = (90 - centre.lat) / 180 * 256
    return Qt.point(map.width / 2 + (wx - cx) * scale, map.height / 2 + (wy - cy) * scale)
}
