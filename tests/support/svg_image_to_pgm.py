"""Reads the SVG that libwpg's wpg2svg writes and saves the one bitmap it
embeds as an 8-bit PGM file, decoded by Pillow. Fails when the SVG holds no
image element (libwpg dropped the bitmap) or its size is not the bitmap's."""
import base64
import io
import re
import sys

from PIL import Image

svg = open(sys.argv[1], encoding="utf-8").read()
found = re.search(r'<image [^>]*width="([0-9.]+)" height="([0-9.]+)" '
                  r'xlink:href="data:image/bmp;base64,([^"]*)"', svg)
if found is None:
    sys.exit("wpg2svg gave no image element")
with Image.open(io.BytesIO(base64.b64decode(found.group(3)))) as picture:
    picture.load()
    if (float(found.group(1)), float(found.group(2))) != picture.size:
        sys.exit("image element %sx%s, bitmap %dx%d" % (found.group(1), found.group(2), *picture.size))
    picture.convert("L").save(sys.argv[2], format="PPM")
