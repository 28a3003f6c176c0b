"""Reads and changes the UEFI variables in a vars.fd, the authenticated store of the PI layout."""

import struct
import uuid
from dataclasses import dataclass

GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
STORED_RUNTIME = 7

VOLUME_HEADER_LENGTH_AT = 48
STORE_HEADER = struct.Struct("<16xI8x")  # The size of the store.
HEADER = struct.Struct("<HBxI28xII16s")  # Start mark, state, attributes, sizes, GUID.
STATE_AT = 2
START_MARK = 0x55AA
ERASED_SIZE = 0xFFFFFFFF
ADDED, BEING_REPLACED, DELETED = 0x3F, 0x3E, 0x3C
UNMARKED = 0xFF


@dataclass
class Variable:
    name: str
    guid: str
    attributes: int
    data: bytes
    position: int


class VariableStore:
    """Change it only while the machine is off."""

    def __init__(self, path):
        self.path = path

    def _scan(self):
        """The live variables by name and GUID, and where the next one would go."""
        image = self.path.read_bytes()
        (start,) = struct.unpack_from("<H", image, VOLUME_HEADER_LENGTH_AT)
        end = start + STORE_HEADER.unpack_from(image, start)[0]
        position = start + STORE_HEADER.size
        variables = {}
        while position + HEADER.size <= end:
            mark, state, attributes, name_size, size, guid = HEADER.unpack_from(image, position)
            if mark != START_MARK:
                break
            data_at = position + HEADER.size + name_size
            if state == UNMARKED or ERASED_SIZE in (name_size, size) or data_at + size > end:
                # The power went while the header was written, or before its state was marked.
                # The firmware writes the next record right after the header, not where its
                # sizes would put it.
                position += HEADER.size
                continue
            if state in (ADDED, BEING_REPLACED):
                name = image[position + HEADER.size : data_at].decode("utf-16-le").rstrip("\0")
                key = name, str(uuid.UUID(bytes_le=guid)).upper()
                variables[key] = Variable(*key, attributes, image[data_at:][:size], position)
            position = (data_at + size + 3) & ~3
        return variables, position

    def all(self):
        """The data of every variable, by name and GUID."""
        return {key: variable.data for key, variable in self._scan()[0].items()}

    def find(self, name, guid=None):
        matches = (v for v in self._scan()[0].values() if v.name == name and guid in (None, v.guid))
        return next(matches, None)

    def get(self, name, guid=None):
        variable = self.find(name, guid)
        return variable and variable.data

    def delete(self, name, guid=None):
        if variable := self.find(name, guid):
            self._patch(variable.position + STATE_AT, bytes([DELETED]))

    def set(self, name, data, guid=GLOBAL, attributes=STORED_RUNTIME):
        self.delete(name, guid)
        encoded = f"{name}\0".encode("utf-16-le")
        fields = START_MARK, ADDED, attributes, len(encoded), len(data), uuid.UUID(guid).bytes_le
        self._patch(self._scan()[1], HEADER.pack(*fields) + encoded + data)

    def cut_short(self, sizes=None):
        """Leaves a new record as a write that lost its power does: its start mark alone, or with
        the rest of its header but its state, where `sizes` gives its name's and its data's."""
        header = struct.pack("<H", START_MARK)
        if sizes:
            guid = uuid.UUID(GLOBAL).bytes_le
            header = HEADER.pack(START_MARK, UNMARKED, STORED_RUNTIME, *sizes, guid)
        self._patch(self._scan()[1], header)

    def _patch(self, position, data):
        with self.path.open("r+b") as image:
            image.seek(position)
            image.write(data)
