"""The list of the driver's own strings: one line each, `NUMBER-or-auto Name "English text"`."""

import re
from dataclasses import dataclass

from hii.packages import FIRST_STRING_ID, LANGUAGE_NAME_ID, LAST_STRING_ID
from hii.source import QUOTED_TEXT, Location, SourceError, unquote
from hii.translations import Message

_LINE = re.compile(rf"(auto|0x[0-9A-Fa-f]+|\d+)\s+([A-Z]\w*)\s+({QUOTED_TEXT})\s*(?:#.*)?", re.A)


@dataclass
class StringEntry:
    id: int | None
    message: Message
    location: Location


def _parse_line(line, location):
    match = _LINE.fullmatch(line)
    if not match:
        raise SourceError(location, 'expected a number or `auto`, a CamelCase name and "the text"')
    number, name, quoted = match.groups()
    string_id = None if number == "auto" else int(number, 16 if "x" in number else 10)
    if string_id is not None and not FIRST_STRING_ID <= string_id <= LAST_STRING_ID:
        raise SourceError(location, f"ids run from {FIRST_STRING_ID} to {LAST_STRING_ID}")
    return StringEntry(string_id, Message(unquote(quoted, location), name), location)


def _without_repeats(entries):
    """Drops lines that a merge has doubled, and refuses those that contradict each other."""
    by_name, by_id = {}, {}
    for entry in entries:
        first = by_name.setdefault(entry.message.name, entry)
        if (first.id, first.message) != (entry.id, entry.message):
            raise SourceError(
                entry.location,
                f"{entry.message.name} is already defined on line {first.location.line}",
            )
        first = entry if entry.id is None else by_id.setdefault(entry.id, entry)
        if first.message.text != entry.message.text:
            raise SourceError(
                entry.location, f"id {entry.id} has another text on line {first.location.line}"
            )
        if first.message.name != entry.message.name:
            raise SourceError(
                entry.location,
                f"id {entry.id} is already named {first.message.name} on line {first.location.line}",
            )
    return list(by_name.values())


def read_string_list(path):
    """The entries in id order. Automatic ids follow the highest fixed one."""
    lines = enumerate(map(str.strip, path.read_text(encoding="utf-8").split("\n")), start=1)
    entries = _without_repeats(
        _parse_line(line, Location(path, number))
        for number, line in lines
        if line and not line.startswith("#")
    )
    last_id = max((entry.id for entry in entries if entry.id), default=LANGUAGE_NAME_ID)
    for entry in entries:
        if entry.id is None:
            last_id += 1
            if last_id > LAST_STRING_ID:
                raise SourceError(entry.location, "no automatic id is left")
            entry.id = last_id
    return sorted(entries, key=lambda entry: entry.id)


def string_id_header(entries):
    """The C++ header that names the ids."""
    names = "".join(f"  {entry.message.name} = {entry.id},\n" for entry in entries)
    return (
        "// The ids of the driver's own strings. Generated from resources/strings.txt.\n"
        "#pragma once\n\n#include <cstdint>\n\n"
        f"enum class Str : uint16_t {{\n  LanguageName = {LANGUAGE_NAME_ID},\n{names}}};\n"
    )
