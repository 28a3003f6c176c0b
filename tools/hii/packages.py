"""HII packages and package lists, as the UEFI standard lays them out."""

import struct

from hii.translations import LANGUAGES, Catalog

PACKAGE_FORMS = 0x02
PACKAGE_STRINGS = 0x04
PACKAGE_SIMPLE_FONTS = 0x07
PACKAGE_END = 0xDF
PACKAGE_HEADER_SIZE = 4

# In every string package this id holds the language's own name.
LANGUAGE_NAME_ID = 1
FIRST_STRING_ID = 2
LAST_STRING_ID = 0xFFFE

_BLOCK_END = 0x00
_BLOCK_STRING_UCS2 = 0x14
_BLOCK_SKIP2 = 0x21


def ucs2(text):
    """NUL-terminated UCS-2."""
    return (text + "\0").encode("utf-16-le")


def package(package_type, body):
    return struct.pack("<I", package_type << 24 | PACKAGE_HEADER_SIZE + len(body)) + body


def package_list(guid, packages):
    body = b"".join(packages) + package(PACKAGE_END, b"")
    header = struct.Struct("<16sI")
    return header.pack(guid.bytes_le, header.size + len(body)) + body


def _string_blocks(texts):
    blocks = bytearray()
    next_id = 1
    for string_id, text in sorted(texts.items()):
        if string_id > next_id:
            blocks += struct.pack("<BH", _BLOCK_SKIP2, string_id - next_id)
        blocks += bytes([_BLOCK_STRING_UCS2]) + ucs2(text)
        next_id = string_id + 1
    return blocks + bytes([_BLOCK_END])


def string_package(language, texts):
    """One language's package of texts, which are given by string id."""
    fields = struct.Struct("<II32xH")
    code = language.encode("ascii") + b"\0"
    header_size = PACKAGE_HEADER_SIZE + fields.size + len(code)
    header = fields.pack(header_size, header_size, LANGUAGE_NAME_ID) + code
    blocks = _string_blocks({LANGUAGE_NAME_ID: LANGUAGES[language], **texts})
    return package(PACKAGE_STRINGS, header + blocks)


def string_packages(messages, po_folder, languages=LANGUAGES):
    """A package for each language, of messages given by string id."""
    packages = []
    for language in languages:
        catalog = Catalog(po_folder, language)
        texts = {string_id: catalog.translate(message) for string_id, message in messages.items()}
        packages.append(string_package(language, texts))
    return packages
