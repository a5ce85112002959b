// Making the wizard over fixture cameras and reaching its inner items. Not a shared library: it
// waits for frames through the harness's benchControl, which the importing suite's context holds.

// Hands the device search's models out and makes the wizard; `rows` are found cameras.
function make(tc, component, modelFixture, fakes, rows, props) {
    var source = modelFixture.build({ kind: "foundCamera", items: rows || [] })
    var proxy = modelFixture.cameraSortFilterModel(source)
    fakes.search.returns = { getCameraModel: source, getCameraSortFilterModel: proxy }
    var p = { width: 1200, height: 860 }
    for (var k in props || {})
        p[k] = props[k]
    var w = tc.createTemporaryObject(component, tc, p)
    tc.verify(w, "wizard")
    return { wizard: w, source: source, proxy: proxy }
}

// The device page, opened by a finished search.
function openPage(tc, w, search) {
    search.emitNow("searchDevicesResp", true)
    tc.tryVerify(function () { return w.addDeviceLoader.status === 1 })
    benchControl.waitForFrame(w.addDeviceLoader.item)
    return w.addDeviceLoader.item
}

// Every item under `root` (itself included) named `name`.
function all(root, name, out) {
    out = out || []
    if (!root)
        return out
    if (root.objectName === name)
        out.push(root)
    var kids = root.children || []
    for (var i = 0; i < kids.length; ++i)
        all(kids[i], name, out)
    return out
}

function ipsOf(proxy) {
    var out = []
    for (var i = 0; i < proxy.count; ++i)
        out.push(proxy.get(i).ipRole)
    return out
}
