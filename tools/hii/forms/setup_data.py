"""The setup data: the tables of pages, controls and variables that the driver starts from."""

import struct
import uuid
from dataclasses import dataclass

from hii.forms.controls import FIRST_PAGE, Control, ControlType, Page, PageBuilder
from hii.forms.ifr import Opcode
from hii.forms.storage import MAX_NAME_LENGTH, VARIABLE_FLAGS, derived_guid
from hii.forms.syntax import Arguments
from hii.packages import ucs2

_HEADER = struct.Struct("<20s16s4x7I")
_SIGNATURE = b"Foyer setup data"
_SCREEN_STRINGS_SIZE = 16
_ALIGNMENT = 8

# Where the driver puts the link to the first form, in the package that it makes for the root page.
_ROOT_LINK_POSITION = 27
_ROOT_FORM_SET, _FIRST_FORM_SET = 0, 1

_SCRATCH_FLAGS = VARIABLE_FLAGS["never_written"] | VARIABLE_FLAGS["cache_only"]
_BOOT_SERVICE_ACCESS = 0x2

_SPECIAL_TYPES = {
    "boot_options": 1,
    "exit_action": 2,
    "changed_callback": 3,
    "language": 5,
    "legacy_groups": 7,
    "drive_security": 8,
    "added_form_sets": 14,
    "driver_health": 16,
    "controller_health": 17,
    "driver_options": 18,
}
_SPECIAL_TYPED = 0x1
_SPECIAL_BOOTS = {"boot_firmware_file": 0x2, "boot_paths": 0x4}
_SPECIAL_NOTIFIES = 0x8


@dataclass
class Variable:
    guid: uuid.UUID
    name: str
    size: int = 0
    store_id: int = 0
    attributes: int = _BOOT_SERVICE_ACCESS
    flags: int = _SCRATCH_FLAGS

    def encode(self):
        name = ucs2(self.name)
        fields = (self.attributes, self.store_id, self.flags, self.size)
        return struct.pack("<16s80sIII12xH6x", self.guid.bytes_le, name, *fields)


class VariableList:
    """Stores at their fixed indices, fillers between them, and then everything else."""

    def __init__(self, form_set):
        self._form_set = form_set
        self._indices = {}
        stores = form_set.stores.values()
        fixed = [store for store in stores if store.index is not None]
        count = form_set.statement.property("variables", Arguments.number, 0)
        count = max([count, *(store.index + 1 for store in fixed)])
        self.records = [self._scratch(f"Unused{index}") for index in range(count)]

        for store in fixed:
            if store.index in self._indices.values():
                raise store.statement.error(f"variable index {store.index} is already taken")
            if store.kind == "name_value":
                raise store.statement.error("a name/value store has no index: its values have")
            self.records[store.index] = self._record(store, store.variable_name, store.layout.size)
            self._indices[store] = store.index
        for store in stores:
            if store.index is None and store.kind != "name_value":
                self._append(store, self._record(store, store.variable_name, store.layout.size))

    def index_of_store(self, store):
        return self._indices.get(store)

    def index_of(self, question):
        """A value by name, and a value without a store, is a variable of its own."""
        place = question.place
        if place.store and place.store.kind != "name_value":
            return self._indices[place.store]
        if place.store:
            record = self._record(place.store, place.field, place.size)
            return self._append((place.store, place.field), record)
        if question.opcode in (Opcode.ACTION, Opcode.REF):
            return 0
        return self._append(question, self._scratch(f"Question{question.id}", place.size))

    def _scratch(self, name, size=0):
        return Variable(derived_guid(self._form_set.guid, name), name, size)

    @staticmethod
    def _record(store, name, size):
        return Variable(store.guid, name, size, store.id or 0, store.attributes, store.flags)

    def _append(self, key, record):
        if key not in self._indices:
            self._indices[key] = len(self.records)
            self.records.append(record)
        return self._indices[key]


