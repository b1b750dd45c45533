"""Decodes a picture with Pillow and writes it as an 8-bit PGM file."""
import sys

from PIL import Image

with Image.open(sys.argv[1]) as picture:
    picture.load()
    picture.convert("L").save(sys.argv[2], format="PPM")
