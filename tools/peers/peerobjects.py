"""Map objects, routes, address search, host requests and account answers of the stand-in server.

Written from the protocol as the client expects it, independently of the client: the request lines
the control sends for map objects ("U511", "U512", "U513"), route geometry ("U489"), the address
questions ("U559" to "U567", "U591"), the vehicle and settings requests (recorded, answered with
nothing), the login object's questions ("U500", "U508"), and the routing service's JSON road route.

A road route asked of the server ("U484,<1 shortest or 2 fastest>,lon,lat,...") is answered with
the straight legs between the waypoints as a temporary route ("C541").

The map-object icons: the icon list ("C661", sent with the map-object list) and each icon's file
("U441,<path>" is answered by "C480,<path>,1,<stamp>", CR LF and the PNG bytes as the body).

Scenario keys (all optional; defaults below): "map_objects", "routes", "places", "icons".
"""

import json
import math
import urllib.parse

DEFAULT_MAP_OBJECTS = [
    {"id": 11, "name": "Depot", "code": "D1", "icon": "warehouse", "lon": 32.85, "lat": 39.92, "radius": 250},
    {"id": 12, "name": "Yard", "code": "Y1", "icon": "yard", "lon": 32.80, "lat": 39.90, "radius": 0,
     "points": [[32.79, 39.89], [32.81, 39.89], [32.81, 39.91]]},
]
DEFAULT_ROUTES = [
    {"id": 12, "name": "North", "stamp": "3", "colour": [255, 0, 0], "width": 3,
     "points": [[32.80, 39.90], [32.85, 39.95], [32.90, 39.97]]},
]
DEFAULT_ICONS = [
    {"group": "Buildings", "path": "warehouse", "stamp": "20261228101500", "colour": [200, 60, 20]},
    {"group": "Buildings", "path": "yard", "stamp": "20261228101500", "colour": [20, 140, 60]},
]
DEFAULT_PLACES = [
    {"il": "Ankara", "ilce": "Cankaya", "mahalle": "Kizilay", "yol": "Ataturk Bulvari", "lon": 32.85, "lat": 39.92},
    {"il": "Istanbul", "ilce": "Kadikoy", "mahalle": "Moda", "yol": "Moda Caddesi", "lon": 29.03, "lat": 40.98},
]


