// Sorts numbers as the built-in order does.
function lessThan(a, b) { return a < b; }
var notAFunction = 5;
