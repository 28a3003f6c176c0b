"""Boot options, hot keys and the driver's settings, written into a board that is switched off."""

import hashlib
import re
import struct
import uuid
import zlib

from disk_images import MIB, PARTITION_START, SECTOR_SIZE
from machine import FIRMWARE_BUILD

PARTITION = "0B007D15-C000-4000-8000-000000000001"
SETTINGS = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
TIMEOUT = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
STORED_BOOT_ONLY = 3
ACTIVE = 1  # The load option attribute.
PASSWORD_LENGTH = 20
WAIT_FOR_EVER = 0xFFFF


def wide(text):
    return text.encode("utf-16-le")


def node(kind, subtype, body):
    return struct.pack("<BBH", kind, subtype, 4 + len(body)) + body


def add_option(board, number, file, arguments="", partition=PARTITION, name=None):
    """An option for a file on a partition, by a short-form path, named for the file unless a name
    is given. Returns its bytes."""
    place = struct.pack("<IQQ", 1, PARTITION_START // SECTOR_SIZE, 62 * MIB // SECTOR_SIZE)
    path = node(4, 1, place + uuid.UUID(partition).bytes_le + bytes([2, 2]))
    path += node(4, 4, wide("\\" + file.replace("/", "\\") + "\0")) + node(0x7F, 0xFF, b"")
    name = name or file
    option = struct.pack("<IH", ACTIVE, len(path)) + wide(f"{name}\0") + path + wide(arguments)
    board.variables.set(f"Boot{number:04X}", option)
    return option


def description(board, number):
    """What Boot#### says of itself, or None when there is no such option."""
    option = board.variables.get(f"Boot{number:04X}")
    return option and option[6:].decode("utf-16-le", "replace").partition("\0")[0]


def set_numbers(board, name, *numbers):
    board.variables.set(name, struct.pack(f"<{len(numbers)}H", *numbers))


def add_hot_key(board, key_number, character, number, option):
    one_key = 1 << 30
    key = struct.pack("<IIHHH", one_key, zlib.crc32(option), number, 0, ord(character))
    board.variables.set(f"Key{key_number:04X}", key)


def set_timeout(board, seconds):
    board.variables.set("BootTimeout", struct.pack("<H", seconds), TIMEOUT)


ROUNDS_UNIT = 1024  # The field counts the rounds in these.
SALTED_MARK = 0xFDD1
KEY_SIZE = 2 * PASSWORD_LENGTH - 16


def capitals(text):
    return "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in text)[:PASSWORD_LENGTH]


def fewest_rounds():
    """The fewest rounds that the driver takes in a stored field: a quarter of the board's own."""
    settings = (FIRMWARE_BUILD / "generated/platform/settings.h").read_text()
    rounds = int(re.search(r"kPasswordIterations\W+(\w+)", settings)[1], 0)
    return max(1, -(-rounds // ROUNDS_UNIT) // 4) * ROUNDS_UNIT


def password_field(text, salt=bytes(range(1, 13)), rounds=None):
    """A password as the driver stores it: the key that PBKDF2 with HMAC-SHA256 derives from its
    text in capitals, its salt, the number of rounds and a mark. Few rounds keep the tests quick."""
    if not text:
        return bytes(2 * PASSWORD_LENGTH)  # no password, as setup clears one
    rounds = rounds or fewest_rounds()
    key = hashlib.pbkdf2_hmac("sha256", wide(capitals(text)), salt, rounds, KEY_SIZE)
    return key + salt + struct.pack("<HH", rounds // ROUNDS_UNIT, SALTED_MARK)


def holds_password(field, text):
    """Whether a stored field holds the text, with the salt and rounds that it names."""
    units, mark = struct.unpack("<HH", field[-4:])
    salt = field[KEY_SIZE : KEY_SIZE + 12]
    return (
        mark == SALTED_MARK
        and units > 0
        and field == password_field(text, salt, units * ROUNDS_UNIT)
    )


def digest_password_field(text):
    """The form of the firmware before: SHA-256 of the text in capitals, then zeros."""
    digest = hashlib.sha256(wide(capitals(text))).digest()
    return digest.ljust(2 * PASSWORD_LENGTH, b"\0")


def old_password_field(text):
    """A password in the reversible form that earlier firmware stored."""
    settings = (FIRMWARE_BUILD / "generated/platform/settings.h").read_text()
    multiplier = int(re.search(r"kPasswordMultiplier\W+(\w+)", settings)[1], 0)
    units = enumerate(text.upper().ljust(PASSWORD_LENGTH, "\0"), 1)
    return b"".join(struct.pack("<H", ord(c) ^ i * multiplier & 0xFFFF) for i, c in units)


def set_passwords(board, user, administrator, field=password_field):
    show_logo = b"\1"
    data = field(user) + password_field(administrator) + show_logo
    board.variables.set("KORVEPSetup", data, SETTINGS, STORED_BOOT_ONLY)