def escape(text):
    return str(text).replace("\\", "\\b").replace(",", "\\v").replace("\r\n", "\\r").replace("\n", "\\r")


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text) and text[i + 1] in "bvr":
            out.append({"b": "\\", "v": ",", "r": "\r\n"}[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def encode_value(value):
    value = ~(value << 1) if value < 0 else value << 1
    chunks = []
    while value >= 0x20:
        chunks.append(chr((0x20 | (value & 0x1F)) + 63))
        value >>= 5
    chunks.append(chr(value + 63))
    return "".join(chunks)


def encode_polyline(points, precision=5):
    """Points as (lat, lon) pairs, the standard encoded polyline."""
    scale = 10 ** precision
    out, last_lat, last_lon = [], 0, 0
    for lat, lon in points:
        ilat, ilon = round(lat * scale), round(lon * scale)
        out.append(encode_value(ilat - last_lat) + encode_value(ilon - last_lon))
        last_lat, last_lon = ilat, ilon
    return "".join(out)


def metres(a, b):
    (lat1, lon1), (lat2, lon2) = a, b
    p1, p2 = math.radians(lat1), math.radians(lat2)
    h = math.sin((p2 - p1) / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(math.radians(lon2 - lon1) / 2) ** 2
    return 2 * 6371000 * math.asin(math.sqrt(h))


def road_route(query):
    """The routing service's JSON for the waypoints "loc=lat,lon" (two or more): the straight
    legs between them with one midpoint each, and their length."""
    points = []
    for key, value in urllib.parse.parse_qsl(query):
        if key == "loc":
            lat, _, lon = value.partition(",")
            points.append((float(lat), float(lon)))
    if len(points) < 2:
        return json.dumps({"status": 207, "status_message": "need two waypoints"})
    path = [points[0]]
    for a, b in zip(points, points[1:]):
        path += [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), b]
    distance = sum(metres(a, b) for a, b in zip(points, points[1:]))
    return json.dumps({"status": 0, "route_geometry": encode_polyline(path),
                       "route_summary": {"total_distance": int(distance), "total_time": int(distance / 14)}})


def icon_png(colour):
    """A 16 x 16 icon: a square of the colour with a black frame."""
    import tileserver
    r, g, b = colour
    rows = [[(0, 0, 0, 255) if x in (0, 15) or y in (0, 15) else (r, g, b, 255) for x in range(16)]
            for y in range(16)]
    return tileserver.encode_png(rows)


class Objects:
    """The map objects and routes one server holds (shared by every session)."""

    def __init__(self, data):
        self.map_objects = [dict(o) for o in data.get("map_objects", DEFAULT_MAP_OBJECTS)]
        self.routes = data.get("routes", DEFAULT_ROUTES)
        self.places = data.get("places", DEFAULT_PLACES)
        self.icons = data.get("icons", DEFAULT_ICONS)
        self.next_id = max([o["id"] for o in self.map_objects] + [100]) + 1

    def row(self, o):
        points = ";".join(f"{lon};{lat}" for lon, lat in o.get("points", []))
        return [str(o["id"]), escape(o["name"]), escape(o.get("code", "")), escape(o.get("icon", "")),
                f"{o.get('lon', 0)}", f"{o.get('lat', 0)}", str(o.get("radius", 0)), points, "peer",
                "20261228101500"]

    def list_line(self):
        return ",".join(["C609", "3", "10"] + [f for o in self.map_objects for f in self.row(o)])

    def icon_list_line(self):
        return ",".join(["C661"] + [f for i in self.icons for f in (escape(i["group"]), escape(i["path"]), i["stamp"], "0")])

    def icon_file(self, path):
        """The "C480" answer to an icon request: the line and the file's bytes behind it."""
        icon = next((i for i in self.icons if i["path"] == path), None)
        if icon is None:
            return f"C480,{escape(path)},0\r\n".encode("utf-8")
        return f"C480,{escape(path)},1,{icon['stamp']}\r\n".encode("utf-8") + icon_png(icon["colour"])

    def route_record(self, r):
        red, green, blue = r.get("colour", [200, 0, 200])
        return (f"C558,1,{r['id']},{escape(r['name'])},{red},{green},{blue},100,{r.get('width', 4)},"
                f"{r.get('length', 0)},{r.get('description', '')},{r['stamp']}")

    def geometry(self, r):
        pts = r["points"]
        numbers = [f"{v}" for a, b in zip(pts, pts[1:]) for v in (a[0], a[1], b[0], b[1])]
        return ",".join([f"C559,{r['id']}", escape(r["name"]), r["stamp"], "1"] + numbers)

    def matching_places(self, words):
        words = words.lower()
        return [p for p in self.places if any(words in p[k].lower() for k in ("il", "ilce", "mahalle", "yol"))]


LIST_REPLY = {"U560": ("C679", "il"), "U561": ("C680", "ilce"), "U562": ("C681", "mahalle"), "U563": ("C682", "yol"),
              "U564": ("C683", "il"), "U565": ("C684", "ilce"), "U566": ("C685", "mahalle"), "U567": ("C686", "yol")}
LEVELS = {"il": ["il"], "ilce": ["ilce", "il"], "mahalle": ["mahalle", "ilce", "il"],
          "yol": ["yol", "mahalle", "ilce", "il"]}
# Requests that are recorded and answered with nothing.
SILENT = {"U450", "U466", "U451", "U415", "U424", "U479", "U526", "U471", "U525", "U595", "U596",
          "U516", "U374", "U600"}


def answer(objects, fields):
    """The reply lines for one request line, or None when the code is not one of these."""
    code = fields[0]
    if code in SILENT:
        return []
    if code == "U512":
        return [objects.list_line(), objects.icon_list_line()]
    if code == "U543":
        return ["C557"] + [objects.route_record(r) for r in objects.routes]
    if code == "U511" and len(fields) >= 7:
        name = unescape(fields[1])
        if any(o["name"].lower() == name.lower() for o in objects.map_objects):
            return ["C718,-5,exists"]
        o = {"id": objects.next_id, "name": name, "code": unescape(fields[2]), "icon": unescape(fields[3])}
        objects.next_id += 1
        if len(fields) >= 8 and fields[7]:
            nums = [float(x) for x in fields[7].split(";") if x]
            o["points"] = [[nums[i], nums[i + 1]] for i in range(0, len(nums) - 1, 2)]
        else:
            o["lon"], o["lat"], o["radius"] = float(fields[4] or 0), float(fields[5] or 0), int(fields[6] or 0)
        objects.map_objects.append(o)
        return [",".join(["C608"] + objects.row(o))]
    if code == "U513" and len(fields) >= 2:
        before = len(objects.map_objects)
        objects.map_objects = [o for o in objects.map_objects if str(o["id"]) != fields[1]]
        return [f"C610,{fields[1]}"] if len(objects.map_objects) != before else []
    if code == "U484" and len(fields) >= 6:
        # A road route without a routing service: the straight legs between the waypoints as a
        # temporary route ("C541": ten header fields, then one segment of four numbers per leg).
        try:
            nums = [float(x) for x in fields[2:]]
        except ValueError:
            return []
        points = [(nums[i], nums[i + 1]) for i in range(0, len(nums) - 1, 2)]
        legs = list(zip(points, points[1:]))
        length = int(sum(metres((a[1], a[0]), (b[1], b[0])) for a, b in legs))
        name = "Fastest" if fields[1] == "2" else "Shortest"
        numbers = [f"{v}" for a, b in legs for v in (a[0], a[1], b[0], b[1])]
        return [",".join(["C541", "10", "4", name, "0", "0", "255", "100", "4", str(length)] + numbers)]
    if code == "U489" and len(fields) >= 2:
        name = unescape(fields[1]).lower()
        return [objects.geometry(r) for r in objects.routes if r["name"].lower() == name]
    if code == "U559" and len(fields) >= 2:
        words = unescape(fields[1])
        groups = [f"{escape(p['yol'])},{escape(p['ilce'] + ' ' + p['il'])},{p['lon']},{p['lat']}"
                  for p in objects.matching_places(words)]
        return [",".join([f"C678,{escape(words)}"] + groups)]
    if code == "U591" and len(fields) >= 5:
        lon, lat = float(fields[1] or 0), float(fields[2] or 0)
        near = min(objects.places, key=lambda p: metres((lat, lon), (p["lat"], p["lon"])))
        address = escape(f"{near['yol']}, {near['mahalle']}, {near['ilce']} / {near['il']}")
        return [f"C717,{fields[1]},{fields[2]},{fields[3]},{fields[4]},,,,,{address},,,,"
                f"{escape(near['yol'])},,,{escape(near['mahalle'])},,{escape(near['ilce'])},{escape(near['il'])},TR"]
    if code in LIST_REPLY and len(fields) >= 2:
        reply, level = LIST_REPLY[code]
        word = unescape(fields[2]).lower() if code < "U564" and len(fields) > 2 else ""
        seen, groups = set(), []
        for p in objects.places:
            names = tuple(p[k] for k in LEVELS[level])
            if names in seen or (word and word not in p[level].lower()):
                continue
            seen.add(names)
            box = [p["lon"], p["lat"], p["lon"] - 0.1, p["lat"] + 0.1, p["lon"] + 0.1, p["lat"] - 0.1]
            groups.append(",".join([escape(n) for n in names] + [str(v) for v in box]))
        return [",".join([reply] + groups)]
    if code == "U500":
        return ["C576,1"]
    if code == "U508":
        return ["C599,1,A new password was sent."]
    return None
