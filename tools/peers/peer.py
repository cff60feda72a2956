#!/usr/bin/env python3
"""Stand-in application server for the tracking control, on 127.0.0.1.

Speaks the server's side of the protocol as the client expects it: the "/tesmoly" endpoint
(login batches, session ids, request replies), the chunked "ONLN" push channel with scripted
and simulated vehicles, optional TLS with a certificate made at start-up, and a control
interface under "/_peer/" through which tests push lines, break the framing, switch reply
forms and read back every request the client made. See README.md beside this file.
"""

import argparse
import gzip
import json
import math
import os
import queue
import random
import re
import shutil
import signal
import socket
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from datetime import datetime, timedelta

import peerobjects as objects
import tileserver

ENDPOINT = "/tesmoly"
ROUTING = "/route"
CONTROL = "/_peer/"
MAX_HEADER_BYTES = 64 * 1024
MAX_BODY_BYTES = 8 * 1024 * 1024


def log(*parts):
    print("peer:", *parts, file=sys.stderr, flush=True)


def escape_field(text):
    """Escapes a text for one comma-separated packet field: comma, line break and backslash."""
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\b")
        elif ch == ",":
            out.append("\\v")
        elif ch in "\r\n":
            out.append("\\r")
        else:
            out.append(ch)
    return "".join(out)


def unescape_field(text):
    """The text of one escaped packet field (the inverse of escape_field)."""
    return re.sub(r"\\([bvr])", lambda m: {"b": "\\", "v": ",", "r": "\n"}[m.group(1)], text)


def compact_time(moment):
    return moment.strftime("%Y%m%d%H%M%S")


def parse_compact_time(text):
    """A compact date of 14 digits, YYYYMMDDhhmmss or (first digit 0 or 1) MMDDYYYYhhmmss; None
    when it is not one."""
    if len(text) != 14 or not text.isdigit():
        return None
    try:
        if text[0] in "01":
            return datetime.strptime(text[4:8] + text[0:4] + text[8:], "%Y%m%d%H%M%S")
        return datetime.strptime(text, "%Y%m%d%H%M%S")
    except ValueError:
        return None


def same_stamp(sent, stamp):
    """True when the client's stamp names the same version as the scenario's."""
    a, b = parse_compact_time(sent), parse_compact_time(stamp)
    return a is not None and a == b


# ---------------------------------------------------------------------------------------------
# Scenario: accounts, vehicles, trees and how the vehicles move.


