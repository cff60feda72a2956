#!/usr/bin/env python3
"""Self-test of the stand-in tile server: image framing, content, keep-alive and fault knobs."""

import gzip
import http.client
import json
import os
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import selftest  # noqa: E402
import tileserver  # noqa: E402


class TileServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.proc, cls.port = selftest.start("tileserver.py", [], cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        selftest.stop(cls.proc)
        cls.tmp.cleanup()

    def setUp(self):
        self.conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        self.fetch("/_peer/clear")

    def tearDown(self):
        self.conn.close()

    def fetch(self, path):
        self.conn.request("GET", path)
        response = self.conn.getresponse()
        return response, response.read()

    def test_png_ends_at_iend_and_holds_the_colour_code(self):
        response, body = self.fetch("/tile/3/4/5.png")
        self.assertEqual(response.status, 200)
        self.assertEqual(body[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(body[-12:], b"\x00\x00\x00\x00IEND\xaeB`\x82")
        # First IDAT's pixels: row 100, column 100 carries the colour code.
        idat = body.index(b"IDAT")
        length = int.from_bytes(body[idat - 4:idat], "big")
        raw = zlib.decompress(body[idat + 4:idat + 4 + length])
        stride = 1 + 256 * 4
        pixel = raw[100 * stride + 1 + 100 * 4:100 * stride + 1 + 100 * 4 + 4]
        self.assertEqual(tuple(pixel), tileserver.tile_colour(3, 4, 5) + (255,))

    def test_jpeg_is_jfif(self):
        response, body = self.fetch("/tile/3/4/5.jpg")
        self.assertEqual(response.getheader("Content-Type"), "image/jpeg")
        self.assertEqual(body[:4], b"\xff\xd8\xff\xe0")
        self.assertEqual(body[6:10], b"JFIF")
        self.assertEqual(body[-2:], b"\xff\xd9")

    def test_quadkey_and_bundle(self):
        _, quad = self.fetch("/quad/213.png")
        _, tile = self.fetch("/tile/3/3/5.png")
        self.assertEqual(quad, tile)
        response, body = self.fetch("/wms?bbox=-20037508.34,-20037508.34,20037508.34,20037508.34&size=512%2C512")
        self.assertEqual(response.status, 200)
        self.assertEqual(int.from_bytes(body[16:20], "big"), 512)

    def test_keep_alive_serves_several_requests_on_one_connection(self):
        for y in range(3):
            response, _ = self.fetch(f"/tile/2/1/{y}.png")
            self.assertEqual(response.status, 200)
        _, listing = self.fetch("/_peer/requests")
        requests = json.loads(listing)
        self.assertEqual(len({r["connection"] for r in requests}), 1)
        self.assertEqual(len(requests), 3)

    def test_faults(self):
        _, missing = self.fetch("/tile/2/9/9.png")
        self.assertEqual(missing, b"no such tile")
        self.fetch("/_peer/fault?name=status&value=500&count=1")
        response, _ = self.fetch("/tile/2/1/1.png")
        self.assertEqual(response.status, 500)
        self.fetch("/_peer/fault?name=gzip&count=1")
        response, body = self.fetch("/tile/2/1/1.png")
        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
        self.assertEqual(gzip.decompress(body)[:4], b"\x89PNG")
        self.fetch("/_peer/fault?name=chunked&count=1")
        response, body = self.fetch("/tile/2/1/1.png")
        self.assertEqual(response.getheader("Transfer-Encoding"), "chunked")
        self.assertEqual(body[:4], b"\x89PNG")
        self.fetch("/_peer/fault?name=close&count=1")
        self.conn.request("GET", "/tile/2/1/1.png")
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            self.conn.getresponse()


class StreetStyleTest(unittest.TestCase):
    """The street map: drawn from z/x/y alone, and a neighbour tile continues it."""

    def test_tiles_are_the_same_every_time_and_differ_from_place_to_place(self):
        self.assertEqual(tileserver.street_rows(14, 10091, 6193), tileserver.street_rows(14, 10091, 6193))
        self.assertNotEqual(tileserver.street_rows(14, 10091, 6193), tileserver.street_rows(14, 10092, 6193))

    def test_a_road_runs_on_across_the_tile_edge(self):
        # Tile row 0 of y = 4 is world row 1024: a major road runs along it through every tile.
        left = tileserver.street_rows(12, 7, 4)
        right = tileserver.street_rows(12, 8, 4)
        major = tileserver.MAJOR + (255,)
        self.assertEqual(left[0][255], major)
        self.assertEqual(right[0][0], major)
        # Only the map's own colours appear.
        colours = {tileserver.LAND, tileserver.BUILDING, tileserver.PARK, tileserver.WATER, tileserver.MINOR,
                   tileserver.MINOR_CASING, tileserver.SECONDARY, tileserver.SECONDARY_CASING, tileserver.MAJOR,
                   tileserver.MAJOR_CASING, tileserver.LABEL, tileserver.HALO}
        for row in left + right:
            for pixel in row:
                self.assertIn(pixel[:3], colours)

    def test_the_map_has_land_water_parks_roads_and_names(self):
        seen = set()
        for x in range(4):
            for y in range(6):
                for row in tileserver.street_rows(13, 4000 + x, 3000 + y):
                    seen.update(pixel[:3] for pixel in row)
        for colour in (tileserver.BUILDING, tileserver.PARK, tileserver.WATER, tileserver.MINOR, tileserver.SECONDARY,
                       tileserver.MAJOR, tileserver.LABEL):
            self.assertIn(colour, seen)

    def test_the_label_layer_holds_the_names_only(self):
        for row in tileserver.street_rows(5, 18, 10, layer=True):
            for pixel in row:
                self.assertIn(pixel, ((0, 0, 0, 0), tileserver.LABEL + (255,), tileserver.HALO + (255,)))


class SatelliteStyleTest(unittest.TestCase):
    """The satellite picture: fields, woods and water, with the street map's roads in their places."""

    STREET_COLOURS = {tileserver.LAND, tileserver.BUILDING, tileserver.PARK, tileserver.WATER, tileserver.MINOR,
                      tileserver.MINOR_CASING, tileserver.SECONDARY, tileserver.SECONDARY_CASING, tileserver.MAJOR,
                      tileserver.MAJOR_CASING, tileserver.LABEL, tileserver.HALO}

    @staticmethod
    def near(pixel, colour):
        """Whether pixel is colour under the picture's brightness grain (0.9 to 1.1 times)."""
        return all(int(c * 0.9) - 1 <= p <= int(c * 1.1) + 1 for p, c in zip(pixel, colour))

    def test_the_picture_is_land_cover_and_never_a_street_map_colour(self):
        colours = set()
        for x in range(4):
            for y in range(4):
                for row in tileserver.satellite_rows(13, 5000 + x, 3000 + y):
                    colours.update(row)
        self.assertEqual({pixel[3] for pixel in colours}, {255})
        self.assertFalse({pixel[:3] for pixel in colours} & self.STREET_COLOURS)
        kinds = {"crops": tileserver.CROPS, "water": (tileserver.SAT_WATER,), "roofs": tileserver.ROOFS,
                 "forest": (tileserver.FOREST,)}
        for kind, palette in kinds.items():
            self.assertTrue(any(self.near(pixel, c) for pixel in colours for c in palette), kind)

    def test_the_major_road_lies_where_the_street_map_has_it_and_runs_on_across_the_tile_edge(self):
        # World row 1024 of zoom 12 (row 0 of tile row 4) is a major road in both styles.
        left = tileserver.satellite_rows(12, 7, 4)
        right = tileserver.satellite_rows(12, 8, 4)
        self.assertTrue(self.near(left[0][255], tileserver.SAT_ROAD), left[0][255])
        self.assertTrue(self.near(right[0][0], tileserver.SAT_ROAD), right[0][0])
        self.assertEqual(tileserver.street_rows(12, 8, 4)[0][0], tileserver.MAJOR + (255,))

    def test_a_bundle_cut_into_tiles_equals_the_single_tiles(self):
        z, x, y = 13, 5000, 3000
        tile = tileserver.WORLD_METRES / (1 << z)
        minx = x * tile - tileserver.ORIGIN_METRES
        maxy = tileserver.ORIGIN_METRES - y * tile
        rows = tileserver.bundle_rows(minx, maxy - tile, minx + 2 * tile, maxy, 512, 256, False,
                                      tileserver.satellite_rows)
        self.assertEqual([r[:256] for r in rows], tileserver.satellite_rows(z, x, y))
        self.assertEqual([r[256:] for r in rows], tileserver.satellite_rows(z, x + 1, y))


class StyleQueryTest(unittest.TestCase):
    """style=NAME in a tile URL picks the picture for that request; the server's own style stays
    the default."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.proc, cls.port = selftest.start("tileserver.py", ["--style", "street"], cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        selftest.stop(cls.proc)
        cls.tmp.cleanup()

    def fetch(self, path):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        try:
            conn.request("GET", path)
            response = conn.getresponse()
            return response, response.read()
        finally:
            conn.close()

    def test_the_satellite_style_is_served_as_jpeg_on_every_kind_of_path(self):
        expected = tileserver.encode_jpeg(tileserver.satellite_rows(13, 5000, 3000))
        quad = "".join(str(((5000 >> k) & 1) + 2 * ((3000 >> k) & 1)) for k in range(12, -1, -1))
        for path in ("/tile/13/5000/3000.jpg?style=satellite", f"/quad/{quad}.jpg?style=satellite"):
            response, body = self.fetch(path)
            self.assertEqual(response.status, 200, path)
            self.assertEqual(response.getheader("Content-Type"), "image/jpeg", path)
            self.assertEqual(body, expected, path)

    def test_without_a_style_the_servers_own_is_drawn_and_an_unknown_one_is_refused(self):
        _, street = self.fetch("/tile/13/5000/3000.png")
        self.assertEqual(street, tileserver.encode_png(tileserver.street_rows(13, 5000, 3000)))
        _, test = self.fetch("/tile/13/5000/3000.png?style=test")
        self.assertEqual(test, tileserver.encode_png(tileserver.tile_rows(13, 5000, 3000)))
        response, _ = self.fetch("/tile/13/5000/3000.jpg?style=photo")
        self.assertEqual(response.status, 404)


if __name__ == "__main__":
    unittest.main()
