// A stand-in for the map provider's script API, served from 127.0.0.1 to the online map's page by
// the local site's media server (and by the tests): no network, exact answers. It offers what the page calls (maps with centre, pan, zoom,
// bounds, projection, types, street view, controls and events; markers; polylines over an MVC path;
// LatLng, Point, MapTypeId, SymbolPath.CIRCLE; a text search of places; information windows).
//
// The projection is linear (longitude and latitude scale straight to a 256 x 256 world), so a
// screen point can be computed exactly. Tiles are the pictures road.png and satellite.png beside
// the script; markers, rings and tracks are SVG over them.
//
// window.__mapsStub keeps every object and its own address, and drives the map as a user would:
//   click(target)   a click on a marker or a map (the main map without a target)
//   drag()          a drag of the main map
//   zoomTo(z)       a zoom of the main map
//   places[query] = [{name, formatted_address, lat, lng}] | "ERROR"   scripted place results
// Keys: "invalid" makes it call gm_authFailure(); "quota" writes a console error about the request
// quota. The named callback is called on a later turn, like the provider's.
(function () {
    "use strict";

    var script = document.currentScript;
    var address = script ? script.src : "";
    var base = address.replace(/[^/]*$/, "");
    var query = new URLSearchParams(address.indexOf("?") < 0 ? "" : address.slice(address.indexOf("?") + 1));
    var SVG = "http://www.w3.org/2000/svg";

    var stub = {
        address: address,
        key: query.get("key"),
        language: query.get("language"),
        region: query.get("region"),
        maps: [],
        markers: [],
        polylines: [],
        infoWindows: [],
        places: {},
        searches: []
    };
    window.__mapsStub = stub;

    // ---- events -------------------------------------------------------------------------------
    function on(target, name, handler) {
        if (!target.__listeners)
            target.__listeners = {};
        (target.__listeners[name] = target.__listeners[name] || []).push(handler);
        return {
            remove: function () {
                var list = target.__listeners[name];
                var i = list.indexOf(handler);
                if (i >= 0)
                    list.splice(i, 1);
            }
        };
    }
    function trigger(target, name) {
        var args = Array.prototype.slice.call(arguments, 2);
        var list = target.__listeners && target.__listeners[name];
        if (!list)
            return;
        list.slice().forEach(function (handler) { handler.apply(target, args); });
    }
    function addListener(name, handler) { return on(this, name, handler); }

    // ---- values -------------------------------------------------------------------------------
    function LatLng(lat, lng) {
        if (typeof lat === "object" && lat !== null) {
            lng = lat.lng;
            lat = lat.lat;
        }
        this._lat = Number(lat);
        this._lng = Number(lng);
    }
    LatLng.prototype.lat = function () { return this._lat; };
    LatLng.prototype.lng = function () { return this._lng; };
    LatLng.prototype.toJSON = function () { return { lat: this._lat, lng: this._lng }; };
    LatLng.prototype.equals = function (o) { return o && o.lat() === this._lat && o.lng() === this._lng; };
    function toLatLng(v) {
        return v instanceof LatLng ? v : new LatLng(v);
    }

    function Point(x, y) {
        this.x = x;
        this.y = y;
    }

    function LatLngBounds(sw, ne) {
        this._sw = sw;
        this._ne = ne;
    }
    LatLngBounds.prototype.getSouthWest = function () { return this._sw; };
    LatLngBounds.prototype.getNorthEast = function () { return this._ne; };

    var projection = {
        fromLatLngToPoint: function (latLng) {
            return new Point((latLng.lng() + 180) / 360 * 256, (90 - latLng.lat()) / 180 * 256);
        },
        fromPointToLatLng: function (point) {
            return new LatLng(90 - point.y / 256 * 180, point.x / 256 * 360 - 180);
        }
    };

    // ---- MVC array: removing the first element moves nothing --------------------------------
    function MVCArray(items) {
        this._items = (items || []).slice();
        this._head = 0;
        this.pushCount = 0;
        this.removeAtCount = 0;
    }
    MVCArray.prototype.getLength = function () { return this._items.length - this._head; };
    MVCArray.prototype.getAt = function (i) { return this._items[this._head + i]; };
    MVCArray.prototype.push = function (v) {
        this.pushCount++;
        this._items.push(v);
        trigger(this, "insert_at", this.getLength() - 1);
        return this.getLength();
    };
    MVCArray.prototype.removeAt = function (i) {
        this.removeAtCount++;
        var v;
        if (i === 0) {
            v = this._items[this._head];
            this._items[this._head] = undefined;
            this._head++;
            // Compacting now and then keeps the cost per removal constant.
            if (this._head > 4096 && this._head * 2 > this._items.length) {
                this._items = this._items.slice(this._head);
                this._head = 0;
            }
        } else {
            v = this._items.splice(this._head + i, 1)[0];
        }
        trigger(this, "remove_at", i, v);
        return v;
    };
    MVCArray.prototype.getArray = function () { return this._items.slice(this._head); };
    MVCArray.prototype.forEach = function (f) {
        for (var i = 0; i < this.getLength(); ++i)
            f(this.getAt(i), i);
    };
    MVCArray.prototype.addListener = addListener;

    // ---- maps ---------------------------------------------------------------------------------
    var MapTypeId = { ROADMAP: "roadmap", SATELLITE: "satellite", HYBRID: "hybrid", TERRAIN: "terrain" };
    var ControlPosition = { TOP_LEFT: 1, TOP_CENTER: 2, TOP: 2, TOP_RIGHT: 3, LEFT_CENTER: 4, LEFT_TOP: 5,
                            LEFT: 5, LEFT_BOTTOM: 6, RIGHT_TOP: 7, RIGHT: 7, RIGHT_CENTER: 8, RIGHT_BOTTOM: 9,
                            BOTTOM_LEFT: 10, BOTTOM_CENTER: 11, BOTTOM: 11, BOTTOM_RIGHT: 12 };
    var SymbolPath = { CIRCLE: 0, FORWARD_CLOSED_ARROW: 1, FORWARD_OPEN_ARROW: 2 };

    function StreetViewPanorama() { this._visible = false; }
    StreetViewPanorama.prototype.getVisible = function () { return this._visible; };
    StreetViewPanorama.prototype.setVisible = function (v) {
        this._visible = !!v;
        trigger(this, "visible_changed");
    };
    StreetViewPanorama.prototype.addListener = addListener;

    function ControlList(map) {
        this._map = map;
        this._items = [];
    }
    ControlList.prototype.push = function (element) {
        this._items.push(element);
        this._map._controlBox.appendChild(element);
        return this._items.length;
    };
    ControlList.prototype.getLength = function () { return this._items.length; };
    ControlList.prototype.getAt = function (i) { return this._items[i]; };

    function Map(div, options) {
        options = options || {};
        this._div = div;
        this.options = options;
        this._center = toLatLng(options.center || { lat: 0, lng: 0 });
        this._zoom = options.zoom === undefined ? 1 : options.zoom;
        this._mapTypeId = options.mapTypeId || MapTypeId.ROADMAP;
        this._streetView = new StreetViewPanorama();
        this._overlays = [];
        this.controls = {};
        div.style.overflow = "hidden";
        this._tiles = document.createElement("div");
        this._tiles.style.cssText = "position:absolute;left:0;top:0;right:0;bottom:0;background-repeat:repeat;";
        this._svg = document.createElementNS(SVG, "svg");
        this._svg.setAttribute("style", "position:absolute;left:0;top:0;width:100%;height:100%;overflow:visible;");
        this._popups = document.createElement("div");
        this._popups.style.cssText = "position:absolute;left:0;top:0;";
        this._controlBox = document.createElement("div");
        this._controlBox.style.cssText = "position:absolute;right:0;bottom:0;";
        div.appendChild(this._tiles);
        div.appendChild(this._svg);
        div.appendChild(this._popups);
        div.appendChild(this._controlBox);
        for (var name in ControlPosition)
            this.controls[ControlPosition[name]] = this.controls[ControlPosition[name]] || new ControlList(this);
        var self = this;
        div.addEventListener("click", function (e) {
            if (e.target === self._tiles || e.target === self._svg)
                trigger(self, "click", {});
        });
        stub.maps.push(this);
        // like the provider's, a map whose view changes size lays itself out again (its bounds
        // change and what is drawn on it moves with its centre)
        var width = div.clientWidth, height = div.clientHeight;
        window.addEventListener("resize", function () {
            if (div.clientWidth === width && div.clientHeight === height)
                return;
            width = div.clientWidth;
            height = div.clientHeight;
            self._changed();
        });
        this._drawTiles();
        this._changed(true);
    }
    Map.prototype.addListener = addListener;
    Map.prototype.getDiv = function () { return this._div; };
    Map.prototype.getCenter = function () { return this._center; };
    Map.prototype.getZoom = function () { return this._zoom; };
    Map.prototype.getProjection = function () { return projection; };
    Map.prototype.getStreetView = function () { return this._streetView; };
    Map.prototype.getMapTypeId = function () { return this._mapTypeId; };
    Map.prototype.setOptions = function (o) {
        for (var k in o)
            this.options[k] = o[k];
    };
    Map.prototype.setCenter = function (c) {
        this._center = toLatLng(c);
        trigger(this, "center_changed");
        this._changed(false);
    };
    Map.prototype.panTo = Map.prototype.setCenter;
    Map.prototype.setZoom = function (z) {
        var min = this.options.minZoom === undefined ? 0 : this.options.minZoom;
        z = Math.max(min, Math.min(22, z));
        if (z === this._zoom)
            return;
        this._zoom = z;
        trigger(this, "zoom_changed");
        this._changed(false);
    };
    Map.prototype.setMapTypeId = function (t) {
        if (t === this._mapTypeId)
            return;
        this._mapTypeId = t;
        this._drawTiles();
        trigger(this, "maptypeid_changed");
    };
    Map.prototype.getBounds = function () {
        var scale = Math.pow(2, this._zoom);
        var c = projection.fromLatLngToPoint(this._center);
        var w = this._div.clientWidth / 2 / scale;
        var h = this._div.clientHeight / 2 / scale;
        return new LatLngBounds(projection.fromPointToLatLng(new Point(c.x - w, c.y + h)),
                                projection.fromPointToLatLng(new Point(c.x + w, c.y - h)));
    };
    // Pixels of a point in this map's view.
    Map.prototype.pixelOf = function (latLng) {
        var scale = Math.pow(2, this._zoom);
        var p = projection.fromLatLngToPoint(latLng);
        var c = projection.fromLatLngToPoint(this._center);
        return { x: this._div.clientWidth / 2 + (p.x - c.x) * scale, y: this._div.clientHeight / 2 + (p.y - c.y) * scale };
    };
    Map.prototype._drawTiles = function () {
        this._tiles.style.backgroundImage = "url(" + base + (this._mapTypeId === MapTypeId.SATELLITE ? "satellite.png" : "road.png") + ")";
    };
    Map.prototype._changed = function (first) {
        var self = this;
        trigger(this, "bounds_changed");
        this._overlays.forEach(function (o) { o._draw(); });
        if (this._idlePending)
            return;
        this._idlePending = true;
        setTimeout(function () {
            self._idlePending = false;
            trigger(self, "idle");
        }, 0);
    };

    // ---- overlays -----------------------------------------------------------------------------
    function attach(overlay, map) {
        if (overlay._map === map)
            return;
        if (overlay._map) {
            var list = overlay._map._overlays;
            list.splice(list.indexOf(overlay), 1);
            if (overlay._node && overlay._node.parentNode)
                overlay._node.parentNode.removeChild(overlay._node);
        }
        overlay._map = map || null;
        if (overlay._map) {
            overlay._map._overlays.push(overlay);
            overlay._draw();
        }
    }

    function Marker(options) {
        options = options || {};
        this._position = options.position ? toLatLng(options.position) : null;
        this._icon = options.icon || null;
        this._label = options.label || null;
        this._visible = options.visible === undefined ? true : !!options.visible;
        this._opacity = options.opacity === undefined ? undefined : options.opacity;
        this._zIndex = options.zIndex || 0;
        this._title = options.title || "";
        this._node = document.createElementNS(SVG, "g");
        var self = this;
        this._node.addEventListener("click", function () { stub.click(self); });
        stub.markers.push(this);
        attach(this, options.map);
    }
    Marker.prototype.addListener = addListener;
    Marker.prototype.setMap = function (map) { attach(this, map); };
    Marker.prototype.getMap = function () { return this._map; };
    Marker.prototype.getPosition = function () { return this._position; };
    Marker.prototype.setPosition = function (p) {
        this._position = toLatLng(p);
        this._draw();
        trigger(this, "position_changed");
    };
    Marker.prototype.getIcon = function () { return this._icon; };
    Marker.prototype.setIcon = function (icon) { this._icon = icon; this._draw(); };
    Marker.prototype.getLabel = function () { return this._label; };
    Marker.prototype.setLabel = function (label) { this._label = label; this._draw(); };
    Marker.prototype.getVisible = function () { return this._visible; };
    Marker.prototype.setVisible = function (v) { this._visible = !!v; this._draw(); };
    Marker.prototype.getOpacity = function () { return this._opacity; };
    Marker.prototype.setOpacity = function (o) { this._opacity = o; this._draw(); };
    Marker.prototype.getZIndex = function () { return this._zIndex; };
    Marker.prototype.setZIndex = function (z) { this._zIndex = z; this._draw(); };
    Marker.prototype.getTitle = function () { return this._title; };
    Marker.prototype._draw = function () {
        var map = this._map;
        var g = this._node;
        while (g.firstChild)
            g.removeChild(g.firstChild);
        if (!map || !this._position || !this._visible) {
            if (g.parentNode)
                g.parentNode.removeChild(g);
            return;
        }
        var at = map.pixelOf(this._position);
        var icon = this._icon;
        if (icon && icon.path === SymbolPath.CIRCLE) {
            var c = document.createElementNS(SVG, "circle");
            var anchor = icon.anchor || new Point(0, 0);
            c.setAttribute("cx", at.x - anchor.x * icon.scale);
            c.setAttribute("cy", at.y - anchor.y * icon.scale);
            c.setAttribute("r", icon.scale);
            c.setAttribute("fill", "none");
            c.setAttribute("stroke", icon.strokeColor || "#000000");
            c.setAttribute("stroke-width", icon.strokeWeight || 1);
            g.appendChild(c);
        } else {
            var img = document.createElementNS(SVG, "image");
            var url = icon ? (typeof icon === "string" ? icon : icon.url) : "";
            img.setAttribute("href", url || "");
            img.setAttribute("x", at.x - 11);
            img.setAttribute("y", at.y - 22);
            img.setAttribute("width", 22);
            img.setAttribute("height", 22);
            var pin = document.createElementNS(SVG, "rect");
            pin.setAttribute("x", at.x - 6);
            pin.setAttribute("y", at.y - 16);
            pin.setAttribute("width", 12);
            pin.setAttribute("height", 12);
            pin.setAttribute("fill", "#d32f2f");
            g.appendChild(pin);
            g.appendChild(img);
            if (this._label) {
                var origin = icon && icon.labelOrigin ? icon.labelOrigin : new Point(11, 0);
                var t = document.createElementNS(SVG, "text");
                t.setAttribute("x", at.x - 11 + origin.x);
                t.setAttribute("y", at.y - 22 + origin.y);
                t.setAttribute("text-anchor", "middle");
                t.setAttribute("fill", this._label.color || "#000000");
                t.setAttribute("font-size", this._label.fontSize || "14px");
                t.setAttribute("font-weight", this._label.fontWeight || "normal");
                t.textContent = this._label.text;
                g.appendChild(t);
            }
        }
        g.setAttribute("opacity", this._opacity === undefined ? 1 : this._opacity);
        g.setAttribute("data-z", this._zIndex);
        insertByZ(map._svg, g, this._zIndex, 10);
    };

    // SVG draws in document order: a node goes before the first one of a higher layer.
    function insertByZ(svg, node, zIndex, layer) {
        var key = layer + zIndex;
        node.setAttribute("data-key", key);
        if (node.parentNode === svg && Number(node.getAttribute("data-key")) === key && node.__placed)
            return;
        var children = svg.childNodes;
        for (var i = 0; i < children.length; ++i) {
            if (children[i] !== node && Number(children[i].getAttribute("data-key")) > key) {
                svg.insertBefore(node, children[i]);
                node.__placed = true;
                return;
            }
        }
        svg.appendChild(node);
        node.__placed = true;
    }

    function Polyline(options) {
        options = options || {};
        this._options = {};
        this._visible = true;
        this._node = document.createElementNS(SVG, "polyline");
        this._node.setAttribute("fill", "none");
        this._node.setAttribute("stroke-linejoin", "round");
        this._node.setAttribute("stroke-linecap", "round");
        this.setPath(options.path || []);
        this.setOptions(options);
        stub.polylines.push(this);
        attach(this, options.map);
    }
    Polyline.prototype.addListener = addListener;
    Polyline.prototype.get = function (name) { return this._options[name]; };
    Polyline.prototype.setOptions = function (options) {
        for (var k in options) {
            if (k === "map" || k === "path")
                continue;
            if (k === "visible")
                this._visible = !!options[k];
            else
                this._options[k] = options[k];
        }
        this._scheduleDraw();
    };
    Polyline.prototype.setMap = function (map) { attach(this, map); };
    Polyline.prototype.getMap = function () { return this._map; };
    Polyline.prototype.getPath = function () { return this._path; };
    Polyline.prototype.setPath = function (path) {
        var self = this;
        this._path = path instanceof MVCArray ? path : new MVCArray(path.map(toLatLng));
        this._path.addListener("insert_at", function () { self._scheduleDraw(); });
        this._path.addListener("remove_at", function () { self._scheduleDraw(); });
        this._scheduleDraw();
    };
    Polyline.prototype.getVisible = function () { return this._visible; };
    Polyline.prototype.setVisible = function (v) { this._visible = !!v; this._scheduleDraw(); };
    // Drawn once per frame however many points arrive in it.
    Polyline.prototype._scheduleDraw = function () {
        var self = this;
        if (this._drawPending)
            return;
        this._drawPending = true;
        requestAnimationFrame(function () {
            self._drawPending = false;
            self._draw();
        });
    };
    Polyline.prototype._draw = function () {
        var map = this._map;
        var node = this._node;
        if (!map || !this._visible) {
            if (node.parentNode)
                node.parentNode.removeChild(node);
            return;
        }
        var points = [];
        var path = this._path;
        for (var i = 0; i < path.getLength(); ++i) {
            var p = map.pixelOf(path.getAt(i));
            points.push(p.x.toFixed(1) + "," + p.y.toFixed(1));
        }
        node.setAttribute("points", points.join(" "));
        node.setAttribute("stroke", this._options.strokeColor || "#000000");
        node.setAttribute("stroke-width", this._options.strokeWeight === undefined ? 3 : this._options.strokeWeight);
        node.setAttribute("stroke-opacity", this._options.strokeOpacity === undefined ? 1 : this._options.strokeOpacity);
        insertByZ(map._svg, node, this._options.zIndex || 0, 0);
    };

    function InfoWindow(options) {
        this._content = options && options.content;
        this._node = document.createElement("div");
        this._node.className = "stub-info-window";
        this._node.style.cssText = "position:absolute;background:#ffffff;color:#000000;padding:8px;"
            + "font:14px sans-serif;box-shadow:0 2px 6px rgba(0,0,0,0.4);";
        this._open = false;
        stub.infoWindows.push(this);
    }
    InfoWindow.prototype.addListener = addListener;
    InfoWindow.prototype.setContent = function (content) {
        this._content = content;
        if (this._open)
            this._fill();
    };
    InfoWindow.prototype.getContent = function () { return this._content; };
    InfoWindow.prototype.isOpen = function () { return this._open; };
    InfoWindow.prototype._fill = function () {
        var node = this._node;
        while (node.firstChild)
            node.removeChild(node.firstChild);
        // A string is markup, as the provider takes it.
        if (typeof this._content === "string")
            node.innerHTML = this._content;
        else if (this._content)
            node.appendChild(this._content);
    };
    InfoWindow.prototype.open = function (map, anchor) {
        if (map && map.getDiv === undefined && map.map)
            map = map.map;
        this._open = true;
        this._fill();
        var at = anchor && anchor.getPosition ? map.pixelOf(anchor.getPosition()) : { x: 0, y: 0 };
        this._node.style.left = Math.round(at.x - 20) + "px";
        this._node.style.top = Math.round(at.y - 40) + "px";
        this._node.style.transform = "translateY(-100%)";
        map._popups.appendChild(this._node);
    };
    InfoWindow.prototype.close = function () {
        this._open = false;
        if (this._node.parentNode)
            this._node.parentNode.removeChild(this._node);
    };

    // ---- places -------------------------------------------------------------------------------
    var PlacesServiceStatus = { OK: "OK", ZERO_RESULTS: "ZERO_RESULTS", ERROR: "UNKNOWN_ERROR",
                                INVALID_REQUEST: "INVALID_REQUEST", OVER_QUERY_LIMIT: "OVER_QUERY_LIMIT" };
    function PlacesService(attribution) { this._attribution = attribution; }
    PlacesService.prototype.textSearch = function (request, callback) {
        var q = String(request.query);
        stub.searches.push(q);
        var scripted = stub.places[q];
        setTimeout(function () {
            if (scripted === "ERROR") {
                callback(null, PlacesServiceStatus.ERROR);
                return;
            }
            if (!scripted || scripted.length === 0) {
                callback([], PlacesServiceStatus.ZERO_RESULTS);
                return;
            }
            callback(scripted.map(function (p) {
                return { name: p.name, formatted_address: p.formatted_address, place_id: p.place_id || p.name,
                         geometry: { location: new LatLng(p.lat, p.lng) } };
            }), PlacesServiceStatus.OK);
        }, 0);
    };

    // ---- driving it ---------------------------------------------------------------------------
    stub.click = function (target) {
        target = target || stub.maps[0];
        trigger(target, "click", {});
    };
    stub.drag = function (map) {
        map = map || stub.maps[0];
        trigger(map, "dragstart");
        var c = map.getCenter();
        map.setCenter(new LatLng(c.lat() + 0.01, c.lng() + 0.01));
        trigger(map, "dragend");
    };
    stub.zoomTo = function (z, map) {
        (map || stub.maps[0]).setZoom(z);
    };

    window.google = window.google || {};
    window.google.maps = {
        Map: Map, Marker: Marker, Polyline: Polyline, InfoWindow: InfoWindow, LatLng: LatLng, Point: Point,
        LatLngBounds: LatLngBounds, MVCArray: MVCArray, MapTypeId: MapTypeId, ControlPosition: ControlPosition,
        SymbolPath: SymbolPath, StreetViewPanorama: StreetViewPanorama,
        event: {
            addListener: function (target, name, handler) { return on(target, name, handler); },
            trigger: trigger
        },
        places: { PlacesService: PlacesService, PlacesServiceStatus: PlacesServiceStatus }
    };

    var callback = query.get("callback");
    setTimeout(function () {
        if (callback && typeof window[callback] === "function")
            window[callback]();
        if (stub.key === "invalid" && typeof window.gm_authFailure === "function")
            window.gm_authFailure();
        if (stub.key === "quota")
            console.error("Google Maps JavaScript API error: you have exceeded your request quota for this API.");
    }, 0);
})();
