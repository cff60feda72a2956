#!/usr/bin/env python3
"""Self-test of the stand-in server: login batch, session id, stamps, push channel and controls."""

import json
import os
import socket
import ssl
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

import selftest


class PeerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.proc, cls.port = selftest.start("peer.py", ["--no-simulation"], cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        selftest.stop(cls.proc)
        cls.tmp.cleanup()

    def get(self, form):
        url = f"http://127.0.0.1:{self.port}/tesmoly?" + urllib.parse.urlencode(form)
        with urllib.request.urlopen(url, timeout=5) as r:
            return r.read().decode("utf-8").split("\r\n")[:-1]

    def control(self, command, body=b""):
        req = urllib.request.Request(f"http://127.0.0.1:{self.port}/_peer/{command}", data=body or None)
        with urllib.request.urlopen(req, timeout=5) as r:
            return json.loads(r.read())

    def login(self, lid="abcdefgh"):
        lines = self.get({"user": "demo", "pin1": "1234", "pin2": "5678", "lid": lid, "pkt": "LOGN\r\nU461"})
        self.assertEqual(lines[0], "LOGN,OK")
        return lines[1].split(",")[1]

    def test_profile_follows_the_session_id_and_tile_requests_get_an_image(self):
        lines = self.get({"user": "demo", "pin1": "1234", "pin2": "5678", "lid": "profile1", "pkt": "LOGN\r\nU461"})
        codes = [line.split(",")[0] for line in lines]
        self.assertEqual(codes[:4], ["LOGN", "SESS", "C455", "C721"])
        self.assertIn("UOPT", codes)
        sid = lines[1].split(",")[1]
        url = f"http://127.0.0.1:{self.port}/tesmoly?" + urllib.parse.urlencode(
            {"sid": sid, "lid": "profile1", "pkt": "U535,Streets,3,4,5"})
        with urllib.request.urlopen(url, timeout=5) as r:
            image = r.read()
        self.assertEqual(image[:8], b"\x89PNG\r\n\x1a\n")
        self.assertTrue(image.endswith(b"IEND\xaeB`\x82"))

    def test_route_history_day(self):
        sid = self.login("mapobjts")
        lines = self.get({"sid": sid, "lid": "mapobjts", "pkt": "PLD4,V1,20261201080000,20261201093059,,1"})
        self.assertEqual(lines[0], "PLDA,V1,Vehicle V1")
        self.assertEqual(len(lines), 1 + 10)
        self.assertEqual(lines[1], "SPD2,V1,20261201050000,20261201080000,0,29.000000,41.000000,40,90,1000.0")
        self.assertEqual(lines[6].split(",")[7], "0")

    def test_map_objects_routes_and_addresses(self):
        sid = self.login("mapobjts")
        lines = self.get({"sid": sid, "lid": "mapobjts", "pkt": "U512,\r\nU543"})
        self.assertTrue(lines[0].startswith("C609,3,10,11,Depot,"))
        self.assertEqual(lines[1], "C661,Buildings,warehouse,20261228101500,0,Buildings,yard,20261228101500,0")
        self.assertEqual(lines[2], "C557")
        self.assertTrue(lines[3].startswith("C558,1,12,North,255,0,0,100,3,"))
        url = f"http://127.0.0.1:{self.port}/tesmoly?" + urllib.parse.urlencode(
            {"sid": sid, "lid": "mapobjts", "pkt": "U441,warehouse\r\n"})
        with urllib.request.urlopen(url, timeout=5) as r:
            body = r.read()
        head, _, image = body.partition(b"\r\n")
        self.assertEqual(head, b"C480,warehouse,1,20261228101500")
        self.assertEqual(image[:8], b"\x89PNG\r\n\x1a\n")
        lines = self.get({"sid": sid, "lid": "mapobjts", "pkt": "U484,1,32.800000,39.900000,32.900000,39.950000"})
        self.assertTrue(lines[0].startswith("C541,10,4,Shortest,0,0,255,100,4,"))
        self.assertTrue(lines[0].endswith(",32.8,39.9,32.9,39.95"))
        lines = self.get({"sid": sid, "lid": "mapobjts", "pkt": "U489,north"})
        self.assertEqual(lines, ["C559,12,North,3,1,32.8,39.9,32.85,39.95,32.85,39.95,32.9,39.97"])
        lines = self.get({"sid": sid, "lid": "mapobjts", "pkt": "U511,Shed,S1,,32.500000,39.500000,50"})
        self.assertTrue(lines[0].startswith("C608,"))
        new_id = lines[0].split(",")[1]
        self.assertEqual(self.get({"sid": sid, "lid": "mapobjts", "pkt": "U511,shed,S1,,1,1,5"}), ["C718,-5,exists"])
        self.assertEqual(self.get({"sid": sid, "lid": "mapobjts", "pkt": f"U513,{new_id}"}), [f"C610,{new_id}"])
        lines = self.get({"sid": sid, "lid": "mapobjts", "pkt": "U591,32.850000,39.920000,,1,,,,,1"})
        self.assertTrue(lines[0].startswith("C717,32.850000,39.920000,,1,,,,,Ataturk Bulvari"))
        self.assertEqual(self.get({"sid": sid, "lid": "mapobjts", "pkt": "U564,TR"})[0].split(",")[:2], ["C683", "Ankara"])
        self.assertEqual(self.get({"sid": sid, "lid": "mapobjts", "pkt": "U559,moda,10,0,0,10,0"})[0].split(",")[:3],
                         ["C678", "moda", "Moda Caddesi"])
        self.assertEqual(self.get({"sid": sid, "lid": "mapobjts", "pkt": "U466,V1\r\nU451,V1"}), [])

    def test_road_route_json(self):
        url = f"http://127.0.0.1:{self.port}/route?loc=39.9,32.8&loc=39.95,32.85"
        with urllib.request.urlopen(url, timeout=5) as r:
            reply = json.loads(r.read())
        values, value, shift = [], 0, 0
        for c in reply["route_geometry"]:
            b = ord(c) - 63
            value |= (b & 0x1F) << shift
            shift += 5
            if b < 0x20:
                values.append(~(value >> 1) if value & 1 else value >> 1)
                value, shift = 0, 0
        lats, lons = [sum(values[0::2][:i + 1]) for i in range(len(values) // 2)], \
            [sum(values[1::2][:i + 1]) for i in range(len(values) // 2)]
        self.assertEqual((lats[0], lons[0]), (3990000, 3280000))
        self.assertEqual((lats[-1], lons[-1]), (3995000, 3285000))
        self.assertEqual(len(lats), 3)
        self.assertGreater(reply["route_summary"]["total_distance"], 6000)

    def test_wrong_pin_is_refused(self):
        lines = self.get({"user": "demo", "pin1": "1234", "pin2": "0000", "lid": "x", "pkt": "LOGN"})
        self.assertEqual(lines, ["LOGN,NOK"])

    def test_login_object_questions_need_no_session(self):
        self.assertEqual(self.get({"lid": "x", "pkt": "U500"}), ["C576,1"])
        cases = [("U508,demo,,1", "1"), ("U508,,DEMO@example.com,0", "1"), ("U508,demo,nobody@x,1", "1"),
                 ("U508,nobody,,1", "0"), ("U508,,nobody@x,1", "0"), ("U508,,,1", "0"), ("U508", "0")]
        for pkt, flag in cases:
            with self.subTest(pkt=pkt):
                lines = self.get({"lid": "x", "pkt": pkt})
                self.assertEqual(len(lines), 1)
                self.assertTrue(lines[0].startswith(f"C599,{flag},"), lines[0])

    def test_login_batch_gives_the_user_guid(self):
        lines = self.get({"user": "demo", "pin1": "1234", "pin2": "5678", "lid": "x", "pkt": "U461\r\nU491\r\nLOGN"})
        self.assertEqual(lines[-2:], ["C564,{6F1C2A10-4B7D-4E21-9C3A-1D2E3F405162}", "LOGN,OK"])
        self.assertTrue(lines[0].startswith("SESS,"))

    def test_login_elsewhere_is_refused_with_a_text(self):
        self.control("fault?name=dbl&value=" + urllib.parse.quote("Logged in, elsewhere"))
        lines = self.get({"user": "demo", "pin1": "1234", "pin2": "5678", "lid": "x", "pkt": "LOGN\r\nU461"})
        self.assertEqual(lines, ["LOGN,NOK,0,DBL,Logged in\\v elsewhere"])
        self.assertEqual(self.get({"user": "demo", "pin1": "1234", "pin2": "5678", "lid": "x", "pkt": "LOGN"}),
                         ["LOGN,OK"])

    def test_picture_sets_are_defined_after_the_profile_and_their_files_served(self):
        lines = self.get({"user": "demo", "pin1": "1234", "pin2": "5678", "lid": "pictures", "pkt": "LOGN\r\nU461"})
        sets = [line for line in lines if line.startswith("C634,")]
        self.assertEqual(len(sets), 1)
        fields = sets[0].split(",")
        self.assertEqual(fields[1:4], ["truck", "32", "12"])
        self.assertEqual((len(fields) - 4) % 4, 0)
        self.assertEqual(fields[4:8], ["truck_0_0.png", "0", "0", "20261201080000"])
        sid = lines[1].split(",")[1]
        url = f"http://127.0.0.1:{self.port}/tesmoly?" + urllib.parse.urlencode(
            {"sid": sid, "lid": "pictures", "pkt": "U521,truck_1_90.png"})
        with urllib.request.urlopen(url, timeout=5) as r:
            body = r.read()
        head, _, png = body.partition(b"\r\n")
        self.assertEqual(head, b"C635,truck_1_90.png,1,20261201080000")
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(self.get({"sid": sid, "lid": "pictures", "pkt": "U521,other.png"}), [])

    def test_unknown_sid_asks_for_relogin(self):
        self.assertEqual(self.get({"sid": "nope", "lid": "x", "pkt": "U494,"}), ["C605"])

    def test_a_relogin_with_the_issued_sid_is_accepted(self):
        sid = self.login()
        self.control("fault?name=relogin&count=1")
        self.assertEqual(self.get({"sid": sid, "lid": "x", "pkt": "U376"}), ["C605"])
        # The new login carries the same session id and no user: accepted, no second "C605".
        self.assertEqual(self.get({"sid": sid, "lid": "x", "pkt": "LOGN\r\nU376"}), ["LOGN,OK", "U376"])

    def test_current_stamp_gets_unchanged_answer(self):
        sid = self.login()
        self.assertEqual(self.get({"sid": sid, "pkt": "U494,20261220080000"}), ["C660,U494"])
        lines = self.get({"sid": sid, "pkt": "U494,"})
        self.assertTrue(lines[0].startswith("C458,15,V1,"))
        self.assertTrue(lines[1].startswith("C371,"))

    def test_stamps_match_in_either_compact_form(self):
        sid = self.login()
        self.assertEqual(self.get({"sid": sid, "pkt": "U494,12202026080000"}), ["C660,U494"])
        self.assertEqual(self.get({"sid": sid, "pkt": "U510,12202026080000"}), ["C660,U510"])
        self.assertTrue(self.get({"sid": sid, "pkt": "U510,12202026080001"})[0] == "C323")

    def test_batch_carries_reports_attributes_and_baselines(self):
        sid = self.login()
        lines = self.get({"sid": sid, "pkt": "PLO3,0,0"})
        self.assertTrue(any(l.startswith("C649,30,PLO3,V4,MARK,") for l in lines))
        self.assertTrue(any(l.startswith("PLO3,V1,MARK,") for l in lines))
        self.assertIn("C460,V1,Sensors,Cargo temperature,4,4.5,1,,1", lines)
        self.assertLess(lines.index("C460,V1,Sensors,Cargo temperature,4,4.5,1,,1"), lines.index("C614"))
        self.assertTrue(lines[-1].startswith("C644,V1,0,"))

    def test_push_channel_checks_lid_and_carries_pushed_lines(self):
        sid = self.login("lid00001")
        with socket.create_connection(("127.0.0.1", self.port), timeout=5) as s:
            query = urllib.parse.urlencode({"sid": sid, "lid": "otherlid", "pkt": "ONLN"})
            s.sendall(f"GET /tesmoly?{query} HTTP/1.1\r\nHost: x\r\n\r\n".encode())
            self.assertIn(b"ONLN,NOK", read_until(s, b"0\r\n\r\n"))
        with socket.create_connection(("127.0.0.1", self.port), timeout=5) as s:
            query = urllib.parse.urlencode({"sid": sid, "lid": "lid00001", "pkt": "ONLN"})
            s.sendall(f"GET /tesmoly?{query} HTTP/1.1\r\nHost: x\r\n\r\n".encode())
            self.assertIn(b"ONLN,OK", read_until(s, b"ONLN,OK\r\n"))
            time.sleep(0.2)
            self.assertGreaterEqual(self.control("push", b"C605\r\n")["channels"], 1)
            self.assertIn(b"6\r\nC605\r\n\r\n", read_until(s, b"C605\r\n\r\n"))
            self.control("end")
            self.assertTrue(read_until(s, b"0\r\n\r\n").endswith(b"0\r\n\r\n"))

    def test_requests_are_recorded_with_keys_in_order(self):
        self.control("clear")
        self.get({"user": "demo", "pin1": "1234", "pin2": "5678", "lid": "k", "pkt": "U376"})
        recorded = self.control("requests")["requests"]
        self.assertEqual(recorded[-1]["keys"], ["user", "pin1", "pin2", "lid", "pkt"])
        self.assertEqual(recorded[-1]["pkt"], "U376")


class TlsTest(unittest.TestCase):
    """The TLS port: a client that connects and stays silent holds up no other."""

    def test_a_silent_connection_does_not_hold_up_the_next_login(self):
        with tempfile.TemporaryDirectory() as tmp:
            proc, _ = selftest.start("peer.py", ["--no-simulation", "--tls"], tmp)
            try:
                with open(os.path.join(tmp, "ready.json")) as f:
                    ready = json.load(f)
                silent = socket.create_connection(("127.0.0.1", ready["tls_port"]))
                context = ssl.create_default_context(cafile=ready["ca_file"])
                form = urllib.parse.urlencode({"user": "demo", "pin1": "1234", "pin2": "5678", "lid": "tlsfirst",
                                               "pkt": "LOGN\r\nU461"})
                url = f"https://127.0.0.1:{ready['tls_port']}/tesmoly?" + form
                with urllib.request.urlopen(url, timeout=5, context=context) as r:
                    self.assertEqual(r.read().decode("utf-8").split("\r\n")[0], "LOGN,OK")
                silent.close()
            finally:
                selftest.stop(proc)


class StartupScreenTest(unittest.TestCase):
    """The start-up screen a user saves (U377) comes back as that user's C617 at the next login;
    a bad line is logged and dropped."""

    PROFILE = ["C455", "C722,streets", "C617,0,32.86,39.93,12000", "UOPT,P,en-US"]

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        scenario = os.path.join(cls.tmp.name, "scenario.json")
        with open(scenario, "w") as f:
            json.dump({"profile": cls.PROFILE, "accounts": [
                {"user": "demo", "pin1": "1234", "pin2": "5678", "guid": "{A}"},
                {"user": "other", "pin1": "1111", "pin2": "2222", "guid": "{B}"},
                {"user": "third", "pin1": "3333", "pin2": "4444", "guid": "{C}"}]}, f)
        cls.log = open(os.path.join(cls.tmp.name, "peer.log"), "w+")
        cls.proc, cls.port = selftest.start("peer.py", ["--no-simulation", "--scenario", scenario], cls.tmp.name,
                                            stderr=cls.log)

    @classmethod
    def tearDownClass(cls):
        selftest.stop(cls.proc)
        cls.log.close()
        cls.tmp.cleanup()

    def get(self, form):
        url = f"http://127.0.0.1:{self.port}/tesmoly?" + urllib.parse.urlencode(form)
        with urllib.request.urlopen(url, timeout=10) as r:
            return r.read().decode("utf-8").split("\r\n")[:-1]

    def login(self, user, pin1, pin2):
        """(session id, profile lines) of a new session."""
        lines = self.get({"user": user, "pin1": pin1, "pin2": pin2, "lid": "startup1", "pkt": "LOGN\r\nU461"})
        self.assertEqual(lines[:1], ["LOGN,OK"])
        return lines[1].split(",")[1], lines[2:]

    def save(self, sid, line):
        self.assertEqual(self.get({"sid": sid, "lid": "startup1", "pkt": line}), [])

    def test_the_saved_screen_replaces_the_scenarios_at_the_next_login_of_that_account_only(self):
        sid, profile = self.login("other", "1111", "2222")
        self.assertEqual(profile, self.PROFILE)
        self.save(sid, "U377,29.500000,41.000000,2330000")
        self.assertEqual(self.login("other", "1111", "2222")[1],
                         ["C455", "C722,streets", "C617,0,29.500000,41.000000,2330000", "UOPT,P,en-US"])
        # A longitude of exactly 0 is written as the client writes it.
        self.save(sid, "U377,0,-0.500000,10")
        self.assertIn("C617,0,0,-0.500000,10", self.login("other", "1111", "2222")[1])
        self.assertEqual(self.login("demo", "1234", "5678")[1], self.PROFILE)

    def test_a_bad_line_is_logged_and_dropped_and_the_saved_screen_stays(self):
        sid, _ = self.login("third", "3333", "4444")
        self.save(sid, "U377,32.900000,39.950000,5000")
        bad = ["U377", "U377,32.9,39.9", "U377,32.9,39.9,5000,1", "U377,east,39.9,5000", "U377,32.9,39.9,wide",
               "U377,32.9,39.9,5000.5", "U377,nan,39.9,5000", "U377,32.9,inf,5000", "U377,360.5,39.9,5000",
               "U377,32.9,-90.5,5000", "U377,32.9,39.9,0", "U377,32.9,39.9,-10", "U377,32.9,39.9,2147483648"]
        for line in bad:
            with self.subTest(line=line):
                self.save(sid, line)
                self.assertIn("C617,0,32.900000,39.950000,5000", self.login("third", "3333", "4444")[1])
        self.log.flush()
        self.log.seek(0)
        logged = self.log.read()
        for line in bad:
            self.assertIn(f"dropped the start-up screen {line!r} of third", logged)


def read_until(sock, marker):
    data = b""
    while marker not in data:
        chunk = sock.recv(4096)
        if not chunk:
            break
        data += chunk
    return data


if __name__ == "__main__":
    unittest.main()
