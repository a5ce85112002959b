function lessThan(a, b) { throw new Error("no order"); }
