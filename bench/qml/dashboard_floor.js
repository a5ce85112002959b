// The floor of the dashboard benchmark: d3-hierarchy's tree layout with a fixed node size, run by
// node on the tree the dashboard copied (a JSON file of records with `children`).
// usage: node dashboard_floor.js <tree.json> <runs>   prints the milliseconds of each run, one a line
"use strict";
const fs = require("fs");
const d3 = require("d3-hierarchy");

const tree = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const runs = Number(process.argv[3] || 20);
for (let i = 0; i < runs; ++i) {
    const t0 = process.hrtime.bigint();
    const root = d3.hierarchy(tree);
    d3.tree().nodeSize([100, 100])(root);
    let n = 0;
    root.eachBefore(() => { ++n; });
    const t1 = process.hrtime.bigint();
    if (n === 0)
        process.exit(1);
    console.log((Number(t1 - t0) / 1e6).toFixed(4));
}
