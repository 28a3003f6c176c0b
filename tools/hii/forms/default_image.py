"""The image of a variable store, as the variable `StdDefaults` holds it."""

import struct

_HEADER = struct.Struct("<4sH3sB")
_NO_NEWER_VERSION = b"\xff\xff\xff"
_ASCII_NAME, _GUID_IN_RECORD, _VALID = 0x02, 0x04, 0x80
_GUID_TABLE = b"\xff" * 16


def _record(store, data):
    body = store.guid.bytes_le + store.variable_name.encode("ascii") + b"\0" + data
    flags = _ASCII_NAME | _GUID_IN_RECORD | _VALID
    return _HEADER.pack(b"NVAR", _HEADER.size + len(body), _NO_NEWER_VERSION, flags) + body


def default_image(form_set):
    """The standard defaults of all seeded stores."""
    seeded = [store for store in form_set.stores.values() if store.seeded]
    return b"".join(_record(store, form_set.default_bytes(store)) for store in seeded) + _GUID_TABLE
