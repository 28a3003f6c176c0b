"""The driver's string list and its translations."""

import struct

import polib
import pytest

from hii.packages import string_packages
from hii.source import SourceError
from hii.string_list import read_string_list
from hii.translations import LANGUAGES, Message, update_catalog


def read_list(folder, text):
    path = folder / "strings.txt"
    path.write_text(text)
    return read_string_list(path)


def write_german(folder, *entries):
    catalog = polib.POFile()
    catalog.metadata = {"Content-Type": "text/plain; charset=UTF-8"}
    catalog.extend(polib.POEntry(**entry) for entry in entries)
    catalog.save(str(folder / "de-DE.po"))


def decode(package):
    """The language and the texts by id, read the way an HII database reads them."""
    (position,) = struct.unpack_from("<I", package, 8)
    language, texts, string_id = package[46 : position - 1].decode(), {}, 1
    while (block := package[position]) != 0:
        if block == 0x21:
            string_id += struct.unpack_from("<H", package, position + 1)[0]
            position += 3
            continue
        assert block == 0x14
        rest = package[position + 1 :]
        texts[string_id] = rest[: len(rest) & ~1].decode("utf-16-le", "replace").split("\0")[0]
        position += 3 + 2 * len(texts[string_id])
        string_id += 1
    assert position + 1 == len(package) == int.from_bytes(package[:3], "little")
    return language, texts


def test_ids_are_fixed_or_follow_the_highest_and_merged_lines_may_repeat(tmp_path):
    entries = read_list(tmp_path, 'auto Free "a\\r\\n\\u2191"\n0x20 Ok "Ok"\n# note\n32 Ok "Ok"\n')
    assert [(entry.id, entry.message.name, entry.message.text) for entry in entries] == [
        (32, "Ok", "Ok"),
        (33, "Free", "a\r\n↑"),
    ]


@pytest.mark.parametrize(
    "line, complaint",
    [
        ('5 Other "No"', "id 5 has another text on line 1"),
        ('6 Ok "Ok"', "Ok is already defined on line 1"),
        ('5 Yes "Ok"', "id 5 is already named Ok on line 1"),
        ('1 Name "x"', "ids run from 2"),
        ("7 Bare text", "expected a number"),
        ('7 Odd "\\q"', "unknown escape"),
        ('7 Wide "😀"', "cannot hold U\\+1F600"),
    ],
)
def test_mistakes_name_their_line(tmp_path, line, complaint):
    with pytest.raises(SourceError, match=f"strings.txt:2: error: .*{complaint}"):
        read_list(tmp_path, f'5 Ok "Ok"\n{line}\n')


def test_packages_hold_translations_and_fall_back_to_english(tmp_path):
    write_german(
        tmp_path,
        {"msgid": "Open", "msgstr": "Öffnen"},
        {"msgid": "Open", "msgstr": "Offen", "msgctxt": "State"},
        {"msgid": "Fan %d", "msgstr": "Lüfter %d", "flags": ["fuzzy"]},
    )
    messages = {3: Message("Open", "Verb"), 4: Message("Open", "State"), 700: Message("Fan %d")}
    packages = dict(map(decode, string_packages(messages, tmp_path)))
    assert list(packages) == list(LANGUAGES)
    assert packages["de-DE"] == {1: "Deutsch", 3: "Öffnen", 4: "Offen", 700: "Fan %d"}
    assert packages["ja-JP"] == {1: "日本語", 3: "Open", 4: "Open", 700: "Fan %d"}


@pytest.mark.parametrize("translation", ["%d von %s", "%s von", "%s von %ld"])
def test_a_translation_must_keep_the_format(tmp_path, translation):
    write_german(tmp_path, {"msgid": "%s of %d", "msgstr": translation})
    with pytest.raises(SourceError, match=r"de-DE.po:\d+: error: the translation formats"):
        string_packages({}, tmp_path)


def test_an_update_keeps_translations_adds_texts_and_drops_unused_ones(tmp_path):
    write_german(tmp_path, {"msgid": "Yes", "msgstr": "Ja"}, {"msgid": "Old", "msgstr": "Alt"})
    missing = update_catalog(tmp_path, "de-DE", [Message("Yes"), Message("No"), Message("%d")])
    entries = polib.pofile(str(tmp_path / "de-DE.po"))
    assert [(entry.msgid, entry.msgstr) for entry in entries] == [("Yes", "Ja"), ("No", "")]
    assert missing == 1
