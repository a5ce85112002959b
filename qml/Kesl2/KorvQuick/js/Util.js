// The component library's script utilities: the shared ones under the names its components use.
.import "../../js/Util.js" as SharedUtil
.import "../../js/Common.js" as SharedCommon

function connectSignals(signals, slot) { SharedUtil.connectSignals(signals, slot) }
function findRoot(obj) { return SharedUtil.findRoot(obj) }
function regulateValue(value, max, min) { return SharedCommon.regulateValue(value, max, min) }
