"""IFR opcodes, as the UEFI standard numbers and encodes them."""

import struct
from dataclasses import dataclass, field
from enum import IntEnum

from hii.packages import PACKAGE_FORMS, PACKAGE_HEADER_SIZE, package

# In the order of their values, from 0x01.
Opcode = IntEnum(
    "Opcode",
    """FORM SUBTITLE TEXT IMAGE ONE_OF CHECKBOX NUMERIC PASSWORD ONE_OF_OPTION SUPPRESS_IF LOCKED
    ACTION RESET_BUTTON FORM_SET REF NO_SUBMIT_IF INCONSISTENT_IF EQ_ID_VAL EQ_ID_ID EQ_ID_VAL_LIST
    AND OR NOT RULE GRAY_OUT_IF DATE TIME STRING REFRESH DISABLE_IF ANIMATION TO_LOWER TO_UPPER MAP
    ORDERED_LIST VARSTORE VARSTORE_NAME_VALUE VARSTORE_EFI VARSTORE_DEVICE VERSION END MATCH GET SET
    READ WRITE EQUAL NOT_EQUAL GREATER_THAN GREATER_EQUAL LESS_THAN LESS_EQUAL BITWISE_AND
    BITWISE_OR BITWISE_NOT SHIFT_LEFT SHIFT_RIGHT ADD SUBTRACT MULTIPLY DIVIDE MODULO RULE_REF
    QUESTION_REF1 QUESTION_REF2 UINT8 UINT16 UINT32 UINT64 TRUE FALSE TO_UINT TO_STRING TO_BOOLEAN
    MID FIND TOKEN STRING_REF1 STRING_REF2 CONDITIONAL QUESTION_REF3 ZERO ONE ONES UNDEFINED LENGTH
    DUP THIS SPAN VALUE DEFAULT DEFAULTSTORE FORM_MAP CATENATE GUID SECURITY MODAL_TAG REFRESH_ID
    WARNING_IF MATCH2""",
)

ValueType = IntEnum(
    "ValueType",
    "UINT8 UINT16 UINT32 UINT64 BOOLEAN TIME DATE STRING OTHER UNDEFINED ACTION BUFFER REF",
    start=0,
)

CONDITIONS = {
    "suppress_if": Opcode.SUPPRESS_IF,
    "gray_out_if": Opcode.GRAY_OUT_IF,
    "disable_if": Opcode.DISABLE_IF,
}

STANDARD_DEFAULTS = 0
MANUFACTURING_DEFAULTS = 1

HEADER_SIZE = 2
MAX_LENGTH = 0x7F
_SCOPE_BIT = 0x80


@dataclass
class Op:
    """An opcode. One with children opens a scope, which an END closes after them."""

    code: int
    body: bytes = b""
    children: list = field(default_factory=list)
    # The form, question or statement that it was made from, for the setup data.
    source: object = None
    # Its offset in the package, once that is encoded.
    position: int = 0

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


def op(code, layout="", *fields, children=(), source=None):
    """An opcode whose fields are packed by a `struct` layout."""
    return Op(code, struct.pack("<" + layout, *fields), list(children), source)


def sized_op(statement, code, body, children=()):
    """An opcode whose length depends on the description, and so may be too great."""
    if HEADER_SIZE + len(body) > MAX_LENGTH:
        raise statement.error(f"this does not fit in an opcode of {MAX_LENGTH} bytes")
    return Op(code, body, list(children))


def _encode(node, output):
    node.position = PACKAGE_HEADER_SIZE + len(output)
    scoped = node.children or node.code in (Opcode.FORM_SET, Opcode.FORM, Opcode.FORM_MAP)
    length = HEADER_SIZE + len(node.body)
    output += bytes([node.code, length | (_SCOPE_BIT if scoped else 0)]) + node.body
    for child in node.children:
        _encode(child, output)
    if scoped:
        output += bytes([Opcode.END, HEADER_SIZE])


def forms_package(form_set):
    """Encodes a FORM_SET opcode with all that it holds, and notes each opcode's position."""
    output = bytearray()
    _encode(form_set, output)
    return package(PACKAGE_FORMS, bytes(output))
