"""Wraps a package list in a resource file (.res) for the linker.

The firmware's image loader installs the HII Package List protocol on an image that has a resource
of the type "HII".
"""

import struct

from hii.packages import ucs2


def _padded(data):
    return data + bytes(-len(data) % 4)


def _ordinal(number):
    return struct.pack("<HH", 0xFFFF, number)


def _entry(resource_type, name, data):
    # Data version, memory flags, language, version and characteristics: all unused.
    header = _padded(resource_type + name) + bytes(16)
    return struct.pack("<II", len(data), 8 + len(header)) + header + _padded(data)


def hii_resource_file(package_list):
    # An empty first entry is the format's signature.
    return _entry(_ordinal(0), _ordinal(0), b"") + _entry(ucs2("HII"), _ordinal(1), package_list)
