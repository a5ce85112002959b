function lessThan(a, b) { return a < ; }
