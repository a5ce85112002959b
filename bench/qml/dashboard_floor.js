// The floor of the dashboard benchmark, run by node: the rebuild the dashboard does, in plain
// JavaScript over plain records, with d3-hierarchy. The input is the whole topology the dashboard
// reads (a JSON file of records with `children`: the management server, stations and cameras);
// each run copies the stations depth first (a row that is no station hands its stations to the
// nearest station above it), lays them out with tree().nodeSize([100, 100]) and makes the lists
// the diagram shows: the stations with their points, the links, the extent and the disconnected
// stations.
// usage: node dashboard_floor.js <topology.json> <runs>   prints the milliseconds of each run, one a line
"use strict";
const fs = require("fs");
const d3 = require("d3-hierarchy");

const STATION = 1;
const topology = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const runs = Number(process.argv[3] || 20);

function field(rec, name, fallback) {
    return rec[name] !== undefined && rec[name] !== null ? rec[name] : fallback;
}

function copyStations(rows, into) {
    for (const rec of rows) {
        if (rec.nodeTypeRole === STATION) {
            const node = { nodeIDRole: field(rec, "nodeIDRole", ""), nodeTypeRole: rec.nodeTypeRole,
                           idRole: String(field(rec, "idRole", "")), nameRole: String(field(rec, "nameRole", "")),
                           ipRole: String(field(rec, "ipRole", "")), connectedRole: rec.connectedRole !== false,
                           redundantServerRole: rec.redundantServerRole === true, children: [] };
            into.push(node);
            copyStations(rec.children || [], node.children);
        } else {
            copyStations(rec.children || [], into);
        }
    }
}

for (let i = 0; i < runs; ++i) {
    const t0 = process.hrtime.bigint();
    const top = [];
    copyStations(topology, top);
    if (top.length === 0)
        process.exit(1);
    const root = d3.hierarchy(top[0]);
    d3.tree().nodeSize([100, 100])(root);
    const stations = [], links = [], disconnected = [];
    const bounds = { minX: root.x, minY: root.y, maxX: root.x, maxY: root.y };
    root.eachBefore((n) => {
        const d = n.data;
        stations.push({ ip: d.ipRole, stationID: d.idRole, stationName: d.nameRole, x: n.x, y: n.y });
        bounds.minX = Math.min(bounds.minX, n.x); bounds.maxX = Math.max(bounds.maxX, n.x);
        bounds.minY = Math.min(bounds.minY, n.y); bounds.maxY = Math.max(bounds.maxY, n.y);
        if (n.parent)
            links.push({ p1: { x: n.parent.x, y: n.parent.y }, p2: { x: n.x, y: n.y } });
        if (!d.connectedRole)
            disconnected.push(d.idRole);
    });
    const t1 = process.hrtime.bigint();
    if (stations.length === 0)
        process.exit(1);
    console.log((Number(t1 - t0) / 1e6).toFixed(4));
}