class Vehicle:
    def __init__(self, entry):
        self.id = entry["id"]
        self.plate = entry.get("plate", self.id)
        self.driver = entry.get("driver", "")
        self.group = entry.get("group", "")
        self.phone = entry.get("phone", "")
        self.route = [tuple(p) for p in entry.get("route", [[32.85, 39.92]])]
        self.speed_kmh = float(entry.get("speed_kmh", 0))
        self.alarm_every = float(entry.get("alarm_every", 0))
        self.address = entry.get("address", "")
        self.odometer_km = float(entry.get("odometer_km", 1000.0))
        self.day_start_km = float(entry.get("day_start_km", self.odometer_km))
        self.batch_age = entry.get("batch_age")
        self.temperature = entry.get("temperature")
        self.status_every = float(entry.get("status_every", 0))
        self.next_status = self.status_every
        self.attributes = entry.get("attributes", [])
        self.image = entry.get("image", "")  # a picture set's name or a built-in icon's
        self.distance_m = 0.0
        self.next_alarm = self.alarm_every
        self.leg_lengths = [haversine_m(a, b) for a, b in zip(self.route, self.route[1:])]

    def position(self):
        """Position and course after distance_m along the route, looping at its end."""
        if len(self.route) < 2 or sum(self.leg_lengths) == 0:
            return self.route[0], 0.0
        d = self.distance_m % sum(self.leg_lengths)
        for (a, b), length in zip(zip(self.route, self.route[1:]), self.leg_lengths):
            if d <= length and length > 0:
                f = d / length
                pos = (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
                return pos, bearing_deg(a, b)
            d -= length
        return self.route[-1], 0.0

    def advance(self, seconds):
        step = self.speed_kmh / 3.6 * seconds
        self.distance_m += step
        self.odometer_km += step / 1000.0

    def report(self, code, packet_type, moment, age=None, extra=None):
        """One report line; extra maps further field numbers to their (escaped) texts."""
        (lon, lat), course = self.position()
        fields = [code, escape_field(self.id), packet_type, compact_time(moment),
                  f"{lon:.6f}", f"{lat:.6f}", f"{self.speed_kmh:.0f}", f"{course:.0f}",
                  f"{self.odometer_km:.1f}"]
        fields += [""] * (37 - len(fields))
        fields[36] = escape_field(self.address)
        for index, text in (extra or {}).items():
            fields += [""] * (index + 1 - len(fields))
            fields[index] = text
        line = ",".join(fields).rstrip(",")
        if age is not None:
            line = f"C649,{int(age)},{line}"
        return line

    def status_report(self, moment):
        """A current-value report (PLO1) with the vehicle's temperature."""
        return self.report("PLO1", "MARK", moment, extra={32: f"{float(self.temperature):.1f}"})

    def attribute_lines(self):
        """The vehicle's attribute rows (C460): id, section, label, kind, value, decimals, text, order."""
        lines = []
        for a in self.attributes:
            fields = ["C460", self.id, a.get("section", ""), a.get("label", ""), str(a.get("kind", 1)),
                      str(a.get("value", "")), str(a.get("decimals", "")), a.get("text", ""),
                      str(a.get("order", 0))]
            lines.append(",".join([fields[0]] + [escape_field(f) for f in fields[1:]]))
        return lines


def vehicle_picture(heading, state, size):
    """A size x size picture on white (the client keys out the top-left colour): an arrowhead
    towards the heading, green when moving, red when stopped, grey for a report error."""
    colour = {1: (20, 160, 60, 255), 2: (120, 120, 120, 255)}.get(int(state), (210, 30, 30, 255))
    c = (size - 1) / 2.0
    angle = math.radians(float(heading))
    ux, uy = math.sin(angle), -math.cos(angle)  # screen y grows downwards
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            along = dx * ux + dy * uy
            across = abs(dx * uy - dy * ux)
            inside = -c * 0.8 <= along <= c * 0.9 and across <= (c * 0.9 - along) * 0.55
            row.append(colour if inside else (255, 255, 255, 255))
        rows.append(row)
    return rows


def haversine_m(a, b):
    lon1, lat1, lon2, lat2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    h = math.sin((lat2 - lat1) / 2) ** 2 + math.cos(lat1) * math.cos(lat2) * math.sin((lon2 - lon1) / 2) ** 2
    return 2 * 6371000.0 * math.asin(math.sqrt(h))


def bearing_deg(a, b):
    lon1, lat1, lon2, lat2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    y = math.sin(lon2 - lon1) * math.cos(lat2)
    x = math.cos(lat1) * math.sin(lat2) - math.sin(lat1) * math.cos(lat2) * math.cos(lon2 - lon1)
    return (math.degrees(math.atan2(y, x)) + 360.0) % 360.0


class Scenario:
    def __init__(self, data):
        self.accounts = {a["user"]: a for a in data.get("accounts", [])}
        self.vehicles = [Vehicle(v) for v in data.get("vehicles", [])]
        self.trees = data.get("trees", [])
        self.stamps = data.get("stamps", {})
        self.push_interval = float(data.get("push_interval", 1.0))
        self.replies = data.get("replies", {})
        self.push_script = data.get("push_script", [])
        # The user's profile and map list, sent after the session id: lines with {tiles} (the tile
        # server's base address, --tile-url) filled in.
        self.profile = data.get("profile", [])
        self.tile_url = ""
        self.objects = objects.Objects(data)
        self.password_support = bool(data.get("password_support", True))
        self.image_sets = data.get("image_sets", [])

    @staticmethod
    def load(path):
        with open(path, encoding="utf-8") as f:
            return Scenario(json.load(f))

    def vehicle_definitions(self):
        """The C458 column table: id, plate, driver, then the columns up to the group."""
        columns = 15
        row_fields = []
        for v in self.vehicles:
            row = [v.id, v.plate, v.driver, "", v.phone] + [""] * (columns - 5)
            row[12] = v.image
            row[14] = v.group
            row_fields += [escape_field(x) for x in row]
        return f"C458,{columns}," + ",".join(row_fields)

    def batch_reports(self, now):
        """The last report of every vehicle (the reply to "PLO3,0,0"): wrapped with its age when the
        vehicle has a batch age, then the attribute rows, their finish and the odometer baselines."""
        lines = []
        for v in self.vehicles:
            if v.batch_age is not None:
                lines.append(v.report("PLO3", "MARK", now - timedelta(seconds=float(v.batch_age)), age=v.batch_age))
            else:
                lines.append(v.report("PLO3", "MARK", now))
        for v in self.vehicles:
            lines += v.attribute_lines()
        if any(v.attributes for v in self.vehicles):
            lines.append("C614")
        lines.append("C644," + ",".join(f"{escape_field(v.id)},0,{v.day_start_km:.1f}" for v in self.vehicles))
        return lines

    def image_set_lines(self):
        """One C634 per picture set: name, size at the top zoom, size at zoom 0, then per picture its
        file name, heading, state (0 stopped, 1 moving, 2 error) and stamp (YYYYMMDDhhmmss)."""
        lines = []
        for image_set in self.image_sets:
            fields = ["C634", escape_field(image_set["name"]), str(image_set.get("top", 48)), str(image_set.get("zero", 16))]
            for p in image_set.get("pictures", []):
                fields += [escape_field(p["file"]), str(p.get("heading", 0)), str(p.get("state", 0)), p["stamp"]]
            lines.append(",".join(fields))
        return lines

    def image_file(self, name):
        """The C635 reply to "U521,<file>": its line, CR LF, then the picture's PNG bytes; None for a
        file no set names."""
        for image_set in self.image_sets:
            for p in image_set.get("pictures", []):
                if p["file"] == name:
                    png = tileserver.encode_png(vehicle_picture(p.get("heading", 0), p.get("state", 0),
                                                                int(image_set.get("width", 24))))
                    return f"C635,{escape_field(name)},1,{p['stamp']}\r\n".encode("utf-8") + png
        return None

    def tree_lines(self):
        lines = []
        for tree in self.trees:
            entries = []
            next_id = int(tree.get("root_id", 1)) * 1000
            bound = 1
            for group in tree.get("groups", []):
                members = group.get("vehicles", [])
                left, right = bound, bound + 2 * len(members) + 1
                next_id += 1
                entries.append([str(next_id), str(left), str(right), escape_field(group["name"]), "g"])
                for i, vid in enumerate(members):
                    next_id += 1
                    entries.append([str(next_id), str(left + 1 + 2 * i), str(left + 2 + 2 * i), escape_field(vid), "n"])
                bound = right + 1
            fields = ["C607", "4", "5", str(tree.get("root_id", 1))] + [x for e in entries for x in e]
            lines.append(",".join(fields))
        return lines


# ---------------------------------------------------------------------------------------------
# Server state shared by the request handlers, the simulation and the control interface.


class Session:
    def __init__(self, sid, user, lid):
        self.sid = sid
        self.user = user
        self.lid = lid


class PushChannel:
    """One open push connection: a queue of items its handler thread writes in order."""

    def __init__(self, session):
        self.session = session
        self.items = queue.Queue()

    def put(self, kind, data=b""):
        self.items.put((kind, data))


class PeerState:
    def __init__(self, scenario, simulate):
        self.lock = threading.Lock()
        self.scenario = scenario
        self.simulate = simulate
        self.sessions = {}
        self.requests = []
        self.channels = []
        self.faults = {}
        self.reply_form = "length"
        self.silent = False
        self.connection_ids = 0
        self.pending_lines = []   # lines added to the next reply of /tesmoly
        self.startup_screens = {}  # user -> the C617 line of the start-up screen the user saved
        self.faults_value_csva = ""

    def record(self, entry):
        with self.lock:
            entry["index"] = len(self.requests)
            self.requests.append(entry)

    def new_connection_id(self):
        with self.lock:
            self.connection_ids += 1
            return self.connection_ids

    def take_fault(self, name):
        """A one-shot fault knob: returns its value and counts it down."""
        with self.lock:
            fault = self.faults.get(name)
            if not fault:
                return None
            fault["count"] -= 1
            if fault["count"] <= 0:
                del self.faults[name]
            return fault.get("value", True)

    def broadcast(self, kind, data=b""):
        with self.lock:
            channels = list(self.channels)
        for ch in channels:
            ch.put(kind, data)
        return len(channels)


# ---------------------------------------------------------------------------------------------
# The application server's replies.


def identity_of(state, form):
    """The session for a request: by "sid", or a new one for a valid user and PINs."""
    sid = form.get("sid")
    if sid:
        return state.sessions.get(sid), False
    account = state.scenario.accounts.get(form.get("user", ""))
    # The client leaves an empty form field out: an absent PIN is an empty one.
    if account and account.get("pin1", "") == form.get("pin1", "") and account.get("pin2", "") == form.get("pin2", ""):
        session = Session("S" + "".join(random.choice("0123456789ABCDEF") for _ in range(16)),
                          account["user"], form.get("lid", ""))
        with state.lock:
            state.sessions[session.sid] = session
        return session, True
    return None, False


def reply_lines(state, form):
    """The reply lines to the request lines of one "pkt" form value."""
    session, fresh = identity_of(state, form)
    packet = form.get("pkt", "")
    lines = [line for line in packet.split("\r\n") if line]
    out = []
    if state.take_fault("csva"):
        out.append(state.faults_value_csva)
    # The login object's questions need no session: password support and a forgotten PIN.
    for line in lines:
        fields = line.split(",")
        if fields[0] == "U500":
            out.append(f"C576,{1 if state.scenario.password_support else 0}")
        elif fields[0] == "U508":
            out.append(forgotten_pin_reply(state.scenario, fields))
    dbl = state.take_fault("dbl") if any(line.startswith("LOGN") for line in lines) else None
    if dbl is not None:
        # Refused because the user is logged in elsewhere; the text is shown in a balloon.
        out.append("LOGN,NOK,0,DBL," + escape_field(str(dbl)))
        return out
    if session is None:
        # Unknown identity: a login line is refused, anything else asks for a new login.
        if any(line.startswith("LOGN") for line in lines):
            out.append("LOGN,NOK")
        elif form.get("sid"):
            out.append("C605")
        return out
    if form.get("sid") and state.take_fault("relogin"):
        # The server asks for a new login on this session; the client logs in again with it.
        out.append("C605")
        return out
    account = state.scenario.accounts[session.user]
    for line in lines:
        out += answer(state, session, account, fresh, line.split(","))
    with state.lock:
        out += state.pending_lines
        state.pending_lines = []
    return out


def forgotten_pin_reply(sc, fields):
    """"U508,<user>,<e-mail>,<language>": the account is found by its user name, or by its e-mail
    address when no user name is given; a new PIN goes to the account's e-mail address."""
    fields = fields + [""] * (4 - len(fields))
    user, email = unescape_field(fields[1]), unescape_field(fields[2]).lower()
    if user:
        account = sc.accounts.get(user)
    else:
        account = next((a for a in sc.accounts.values() if email and a.get("email", "").lower() == email), None)
    if account is None:
        return "C599,0," + escape_field("No account has this user name or e-mail address.")
    if not account.get("email"):
        return "C599,0," + escape_field("The account has no e-mail address.")
    return "C599,1," + escape_field("A new PIN was sent to the e-mail address of the account.")


def answer(state, session, account, fresh, fields):
    code = fields[0]
    sc = state.scenario
    scripted = sc.replies.get(code)
    if scripted is not None:
        return [line.format(sid=session.sid, user=session.user, guid=account.get("guid", "")) for line in scripted]
    if code == "LOGN":
        return ["LOGN,OK"]
    if code in ("U500", "U508"):
        return []  # answered above, with or without a session
    if code == "U461":
        return [f"SESS,{session.sid}"] + profile_lines(state, session.user) + sc.image_set_lines()
    if code == "U377":
        save_startup_screen(state, session.user, fields)
        return []
    if code in ("U582", "U491"):
        return [f"C564,{account.get('guid', '')}"]
    if code == "U494":
        stamp = sc.stamps.get("vdef", "")
        if stamp and len(fields) > 1 and same_stamp(fields[1], stamp):
            return ["C660,U494"]
        return [sc.vehicle_definitions(), stamp_line(sc)]
    if code == "U510":
        stamp = sc.stamps.get("vtree", "")
        if stamp and len(fields) > 1 and same_stamp(fields[1], stamp):
            return ["C660,U510"]
        return ["C323"] + sc.tree_lines()
    if code == "PLO3":
        return sc.batch_reports(datetime.now())
    if code == "U376":
        return ["U376"]
    if code == "PLD4":
        return route_history_day(fields)
    with state.lock:
        lines = objects.answer(sc.objects, fields)
    return lines or []


def profile_lines(state, user):
    """The scenario's profile for a new session of user, {tiles} filled in, with the start-up
    screen the user saved (C617) in place of the scenario's (or after the profile without one)."""
    lines = [line.replace("{tiles}", state.scenario.tile_url) for line in state.scenario.profile]
    with state.lock:
        saved = state.startup_screens.get(user)
    if saved is None:
        return lines
    for i, line in enumerate(lines):
        if line.split(",")[0] == "C617":
            lines[i] = saved
            return lines
    return lines + [saved]


def startup_screen_line(fields):
    """The C617 line for a "U377,<longitude>,<latitude>,<width in metres>" request, or the reason
    it is not a start-up screen."""
    if len(fields) != 4:
        return None, f"{len(fields) - 1} fields instead of 3"
    try:
        lon, lat = float(fields[1]), float(fields[2])
        width = int(fields[3])
    except ValueError:
        return None, "not numbers"
    if not (math.isfinite(lon) and math.isfinite(lat) and -360 <= lon <= 360 and -90 <= lat <= 90):
        return None, "a centre off the map"
    if not 0 < width < 1 << 31:
        return None, "a width out of range"
    return f"C617,0,{decimal_text(lon)},{decimal_text(lat)},{width}", None


def decimal_text(value):
    """A coordinate as the client writes one: six decimals, exactly 0 as "0"."""
    return "0" if value == 0 else f"{value:.6f}"


def save_startup_screen(state, user, fields):
    """Keeps the start-up screen of a U377 request for user's next logins; a bad line is logged
    and dropped, and the screen saved before stays."""
    line, problem = startup_screen_line(fields)
    if line is None:
        log(f"dropped the start-up screen {','.join(fields)!r} of {user}: {problem}")
        return
    with state.lock:
        state.startup_screens[user] = line


def route_history_day(fields):
    """The "PLDA" reply to "PLD4,<node>,<start>,<end>,,<filter>": a simulated day of the vehicle,
    one report every ten minutes of the period (at most 144), driving east from (29.0, 41.0) at
    40 km/h with a stop every sixth report. The period is the user's local time (UTC + 3 hours);
    each report carries its UTC and its local time."""
    if len(fields) < 4:
        return []
    try:
        start = datetime.strptime(fields[2], "%Y%m%d%H%M%S")
        end = datetime.strptime(fields[3], "%Y%m%d%H%M%S")
    except ValueError:
        return []
    node = fields[1]
    lines = [f"PLDA,{node},Vehicle {node}"]
    moment, odometer, lon = start, 1000.0, 29.0
    for _ in range(144):
        if moment > end:
            break
        stopped = len(lines) % 6 == 0
        speed = 0 if stopped else 40
        utc = moment - timedelta(hours=3)
        lines.append(f"SPD2,{node},{utc:%Y%m%d%H%M%S},{moment:%Y%m%d%H%M%S},0,{lon:.6f},41.000000,"
                     f"{speed},90,{odometer:.1f}")
        if not stopped:
            lon += 0.01
            odometer += 6.7
        moment += timedelta(minutes=10)
    return lines


def server_tile(state, form):
    """The image answering a tile request "U535,map,z,x,y" of a known session (the tile server's
    picture of that tile); None for any other request."""
    fields = form.get("pkt", "").split(",")
    if fields[0] != "U535" or len(fields) != 5 or identity_of(state, form)[0] is None:
        return None
    try:
        z, x, y = (int(v) for v in fields[2:5])
    except ValueError:
        return None
    if not (0 <= z <= 23 and 0 <= x < (1 << z) and 0 <= y < (1 << z)):
        return None
    return tileserver.encode_png(tileserver.tile_rows(z, x, y))


def vehicle_image_file(state, form):
    """The C635 reply (line and bytes) to a picture request "U521,<file>" of a known session; None
    for any other request."""
    fields = form.get("pkt", "").split(",")
    if fields[0] != "U521" or len(fields) != 2 or identity_of(state, form)[0] is None:
        return None
    return state.scenario.image_file(unescape_field(fields[1]))


def server_icon(state, form):
    """The "C480" answer to an icon request "U441,<path>" of a known session; None otherwise."""
    fields = form.get("pkt", "").split("\r\n")[0].split(",", 1)
    if fields[0] != "U441" or len(fields) != 2 or identity_of(state, form)[0] is None:
        return None
    with state.lock:
        return state.scenario.objects.icon_file(objects.unescape(fields[1]))


def stamp_line(sc):
    s = sc.stamps
    return f"C371,{s.get('vdef', '')},{s.get('vtree', '')},{s.get('mapobj', '')}"


# ---------------------------------------------------------------------------------------------
# HTTP handling.


class Handler(socketserver.StreamRequestHandler):
    state = None  # set by the server

    def handle(self):
        self.connection_id = self.state.new_connection_id()
        try:
            if isinstance(self.connection, ssl.SSLSocket):
                self.connection.settimeout(10)  # a client that never says hello
                self.connection.do_handshake()
                self.connection.settimeout(None)
            while self.serve_one():
                pass
        except (ConnectionError, ssl.SSLError, OSError):
            pass

    def read_request(self):
        header = b""
        while not header.endswith(b"\r\n\r\n"):
            line = self.rfile.readline(MAX_HEADER_BYTES)
            if not line:
                return None
            header += line
            if len(header) > MAX_HEADER_BYTES:
                raise ConnectionError("header too long")
            if header == b"\r\n":
                header = b""
        text = header.decode("latin-1")
        request_line, *header_lines = text.split("\r\n")[:-2]
        parts = request_line.split(" ")
        if len(parts) != 3 or not parts[2].startswith("HTTP/1."):
            raise ConnectionError("bad request line")
        headers = {}
        for h in header_lines:
            name, _, value = h.partition(":")
            headers[name.strip().lower()] = value.strip()
        body = b""
        length = headers.get("content-length")
        if length is not None:
            if not length.isdigit() or int(length) > MAX_BODY_BYTES:
                raise ConnectionError("bad content length")
            body = self.rfile.read(int(length))
        return parts[0], parts[1], header_lines, headers, body

    def serve_one(self):
        request = self.read_request()
        if request is None:
            return False
        method, target, header_lines, headers, body = request
        path, _, query = target.partition("?")
        if path.startswith(CONTROL):
            return self.control(path[len(CONTROL):], query, body)
        form_text = body.decode("utf-8", "replace") if method == "POST" else query
        pairs = urllib.parse.parse_qsl(form_text, keep_blank_values=True)
        form = dict(pairs)
        self.state.record({"connection": self.connection_id, "method": method, "path": path,
                           "headers": header_lines, "keys": [k for k, _ in pairs],
                           "pkt": form.get("pkt", ""), "has_sid": "sid" in form})
        if path == ROUTING and method == "GET":
            return self.send_reply(200, objects.road_route(query).encode("utf-8"), content_type="application/json")
        if path != ENDPOINT or method not in ("GET", "POST"):
            return self.send_reply(404, b"")
        if self.state.take_fault("close"):
            return False
        delay = self.state.take_fault("delay")
        if delay:
            time.sleep(float(delay))
        status = self.state.take_fault("status")
        if status:
            return self.send_reply(int(status), b"")
        if form.get("pkt") == "ONLN":
            return self.push_channel(form)
        picture = vehicle_image_file(self.state, form)
        if picture is not None:
            return self.send_reply(200, picture, keep_alive=headers.get("connection", "").lower() != "close")
        tile = server_tile(self.state, form)
        if tile is not None:
            return self.send_reply(200, tile, keep_alive=headers.get("connection", "").lower() != "close",
                                   content_type="image/png")
        icon = server_icon(self.state, form)
        if icon is not None:
            return self.send_reply(200, icon, keep_alive=headers.get("connection", "").lower() != "close")
        lines = reply_lines(self.state, form)
        body = "".join(line + "\r\n" for line in lines).encode("utf-8")
        return self.send_reply(200, body, keep_alive=headers.get("connection", "").lower() != "close")

    def send_reply(self, status, body, keep_alive=True, content_type="text/plain"):
        form = self.state.take_fault("form") or self.state.reply_form
        reasons = {200: "OK", 403: "Forbidden", 404: "Not Found", 407: "Proxy Authentication Required",
                   408: "Request Timeout", 500: "Internal Server Error"}
        head = [f"HTTP/1.1 {status} {reasons.get(status, 'Status')}", f"Content-Type: {content_type}"]
        if form in ("gzip", "gzip2"):
            if form == "gzip2" and len(body) > 1:
                half = len(body) // 2
                body = gzip.compress(body[:half]) + gzip.compress(body[half:])
            else:
                body = gzip.compress(body)
            head.append("Content-Encoding: gzip")
        close = not keep_alive or form == "close"
        if form == "chunked":
            head.append("Transfer-Encoding: chunked")
            payload = b""
            pos = 0
            while pos < len(body):
                n = random.randint(1, max(1, min(64, len(body) - pos)))
                payload += f"{n:x}\r\n".encode() + body[pos:pos + n] + b"\r\n"
                pos += n
            payload += b"0\r\n\r\n"
        elif form == "close":
            payload = body
        else:
            head.append(f"Content-Length: {len(body)}")
            payload = body
        if close:
            head.append("Connection: close")
        data = ("\r\n".join(head) + "\r\n\r\n").encode() + payload
        if self.state.take_fault("trickle"):
            for i in range(len(data)):
                self.wfile.write(data[i:i + 1])
                self.wfile.flush()
                time.sleep(0.002)
        else:
            self.wfile.write(data)
            self.wfile.flush()
        return not close

    def push_channel(self, form):
        session = self.state.sessions.get(form.get("sid", ""))
        head = b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
        self.wfile.write(head)
        if session is None or form.get("lid", "") != session.lid:
            self.write_chunk(b"ONLN,NOK\r\n")
            self.wfile.write(b"0\r\n\r\n")
            self.wfile.flush()
            return False
        # Registered before the client can see "ONLN,OK", so a push after it always reaches it.
        channel = PushChannel(session)
        with self.state.lock:
            self.state.channels.append(channel)
        self.write_chunk(b"ONLN,OK\r\n")
        try:
            while True:
                kind, data = channel.items.get()
                if kind == "chunk":
                    self.write_chunk(data)
                elif kind == "raw":
                    self.wfile.write(data)
                    self.wfile.flush()
                elif kind == "end":
                    self.wfile.write(b"0\r\n\r\n")
                    self.wfile.flush()
                    return False
                elif kind == "drop":
                    return False
        finally:
            with self.state.lock:
                self.state.channels.remove(channel)

    def write_chunk(self, data):
        self.wfile.write(f"{len(data):x}\r\n".encode() + data + b"\r\n")
        self.wfile.flush()

    # The control interface for tests and the demo.
    def control(self, command, query, body):
        args = dict(urllib.parse.parse_qsl(query, keep_blank_values=True))
        st = self.state
        result = {"ok": True}
        if command == "requests":
            with st.lock:
                result["requests"] = list(st.requests)
        elif command == "clear":
            with st.lock:
                st.requests.clear()
        elif command == "push":
            result["channels"] = st.broadcast("chunk", body)
        elif command == "push-raw":
            result["channels"] = st.broadcast("raw", body)
        elif command == "end":
            result["channels"] = st.broadcast("end")
        elif command == "framing-error":
            result["channels"] = st.broadcast("raw", b"XX\r\n")
        elif command == "drop":
            result["channels"] = st.broadcast("drop")
        elif command == "silent":
            st.silent = args.get("on", "1") == "1"
        elif command == "reply-form":
            st.reply_form = args.get("form", "length")
        elif command == "fault":
            # name=status|close|delay|trickle|form|csva|dbl|relogin, value=..., count=N
            name = args.get("name", "")
            with st.lock:
                st.faults[name] = {"value": args.get("value", "1"), "count": int(args.get("count", "1"))}
                if name == "csva":
                    st.faults_value_csva = "CSVA," + args.get("value", "")
        elif command == "reply-lines":
            with st.lock:
                st.pending_lines += [line for line in body.decode("utf-8").split("\r\n") if line]
        elif command == "channels":
            with st.lock:
                result["channels"] = sum(1 for ch in st.channels
                                         if not args.get("sid") or ch.session.sid == args.get("sid"))
        elif command == "sessions":
            with st.lock:
                result["sessions"] = [{"sid": s.sid, "user": s.user, "lid": s.lid} for s in st.sessions.values()]
        else:
            result = {"ok": False, "error": "unknown command"}
        data = json.dumps(result).encode()
        head = f"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: {len(data)}\r\n\r\n"
        self.wfile.write(head.encode() + data)
        self.wfile.flush()
        return True


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, handler, tls_context=None):
        self.tls_context = tls_context
        super().__init__(address, handler)

    def get_request(self):
        sock, addr = super().get_request()
        if self.tls_context is not None:
            # The handshake is made on the connection's own thread (Handler.handle): made here, on
            # the one thread that accepts, a slow client held up every connection behind it.
            sock = self.tls_context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, addr


