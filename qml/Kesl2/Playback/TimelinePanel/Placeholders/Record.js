.pragma library

// The stand-ins of this folder (and the set-up wizard's) write each call they get to the log,
// "<part> (not built yet): <operation> <arguments as JSON>" under the module "TimelinePlaceholder"
// (or `module`), so that what the views ask of the parts still to come can be read back.

function call(logger, part, operation, args, module) {
    var list = Array.prototype.slice.call(args || [])
    var text
    try {
        text = JSON.stringify(list)
    } catch (e) {
        text = String(list)
    }
    logger.info(part + " (not built yet): " + operation + " " + text, module || "TimelinePlaceholder")
}
