"""What all source files share: positions, errors, quoted text, and the writing of outputs."""

import re
import sys
from dataclasses import dataclass
from pathlib import Path

QUOTED_TEXT = r'"(?:[^"\\\n]|\\.)*"'

_ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|.)")
_ESCAPED = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


@dataclass(frozen=True)
class Location:
    """A line of a source file."""

    path: Path
    line: int

    def __str__(self):
        return f"{self.path}:{self.line}"


class SourceError(Exception):
    """A mistake in a source file, worded the way compilers word theirs."""

    def __init__(self, location, message):
        super().__init__(f"{location}: error: {message}")


def check_ucs2(text, location):
    """HII strings are NUL-terminated UCS-2: no NUL, no surrogate, nothing above U+FFFF."""
    for code in map(ord, text):
        if code == 0 or code > 0xFFFF or 0xD800 <= code <= 0xDFFF:
            raise SourceError(location, f"an HII string cannot hold U+{code:04X}")


def unquote(quoted, location):
    """The text between the double quotes, with its backslash escapes resolved."""

    def resolve(match):
        escape = match[1]
        if len(escape) > 1:
            return chr(int(escape[1:], 16))
        if escape not in _ESCAPED:
            raise SourceError(location, f"unknown escape '\\{escape}'")
        return _ESCAPED[escape]

    text = _ESCAPE.sub(resolve, quoted[1:-1])
    check_ucs2(text, location)
    return text


def write_if_changed(path, content):
    """Leaves an unchanged file alone, so that nothing which depends on it is rebuilt."""
    data = content.encode() if isinstance(content, str) else content
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def run_command(main):
    """Runs a command, turning a mistake in its input into one line and a failing exit status."""
    try:
        main()
    except (SourceError, OSError) as error:
        sys.exit(str(error))
