"""Writes firmware volumes with their files and sections, and the board's flash chip."""

import lzma
import struct
import uuid
import zlib

FILE_SYSTEM_2 = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"

FILE_FREEFORM = 0x02
FILE_DRIVER = 0x07

SECTION_COMPRESSION = 0x01
SECTION_PE32 = 0x10
SECTION_DXE_DEPEX = 0x13
SECTION_FREEFORM_SUBTYPE_GUID = 0x18
SECTION_RAW = 0x19

DEPEX_TRUE = bytes([0x06, 0x08])
ERASED = b"\xff"
BLOCK_SIZE = 4096

# The flash chip, as board/flash/flash_chip.h describes it.
FLASH_SIGNATURE = b"FOYRCHIP"
FLASH_FIRST_SLOT = 1 << 20
FLASH_SLOT_SIZE = 8 << 20


def guid(text):
    return uuid.UUID(text).bytes_le


def pad(data, alignment, filler=b"\0"):
    return data + filler * (-len(data) % alignment)


def section(kind, body):
    return (len(body) + 4).to_bytes(3, "little") + bytes([kind]) + body


def join_sections(sections):
    """Only the gaps are padded: the firmware takes padding at the end for another section."""
    return b"".join(pad(each, 4) for each in sections[:-1]) + sections[-1]


def lzma_section(sections):
    compression_type = 2
    data = join_sections(sections)
    packed = lzma.compress(data, lzma.FORMAT_ALONE)
    # The stream's header must tell the length, which the library leaves open.
    packed = packed[:5] + struct.pack("<Q", len(data)) + packed[13:]
    return section(SECTION_COMPRESSION, struct.pack("<IB", len(data), compression_type) + packed)


def file(name, kind, sections):
    no_data_checksum = 0xAA
    state_valid = ~0x07 & 0xFF  # Flash erases to ones, so a state bit is set by clearing it.
    body = join_sections(sections)
    fields = bytes([kind, 0]) + (len(body) + 24).to_bytes(3, "little")
    checksum = -sum(guid(name) + fields) & 0xFF
    return guid(name) + bytes([checksum, no_data_checksum]) + fields + bytes([state_valid]) + body


def volume(files):
    layout = struct.Struct("<16x16sQ4sIHHHxBII8x")
    attributes = 0x0003_0C06  # Readable, memory-mapped, erases to ones, aligned to 8 bytes.
    revision = 2
    body = b"".join(pad(each, 8, ERASED) for each in files)
    blocks = -(-(layout.size + len(body)) // BLOCK_SIZE)

    def header(checksum):
        identity = guid(FILE_SYSTEM_2), blocks * BLOCK_SIZE, b"_FVH", attributes, layout.size
        return layout.pack(*identity, checksum, 0, revision, blocks, BLOCK_SIZE)

    checksum = -sum(word for (word,) in struct.iter_unpack("<H", header(0))) & 0xFFFF
    return pad(header(checksum) + body, BLOCK_SIZE, ERASED)


def flash_chip(image):
    """A chip as it leaves the factory: the image in its first slot, and a copy for recovery."""
    directory = FLASH_SIGNATURE + bytes(4) + 2 * struct.pack("<II", len(image), zlib.crc32(image))
    return directory.ljust(FLASH_FIRST_SLOT, ERASED) + 2 * image.ljust(FLASH_SLOT_SIZE, ERASED)
