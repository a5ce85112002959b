.pragma library

// The stand-ins of this folder write each call they get to the log, "<part> (not built yet):
// <operation> <arguments as JSON>" under the module "TimelinePlaceholder", so that what the panel
// asks of the parts still to come can be read back.

function call(logger, part, operation, args) {
    var list = Array.prototype.slice.call(args || [])
    var text
    try {
        text = JSON.stringify(list)
    } catch (e) {
        text = String(list)
    }
    logger.info(part + " (not built yet): " + operation + " " + text, "TimelinePlaceholder")
}
