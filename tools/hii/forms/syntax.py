"""Reads a form description into a tree of statements, with includes, constants and macros resolved.

Every statement has the same shape: a keyword, arguments up to the end of the line or a semicolon,
and perhaps a block of further statements. What the arguments mean is left to the compiler.
"""

import re
import uuid
from dataclasses import dataclass, field

from hii.source import QUOTED_TEXT, Location, SourceError, unquote

_TOKEN = re.compile(
    rf"""(?P<blank>[ \t\r]+|\#[^\n]*)
       | (?P<guid>[0-9A-Fa-f]{{8}}(?:-[0-9A-Fa-f]{{4}}){{3}}-[0-9A-Fa-f]{{12}})
       | (?P<number>0x[0-9A-Fa-f]+\b|\d+\b)
       | (?P<word>[A-Za-z_]\w*)
       | (?P<text>{QUOTED_TEXT}(?:[ \t]*\n[ \t]*{QUOTED_TEXT})*)
       | (?P<sign><<|>>|[<>=!]=|&&|\|\||[-+*/%&|~!<>=?:,.@;(){{}}\[\]\n])""",
    re.VERBOSE | re.ASCII,
)
_DESCRIPTIONS = {"guid": "a GUID", "number": "a number", "word": "a name", "text": "a quoted text"}


@dataclass(frozen=True)
class Token:
    kind: str
    value: object
    location: Location

    def spells(self, *spellings):
        return self.kind in ("word", "sign") and self.value in spellings


def _token_value(kind, spelling, location):
    if kind == "guid":
        return uuid.UUID(spelling)
    if kind == "number":
        return int(spelling, 16 if "x" in spelling else 10)
    if kind == "text":
        return "".join(unquote(line, location) for line in re.findall(QUOTED_TEXT, spelling))
    return spelling


def _tokenize(path):
    source = path.read_text(encoding="utf-8")
    position, line, parentheses = 0, 1, 0
    while position < len(source):
        location = Location(path, line)
        match = _TOKEN.match(source, position)
        if not match:
            rest = source[position:].split("\n")[0]
            raise SourceError(location, f"cannot read '{rest}'")
        kind, spelling = match.lastgroup, match[0]
        position, line = match.end(), line + spelling.count("\n")
        parentheses += {"(": 1, ")": -1}.get(spelling, 0)
        if kind != "blank" and not (spelling == "\n" and parentheses > 0):
            yield Token(kind, _token_value(kind, spelling, location), location)


class Arguments:
    """Reads the arguments of a statement from left to right. Used as a context, it reads all."""

    def __init__(self, tokens, location):
        self._tokens = tokens
        self._position = 0
        self.location = location

    def __enter__(self):
        return self

    def __exit__(self, error, *_):
        if error is None and self:
            raise self.error(f"unexpected '{self.peek().value}'")

    def __bool__(self):
        return self._position < len(self._tokens)

    def error(self, message):
        return SourceError(self.location, message)

    def peek(self, ahead=0):
        position = self._position + ahead
        if position < len(self._tokens):
            return self._tokens[position]
        return Token("end", "the end of the statement", self.location)

    def take(self, kind=None):
        token = self.peek()
        if token.kind == "end" or kind not in (None, token.kind):
            raise self.error(f"expected {_DESCRIPTIONS.get(kind, 'more')}, not '{token.value}'")
        self._position += 1
        return token

    def accept(self, *spellings):
        """The next word or sign if it is one of these, else None."""
        return self.take().value if self.peek().spells(*spellings) else None

    def expect(self, *spellings):
        if not self.peek().spells(*spellings):
            choices = " or ".join(f"'{spelling}'" for spelling in spellings)
            raise self.error(f"expected {choices}, not '{self.peek().value}'")
        return self.take().value

    def word(self):
        return self.take("word").value

    def guid(self):
        return self.take("guid").value

    def number(self, lowest=0, highest=0xFFFF):
        sign = -1 if self.accept("-") else 1
        value = sign * self.take("number").value
        if not lowest <= value <= highest:
            raise self.error(f"{value} is not between {lowest} and {highest}")
        return value

    def list_of(self, read_item):
        """Items separated by commas."""
        items = [read_item()]
        while self.accept(","):
            items.append(read_item())
        return items