def _special_control(statement, stores):
    """`special Store ROLE, ...`: what a condition on one of the store's questions stands for."""
    flags, action, targets = 0, 0, ""
    with statement.arguments() as arguments:
        name = arguments.word()
        if name not in stores:
            raise statement.error(f"there is no store {name}")
        while not flags or arguments.accept(","):
            role = arguments.expect(*_SPECIAL_TYPES, *_SPECIAL_BOOTS, "notify")
            if role in _SPECIAL_TYPES:
                flags, action = flags | _SPECIAL_TYPED, _SPECIAL_TYPES[role]
            else:
                flags |= _SPECIAL_BOOTS.get(role, _SPECIAL_NOTIFIES)
            if role == "boot_paths":
                targets = arguments.take("text").value
    if len(targets) > MAX_NAME_LENGTH:
        raise statement.error(f"the paths have at most {MAX_NAME_LENGTH} characters together")
    return stores[name].guid, struct.pack(
        "<16s80sB3xI", stores[name].guid.bytes_le, ucs2(targets), flags, action
    )


def _special_controls(form_set):
    records = {}
    for statement in form_set.statement.children:
        if statement.keyword == "special":
            guid, record = _special_control(statement, form_set.stores)
            # The driver tells special controls apart by their variable's GUID alone.
            if records.setdefault(guid, record) is not record:
                raise statement.error("another special control has a store with this GUID")
    return list(records.values())


def _aligned(data):
    return data + bytes(-len(data) % _ALIGNMENT)


def _offset_list(records, base=0):
    """A count, an offset for each record, and the records."""
    position = base + 4 * (1 + len(records))
    offsets = []
    for record in records:
        offsets.append(position)
        position += len(record)
    return struct.pack(f"<I{len(records)}I", len(records), *offsets) + b"".join(records)


def _identity(form_set):
    classes = form_set.class_id("class"), form_set.class_id("subclass")
    return struct.pack("<16sHH", form_set.guid.bytes_le, *classes)


def _root_page():
    # The driver uses the first control of all as the blank row between two links.
    blank = Control(ControlType.PLACEHOLDER)
    link = Control(ControlType.REF, target_page=FIRST_PAGE, opcode=_ROOT_LINK_POSITION, ordinal=1)
    return Page(0, _ROOT_FORM_SET, controls=[blank, link])


def _encode_pages(pages):
    """The page records and the control area."""
    records, area = [], bytearray()
    for page in pages:
        offsets = []
        for control in page.controls:
            offsets.append(len(area))
            area += _aligned(control.encode())
        records.append(page.encode(offsets))
    return records, bytes(area)


class SetupData:
    def __init__(self, form_set):
        self._form_set = form_set
        self.variables = VariableList(form_set)
        self.pages = [_root_page()]
        for index, each in enumerate(form_set.with_companions(), _FIRST_FORM_SET):
            self.pages += PageBuilder(each, index, self.variables.index_of, len(self.pages)).pages

    def encode(self):
        form_set = self._form_set
        root_guid = derived_guid(form_set.guid, "Root").bytes_le
        form_sets = form_set.with_companions()
        identities = [struct.pack("<16sHH", root_guid, 0, 0), *map(_identity, form_sets)]
        page_records, control_area = _encode_pages(self.pages)

        data, offsets = _aligned(bytes(_HEADER.size)), []

        def append(table):
            nonlocal data
            offsets.append(len(data))
            data += _aligned(table)

        append(bytes(_SCREEN_STRINGS_SIZE))
        append(_offset_list(page_records, base=len(data)))
        append(control_area)
        append(_offset_list([variable.encode() for variable in self.variables.records]))
        append(b"".join(struct.pack("<Q", len(each.package)) for each in form_sets))
        append(_offset_list(_special_controls(form_set)))
        append(_offset_list(identities))
        return _HEADER.pack(_SIGNATURE, root_guid, *offsets) + data[_HEADER.size :]