# ---------------------------------------------------------------------------------------------
# Simulation: every push interval, each moving vehicle reports its position on every channel.


def simulate(state, stop):
    sc = state.scenario
    started = time.monotonic()
    script = sorted(sc.push_script, key=lambda s: s.get("at", 0))
    while not stop.wait(sc.push_interval):
        elapsed = time.monotonic() - started
        while script and script[0].get("at", 0) <= elapsed:
            state.broadcast("chunk", (script.pop(0)["line"] + "\r\n").encode("utf-8"))
        if state.silent or not state.simulate:
            continue
        now = datetime.now()
        lines = []
        for v in sc.vehicles:
            v.advance(sc.push_interval)
            lines.append(v.report("PLOG", "MARK", now))
            if v.alarm_every > 0:
                v.next_alarm -= sc.push_interval
                if v.next_alarm <= 0:
                    v.next_alarm = v.alarm_every
                    lines.append(v.report("PLOG", "SPD2", now))
            if v.status_every > 0 and v.temperature is not None:
                v.next_status -= sc.push_interval
                if v.next_status <= 0:
                    v.next_status = v.status_every
                    lines.append(v.status_report(now))
                    lines.append(v.report("PLO2", "MARK", now - timedelta(seconds=60)))
        if lines:
            state.broadcast("chunk", "".join(l + "\r\n" for l in lines).encode("utf-8"))