@dataclass
class Statement:
    keyword: str
    tokens: list
    location: Location
    children: list = field(default_factory=list)

    def arguments(self):
        return Arguments(self.tokens, self.location)

    def error(self, message):
        return SourceError(self.location, message)

    def find(self, keyword):
        """The arguments of the one child with this keyword, or None."""
        found = [child for child in self.children if child.keyword == keyword]
        if len(found) > 1:
            raise found[1].error(f"'{keyword}' is given twice")
        return found[0].arguments() if found else None

    def property(self, keyword, read, default=None):
        """What `read` makes of the child with this keyword."""
        arguments = self.find(keyword)
        if arguments is None:
            return default
        with arguments:
            return read(arguments)

    def has(self, keyword):
        return self.property(keyword, lambda _: True, False)

    def flags(self, bits):
        """The sum of the bits whose keywords are among the children."""
        return sum(bit for keyword, bit in bits.items() if self.has(keyword))

    def allow(self, *keywords):
        for child in self.children:
            if child.keyword not in keywords:
                raise child.error(f"'{child.keyword}' has no meaning inside '{self.keyword}'")

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


def _parse_block(tokens, opening=None):
    statements, current = [], None
    for token in tokens:
        if token.spells("\n", ";"):
            current = None
        elif token.spells("}") and opening:
            return statements
        elif current is None and token.kind == "word":
            current = Statement(token.value, [], token.location)
            statements.append(current)
        elif current is None or token.spells("}"):
            raise SourceError(token.location, f"a statement cannot start with '{token.value}'")
        elif token.spells("{"):
            current.children = _parse_block(tokens, token)
            current = None
        else:
            current.tokens.append(token)
    if opening:
        raise SourceError(opening.location, "this block is never closed")
    return statements


def _substitute(tokens, replacements):
    result = []
    for token in tokens:
        is_member = bool(result) and result[-1].spells(".")
        replaced = token.kind == "word" and token.value in replacements and not is_member
        result += replacements[token.value] if replaced else [token]
    return result


def _macro_argument(arguments):
    tokens, depth = [], 0
    while depth or not arguments.peek().spells(",", ")"):
        tokens.append(arguments.take())
        depth += tokens[-1].spells("(") - tokens[-1].spells(")")
    return tokens


def _parenthesized(arguments, read_item):
    if not arguments.accept("("):
        return []
    items = arguments.list_of(read_item)
    arguments.expect(")")
    return items


class Description:
    """A description as read: its statements, its constants and the files that it came from."""

    def __init__(self, path):
        self.files = []
        self.constants = {}
        self._macros = {}
        self._open = []
        self.root = Statement("description", [], Location(path, 1), self._read(path))

    def _read(self, path):
        self.files.append(path)
        return self._expand(_parse_block(_tokenize(path)), {})

    def _expand(self, statements, parameters):
        directives = {"include": self._include, "use": self._use}
        definitions = {"const": self._define_constant, "macro": self._define_macro}
        result = []
        for statement in statements:
            if statement.keyword in definitions:
                definitions[statement.keyword](statement)
                continue
            tokens = _substitute(statement.tokens, self.constants | parameters)
            children = self._expand(statement.children, parameters)
            expanded = Statement(statement.keyword, tokens, statement.location, children)
            directive = directives.get(statement.keyword)
            result += directive(expanded) if directive else [expanded]
        return result

    def _nested(self, statement, name, expand):
        if name in self._open:
            raise statement.error(f"{name} contains itself")
        self._open.append(name)
        statements = expand()
        self._open.pop()
        return statements

    def _include(self, statement):
        with statement.arguments() as arguments:
            path = statement.location.path.parent / arguments.take("text").value
        if not path.is_file():
            raise statement.error(f"there is no file {path}")
        return self._nested(statement, path.resolve(), lambda: self._read(path))

    def _use(self, statement):
        with statement.arguments() as arguments:
            name = arguments.word()
            values = _parenthesized(arguments, lambda: _macro_argument(arguments))
        if name not in self._macros:
            raise statement.error(f"there is no macro {name}")
        parameters, body = self._macros[name]
        if len(values) != len(parameters):
            raise statement.error(f"{name} takes {len(parameters)} arguments")
        bound = dict(zip(parameters, values))
        return self._nested(statement, name, lambda: self._expand(body, bound))

    def _new_name(self, arguments):
        name = arguments.word()
        if name in self.constants or name in self._macros:
            raise arguments.error(f"{name} is already defined")
        return name

    def _define_constant(self, statement):
        arguments = statement.arguments()
        name = self._new_name(arguments)
        arguments.expect("=")
        self.constants[name] = _substitute(statement.tokens[2:], self.constants)

    def _define_macro(self, statement):
        with statement.arguments() as arguments:
            name = self._new_name(arguments)
            self._macros[name] = _parenthesized(arguments, arguments.word), statement.children
