"""Variable stores, their layouts, and the places in them that questions are bound to."""

import struct
import uuid
from dataclasses import dataclass

from hii.forms.ifr import Opcode, ValueType, op, sized_op
from hii.forms.syntax import Arguments

MAX_NAME_LENGTH = 39

# The flags of a variable in the setup data.
VARIABLE_FLAGS = {"never_written": 0x2, "cache_only": 0x4, "direct": 0x1000}
NAME_VALUE_FLAG = 0x2000

_ATTRIBUTES = {"non_volatile": 0x1, "boot_service": 0x2, "runtime": 0x4}
_ALL_ATTRIBUTES = sum(_ATTRIBUTES.values())


@dataclass(frozen=True)
class Scalar:
    name: str
    size: int
    value_type: ValueType
    cpp_name: str

    @property
    def is_integer(self):
        return self.value_type <= ValueType.UINT64

    @property
    def is_signed(self):
        return self.name.startswith("i")

    @property
    def limits(self):
        count = 1 << 8 * self.size
        return (-count // 2, count // 2 - 1) if self.is_signed else (0, count - 1)

    def encode(self, value):
        return value.to_bytes(self.size, "little", signed=self.is_signed)


SCALARS = {
    scalar.name: scalar
    for scalar in [
        Scalar("u8", 1, ValueType.UINT8, "uint8_t"),
        Scalar("u16", 2, ValueType.UINT16, "uint16_t"),
        Scalar("u32", 4, ValueType.UINT32, "uint32_t"),
        Scalar("u64", 8, ValueType.UINT64, "uint64_t"),
        Scalar("i8", 1, ValueType.UINT8, "int8_t"),
        Scalar("i16", 2, ValueType.UINT16, "int16_t"),
        Scalar("i32", 4, ValueType.UINT32, "int32_t"),
        Scalar("i64", 8, ValueType.UINT64, "int64_t"),
        Scalar("char16", 2, ValueType.STRING, "char16_t"),
        Scalar("date", 4, ValueType.DATE, "EFI_HII_DATE"),
        Scalar("time", 3, ValueType.TIME, "EFI_HII_TIME"),
        Scalar("ref", 22, ValueType.REF, "EFI_HII_REF"),
    ]
}


@dataclass
class Field:
    name: str
    type: "Scalar | Layout"
    count: int | None
    offset: int
    initial: bytes

    @property
    def size(self):
        return self.type.size * (self.count or 1)


class Layout:
    """Fields in the order of their offsets: `TYPE Name[COUNT] at OFFSET = VALUE, ...`."""

    def __init__(self, name, statement, types):
        self.name = self.cpp_name = name
        self.fields = {}
        self.size = 0
        for child in statement.children:
            if child.keyword in types:
                self._add_field(child, types[child.keyword])
        self.size = statement.property("size", lambda size: size.number(self.size), self.size)

    def _add_field(self, statement, field_type):
        with statement.arguments() as arguments:
            name = arguments.word()
            count = None
            if arguments.accept("["):
                count = arguments.number(1)
                arguments.expect("]")
            offset = arguments.number() if arguments.accept("at") else self.size
            if isinstance(field_type, Layout):
                initial = field_type.initial_bytes() * (count or 1)
            else:
                initial = read_integers(arguments, field_type) if arguments.accept("=") else b""
        added = Field(name, field_type, count, offset, initial)
        if name in self.fields:
            raise statement.error(f"{self.name} already has a field {name}")
        if offset < self.size:
            raise statement.error(f"{name} overlaps the fields before it, which end at {self.size}")
        if len(initial) > added.size:
            raise statement.error(f"{name} has too many values")
        self.fields[name] = added
        self.size = offset + added.size

    def initial_bytes(self):
        data = bytearray(self.size)
        for each in self.fields.values():
            data[each.offset : each.offset + len(each.initial)] = each.initial
        return data


def read_integers(arguments, scalar):
    """A list of numbers, as the bytes of an array."""
    return b"".join(arguments.list_of(lambda: scalar.encode(arguments.number(*scalar.limits))))


def _read_attributes(arguments):
    return sum(arguments.list_of(lambda: _ATTRIBUTES[arguments.expect(*_ATTRIBUTES)]))


class Store:
    """`store Name KIND GUID { ... }`."""

    def __init__(self, statement, types):
        with statement.arguments() as arguments:
            self.name = arguments.word()
            self.kind = arguments.expect("buffer", "efi", "name_value", "unlisted")
            self.guid = arguments.guid()
        statement.allow(
            "id", "index", "name", "size", "attributes", "seeded", *VARIABLE_FLAGS, *types
        )
        self.statement = statement
        self.layout = Layout(self.name, statement, types)
        self.id = statement.property("id", lambda given: given.number(1))
        self.index = statement.property("index", Arguments.number)
        self.attributes = statement.property("attributes", _read_attributes, _ALL_ATTRIBUTES)
        self.seeded = statement.has("seeded")
        self.flags = statement.flags(VARIABLE_FLAGS)
        self.flags |= {"efi": VARIABLE_FLAGS["direct"], "name_value": NAME_VALUE_FLAG}.get(
            self.kind, 0
        )
        self.variable_name = statement.property("name", lambda n: n.take("text").value, self.name)
        if len(self.variable_name) > MAX_NAME_LENGTH or not self.variable_name.isascii():
            raise statement.error(f"a store's name has at most {MAX_NAME_LENGTH} ASCII characters")

    def ops(self):
        guid, size = self.guid.bytes_le, self.layout.size
        name = self.variable_name.encode("ascii") + b"\0"
        if self.kind == "buffer":
            body = struct.pack("<16sHH", guid, self.id, size) + name
            return [sized_op(self.statement, Opcode.VARSTORE, body)]
        if self.kind == "efi":
            body = struct.pack("<H16sIH", self.id, guid, self.attributes, size) + name
            return [sized_op(self.statement, Opcode.VARSTORE_EFI, body)]
        if self.kind == "name_value":
            return [op(Opcode.VARSTORE_NAME_VALUE, "H16s", self.id, guid)]
        return []


@dataclass(frozen=True)
class Place:
    """Where a value is kept; without a store, only its type is known."""

    type: Scalar | None = None
    count: int | None = None
    store: Store | None = None
    offset: int = 0
    # The outermost field: in a name/value store it is the value's name.
    field: str = ""
    # The path as one identifier, such as SetupFastBoot.
    name: str = ""

    @property
    def size(self):
        return self.type.size * (self.count or 1) if self.type else 0

    def ifr_fields(self, strings):
        """The store id, and the offset or the name's string id."""
        if self.store is None:
            return 0, 0xFFFF
        if self.store.kind == "name_value":
            return self.store.id, strings.verbatim(self.field)
        return self.store.id, self.offset


def read_place(arguments, stores):
    """`Store.Field`, with further `.Field` and `[INDEX]` steps."""
    name = arguments.word()
    store = stores.get(name)
    if store is None or store.kind == "unlisted":
        raise arguments.error(f"the form set has no store {name}")
    place_type, count, offset, outermost = store.layout, None, 0, ""
    while step := arguments.accept(".", "["):
        if step == "[" and count:
            index = arguments.number(0, count - 1)
            arguments.expect("]")
            count, offset, name = None, offset + index * place_type.size, f"{name}{index}"
            continue
        if step == "[" or count or not isinstance(place_type, Layout):
            raise arguments.error(f"'{step}' does not apply to {name}")
        member = arguments.word()
        if member not in place_type.fields:
            raise arguments.error(f"{place_type.name} has no field {member}")
        found = place_type.fields[member]
        place_type, count, offset = found.type, found.count, offset + found.offset
        name, outermost = name + member, outermost or member
    if isinstance(place_type, Layout):
        raise arguments.error(f"{name} is a structure: name one of its fields")
    return Place(place_type, count, store, offset, outermost, name)


def derived_guid(base, name):
    """A GUID of its own for something that the description does not give one."""
    return uuid.uuid5(base, name)
