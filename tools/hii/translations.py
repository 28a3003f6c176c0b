"""The languages, and their translations in gettext catalogues (one LANGUAGE.po each).

An entry is found by its English text. Where one English text needs two translations, add an entry
whose msgctxt is the name of the string that differs.
"""

import re
from dataclasses import dataclass

import polib

from hii.source import Location, SourceError, check_ucs2

ENGLISH = "en-US"

# RFC 4646 code, and the name that a language has in itself.
LANGUAGES = {
    ENGLISH: "English",
    "fr-FR": "Français",
    "de-DE": "Deutsch",
    "es-ES": "Español",
    "ru-RU": "Русский",
    "ja-JP": "日本語",
    "ko-KR": "한국어",
    "zh-CN": "简体中文",
    "zh-TW": "繁體中文",
}
TRANSLATED_LANGUAGES = [code for code in LANGUAGES if code != ENGLISH]

_CONVERSION = re.compile(r"%%|%[-+0,]*(?:\*|\d+)?(?:\.(?:\*|\d+))?[lL]*[acdgiprsStuxX]")


@dataclass(frozen=True)
class Message:
    """An English text; the name is how code refers to it, if it does."""

    text: str
    name: str | None = None
    translatable: bool = True


def _conversions(text):
    return [found for found in _CONVERSION.findall(text) if found != "%%"]


def _read_po(path):
    try:
        return polib.pofile(str(path), wrapwidth=0)
    except (OSError, UnicodeError) as error:
        raise SourceError(path, str(error)) from error


def _check_entry(entry, location):
    check_ucs2(entry.msgstr, location)
    expected, found = _conversions(entry.msgid), _conversions(entry.msgstr)
    # Arguments are passed by position, so the order counts too.
    if found != expected:
        raise SourceError(
            location,
            f"the translation formats [{' '.join(found)}], the English [{' '.join(expected)}]",
        )


class Catalog:
    """The translations into one language. Without a folder or a file there are none."""

    def __init__(self, folder, language):
        self._texts = {}
        if folder is None or not (path := folder / f"{language}.po").exists():
            return
        for entry in _read_po(path).translated_entries():
            _check_entry(entry, Location(path, entry.linenum))
            self._texts[entry.msgctxt, entry.msgid] = entry.msgstr

    def translate(self, message):
        """The message in this language, or in English when it has no translation."""
        if not message.translatable:
            return message.text
        general = self._texts.get((None, message.text), message.text)
        return self._texts.get((message.name, message.text), general)


def update_catalog(folder, language, messages):
    """Makes a catalogue list exactly the given messages; returns how many lack a translation."""
    path = folder / f"{language}.po"
    old_entries = _read_po(path) if path.exists() else []
    old = {(entry.msgctxt, entry.msgid): entry for entry in old_entries if not entry.obsolete}

    names_by_text = {}
    for message in messages:
        # A text without a word in it, such as "%d" or "1.35", reads the same in every language.
        if message.translatable and re.search(r"[A-Za-z]{2}", _CONVERSION.sub("", message.text)):
            names = names_by_text.setdefault(message.text, [])
            names += [message.name] if message.name else []

    catalog = polib.POFile(wrapwidth=0)
    catalog.metadata = {
        "Project-Id-Version": "Foyer",
        "Language": language.replace("-", "_"),
        "MIME-Version": "1.0",
        "Content-Type": "text/plain; charset=UTF-8",
        "Content-Transfer-Encoding": "8bit",
    }
    for text, names in names_by_text.items():
        entry = old.get((None, text)) or polib.POEntry(msgid=text)
        entry.comment = ", ".join(names)
        catalog.append(entry)
        catalog.extend(old[name, text] for name in names if (name, text) in old)

    folder.mkdir(parents=True, exist_ok=True)
    catalog.save(str(path))
    return len(catalog) - len(catalog.translated_entries())