# ---------------------------------------------------------------------------------------------
# TLS: a CA and a server certificate for localhost and 127.0.0.1, made with the openssl command.


def make_certificates(folder):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Stand-in Test CA")
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open(os.path.join(folder, "san.ext"), "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "san.ext")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    return context, os.path.join(folder, "ca.pem")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenario", default=os.path.join(os.path.dirname(__file__), "scenarios", "demo.json"))
    parser.add_argument("--port", type=int, default=0, help="plain HTTP port (0: a free one)")
    parser.add_argument("--tls", action="store_true", help="also listen with TLS on a second port")
    parser.add_argument("--tls-port", type=int, default=0)
    parser.add_argument("--cert-dir", help="where the TLS certificates are written (default: a temporary folder)")
    parser.add_argument("--no-simulation", action="store_true", help="push only what tests send")
    parser.add_argument("--ready-file", help="write the ports as JSON to this file once listening")
    parser.add_argument("--tile-url", default="", help="the tile server's base address for {tiles} in the profile")
    args = parser.parse_args()

    scenario = Scenario.load(args.scenario)
    scenario.tile_url = args.tile_url
    state = PeerState(scenario, simulate=not args.no_simulation)

    class BoundHandler(Handler):
        pass
    BoundHandler.state = state

    servers = [Server(("127.0.0.1", args.port), BoundHandler)]
    ready = {"port": servers[0].server_address[1]}
    cert_dir = None
    if args.tls:
        cert_dir = args.cert_dir or tempfile.mkdtemp(prefix="peer-tls-")
        os.makedirs(cert_dir, exist_ok=True)
        context, ca_file = make_certificates(cert_dir)
        servers.append(Server(("127.0.0.1", args.tls_port), BoundHandler, context))
        ready["tls_port"] = servers[1].server_address[1]
        ready["ca_file"] = ca_file
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()

    signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt()))
    stop = threading.Event()
    threading.Thread(target=simulate, args=(state, stop), daemon=True).start()

    text = json.dumps(ready)
    if args.ready_file:
        tmp = args.ready_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(text)
        os.replace(tmp, args.ready_file)
    print("READY " + text, flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    finally:
        stop.set()
        for s in servers:
            s.shutdown()
        if cert_dir and not args.cert_dir:
            shutil.rmtree(cert_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
