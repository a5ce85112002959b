.pragma library
// Numbers that tell the preview viewers' snapshot requests apart.
var last = 0
function next() { return ++last }
