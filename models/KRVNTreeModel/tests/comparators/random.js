// An inconsistent comparator: the sort must still finish with every item in place.
function lessThan(a, b) { return Math.random() < 0.5; }
