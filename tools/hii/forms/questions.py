"""The kinds of questions: what each accepts in its block, and how it is encoded."""

import struct
import uuid
from dataclasses import replace

from hii.forms.expressions import read_expression
from hii.forms.ifr import (
    CONDITIONS,
    MANUFACTURING_DEFAULTS,
    STANDARD_DEFAULTS,
    Op,
    Opcode,
    ValueType,
    op,
    sized_op,
)
from hii.forms.storage import SCALARS, Place, read_integers, read_place
from hii.forms.syntax import Arguments

QUESTION_FLAGS = {"read_only": 0x01, "callback": 0x04, "reset_required": 0x10}

_CHECKS = {
    "inconsistent_if": Opcode.INCONSISTENT_IF,
    "no_submit_if": Opcode.NO_SUBMIT_IF,
    "warning_if": Opcode.WARNING_IF,
}
_VALUE_EXPRESSIONS = {"read": Opcode.READ, "write": Opcode.WRITE}
_OPTION_FLAGS = {"default": (0x10, STANDARD_DEFAULTS)}
_OPTION_FLAGS["manufacturing"] = (0x20, MANUFACTURING_DEFAULTS)
_COMMON_PROPERTIES = ("id", "name", "help", "type", "restricted", *QUESTION_FLAGS)
_NO_GUID = uuid.UUID(int=0)


def read_defaults_id(arguments):
    named = {"standard": STANDARD_DEFAULTS, "manufacturing": MANUFACTURING_DEFAULTS}
    name = arguments.accept(*named)
    return named[name] if name else arguments.number()


def opaque_op(statement, children=()):
    """`guid GUID BYTE, ...` or `raw OPCODE BYTE, ...`: an opcode that the compiler does not know."""
    with statement.arguments() as arguments:
        is_guid = statement.keyword == "guid"
        code = Opcode.GUID if is_guid else arguments.number(0, 0xFF)
        body = arguments.guid().bytes_le if is_guid else b""
        body += read_integers(arguments, SCALARS["u8"]) if arguments else b""
    return sized_op(statement, code, body, children)


def _read_type(arguments):
    scalar, count = SCALARS[arguments.expect(*SCALARS)], None
    if arguments.accept("["):
        count = arguments.number(1)
        arguments.expect("]")
    return Place(scalar, count)


class Question:
    """`KIND [Store.Field | Name] "Prompt" { ... }`.

    Questions are declared first and compiled later, so that any may refer to any other.
    """

    opcode = None
    properties = ()
    # What it holds when the description binds it to no store and gives no `type`.
    unbound = Place()
    needs = "no storage"

    def __init__(self, statement, form_set):
        self.statement = statement
        self.form_set = form_set
        self._head = statement.arguments()
        self.place = statement.property("type", _read_type, self.unbound)
        self.name = None
        if self._head.peek(1).spells("."):
            self.place = read_place(self._head, form_set.stores)
        elif self._head.peek().kind == "word" and not self._head.peek().spells(
            *form_set.strings.named
        ):
            self.name = self._head.word()
        self.name = statement.property("name", Arguments.word, self.name)
        self.id = statement.property("id", lambda given: given.number(1))
        if not self.can_hold(self.place):
            raise statement.error(f"'{statement.keyword}' needs {self.needs}")
        self.prompt = self.help = 0
        self.flags = statement.flags(QUESTION_FLAGS)
        # By default store: all constant defaults, as the store holds them...
        self.defaults = {}
        # ...and the stores of those that have a DEFAULT opcode.
        self.default_opcodes = []
        self.has_computed_default = False

    def can_hold(self, place):
        return place.type is None

    def value_type(self):
        return self.place.type.value_type

    def read_value(self, arguments):
        """A constant, as the opcode carries it and as the store holds it."""
        raise arguments.error(f"'{self.statement.keyword}' has no default")

    def read_target(self, head):
        """Reads what follows the prompt."""

    def own_fields(self):
        """The bytes that follow the question header."""
        raise NotImplementedError

    def compile(self):
        strings = self.form_set.strings
        with self._head as head:
            self.prompt = strings.read(head)
            self.read_target(head)
        self.help = self.statement.property("help", strings.read) or strings.verbatim("")
        children = self._compile_block(self.statement.children)
        storage = self.place.ifr_fields(strings)
        header = struct.pack("<5HB", self.prompt, self.help, self.id, *storage, self.flags)
        return Op(self.opcode, header + self.own_fields(), children, source=self)

    def _compile_block(self, statements):
        properties = (*_COMMON_PROPERTIES, *self.properties)
        return [
            each
            for child in statements
            if child.keyword not in properties
            for each in self.compile_child(child)
        ]

    def compile_child(self, child):
        if child.keyword in ("guid", "raw"):
            return [opaque_op(child, self._compile_block(child.children))]
        with child.arguments() as arguments:
            return self._compile_keyword(child, arguments)

    def _compile_keyword(self, child, arguments):
        keyword, strings = child.keyword, self.form_set.strings
        if keyword in CONDITIONS:
            ops = read_expression(arguments, self.form_set) + self._compile_block(child.children)
            return [op(CONDITIONS[keyword], children=ops)]
        child.allow()
        if keyword == "default":
            return self._compile_default(arguments)
        if keyword in _CHECKS:
            return [self._compile_check(_CHECKS[keyword], arguments)]
        if keyword in _VALUE_EXPRESSIONS:
            return [op(_VALUE_EXPRESSIONS[keyword]), *read_expression(arguments, self.form_set)]
        if keyword == "value":
            return [op(Opcode.VALUE, children=read_expression(arguments, self.form_set))]
        if keyword == "refresh":
            return [op(Opcode.REFRESH, "B", arguments.number(0, 0xFF))]
        if keyword == "refresh_id":
            return [Op(Opcode.REFRESH_ID, arguments.guid().bytes_le)]
        if keyword == "store_device":
            return [op(Opcode.VARSTORE_DEVICE, "H", strings.read_verbatim(arguments))]
        if keyword == "locked":
            return [op(Opcode.LOCKED)]
        raise child.error(f"'{keyword}' has no meaning inside '{self.statement.keyword}'")

    def _compile_check(self, code, arguments):
        condition = read_expression(arguments, self.form_set)
        arguments.expect(",")
        body = struct.pack("<H", self.form_set.strings.read(arguments))
        no_time_out = b"\0" if code == Opcode.WARNING_IF else b""
        return Op(code, body + no_time_out, condition)

    def _compile_default(self, arguments):
        defaults_id = read_defaults_id(arguments) if arguments.accept("for") else STANDARD_DEFAULTS
        if arguments.accept("="):
            self.has_computed_default = True
            value = op(Opcode.VALUE, children=read_expression(arguments, self.form_set))
            return [op(Opcode.DEFAULT, "HB", defaults_id, ValueType.OTHER, children=[value])]
        carried, stored = self.read_value(arguments)
        self.set_default(arguments, defaults_id, stored)
        return self.default_ops(defaults_id, carried)

    def set_default(self, arguments, defaults_id, stored):
        if defaults_id in self.defaults:
            raise arguments.error("the question already has this default")
        if len(stored) > self.place.size:
            raise arguments.error("the default is too long")
        self.defaults[defaults_id] = stored.ljust(self.place.size, b"\0")

    def default_ops(self, defaults_id, carried):
        self.default_opcodes.append(defaults_id)
        body = struct.pack("<HB", defaults_id, self.value_type()) + carried
        return [sized_op(self.statement, Opcode.DEFAULT, body)]


class Numeric(Question):
    opcode = Opcode.NUMERIC
    properties = ("range", "step", "hex")
    unbound = Place(SCALARS["u8"])
    needs = "an integer"

    _SIGNED_DECIMAL, _UNSIGNED_DECIMAL, _HEXADECIMAL = 0x00, 0x10, 0x20

    def can_hold(self, place):
        return place.type.is_integer and place.count is None

    def limits(self):
        def read_range(arguments):
            lowest = arguments.number(*self.place.type.limits)
            arguments.expect("to")
            return lowest, arguments.number(lowest, self.place.type.limits[1])

        return self.statement.property("range", read_range, self.place.type.limits)

    def step(self):
        return self.statement.property("step", lambda s: s.number(0, self.place.type.limits[1]), 1)

    def read_value(self, arguments):
        value = self.place.type.encode(arguments.number(*self.limits()))
        return value, value

    def own_fields(self):
        scalar = self.place.type
        display = self._SIGNED_DECIMAL if scalar.is_signed else self._UNSIGNED_DECIMAL
        display = self._HEXADECIMAL if self.statement.has("hex") else display
        numbers = b"".join(map(scalar.encode, (*self.limits(), self.step())))
        return bytes([scalar.value_type | display]) + numbers


class _WithOptions(Question):
    """A question that lists `option "Text" VALUE [default] [manufacturing]`."""

    def __init__(self, statement, form_set):
        super().__init__(statement, form_set)
        self.option_values = []

    def compile(self):
        compiled = super().compile()
        if not self.option_values:
            raise self.statement.error("the question has no option")
        self.check_defaults()
        return compiled

    def compile_child(self, child):
        if child.keyword != "option":
            return super().compile_child(child)
        child.allow()
        scalar = self.place.type
        with child.arguments() as arguments:
            text = self.form_set.strings.read(arguments)
            self.option_values.append(arguments.number(*scalar.limits))
            value, flags = scalar.encode(self.option_values[-1]), scalar.value_type
            while name := arguments.accept(*_OPTION_FLAGS):
                flag, defaults_id = _OPTION_FLAGS[name]
                flags |= flag
                self.set_default(arguments, defaults_id, value)
        return [
            Op(Opcode.ONE_OF_OPTION, struct.pack("<HBB", text, flags, scalar.value_type) + value)
        ]

    def check_defaults(self):
        """Lets a kind refuse defaults that its options do not offer."""


class OneOf(_WithOptions, Numeric):
    opcode = Opcode.ONE_OF
    properties = ()

    def limits(self):
        return self.place.type.limits

    def check_defaults(self):
        offered = set(map(self.place.type.encode, self.option_values))
        if not offered.issuperset(self.defaults.values()):
            raise self.statement.error("the default is none of the options")

    def own_fields(self):
        scalar, values = self.place.type, self.option_values or [0]
        numbers = b"".join(map(scalar.encode, (min(values), max(values), 0)))
        return bytes([scalar.value_type | self._UNSIGNED_DECIMAL]) + numbers


class OrderedList(_WithOptions):
    opcode = Opcode.ORDERED_LIST
    _FLAGS = {"unique": 0x01, "no_empty": 0x02}
    properties = tuple(_FLAGS)
    needs = "an array of at most 255 integers"

    def can_hold(self, place):
        return place.count and place.count <= 0xFF and place.type.is_integer

    def value_type(self):
        return ValueType.BUFFER

    def read_value(self, arguments):
        values = read_integers(arguments, self.place.type)
        return values, values

    def own_fields(self):
        return bytes([self.place.count, self.statement.flags(self._FLAGS)])


class Checkbox(Question):
    opcode = Opcode.CHECKBOX
    unbound = Place(SCALARS["u8"])
    needs = "a u8"

    _CHECKED = b"\1"
    _DEFAULT_FLAGS = {STANDARD_DEFAULTS: 0x01, MANUFACTURING_DEFAULTS: 0x02}

    def can_hold(self, place):
        return place.type == SCALARS["u8"] and place.count is None

    def value_type(self):
        return ValueType.BOOLEAN

    def read_value(self, arguments):
        value = bytes([arguments.number(0, 1)])
        return value, value

    def default_ops(self, defaults_id, carried):
        is_flag = defaults_id in self._DEFAULT_FLAGS and carried == self._CHECKED
        return [] if is_flag else super().default_ops(defaults_id, carried)

    def own_fields(self):
        flags = self._DEFAULT_FLAGS.items()
        return bytes(
            [sum(bit for store, bit in flags if self.defaults.get(store) == self._CHECKED)]
        )


class String(Question):
    opcode = Opcode.STRING
    properties = ("length",)
    needs = "an array of at most 255 char16"

    def can_hold(self, place):
        return place.type == SCALARS["char16"] and place.count and place.count <= 0xFF

    def lengths(self):
        def read_lengths(arguments):
            shortest = arguments.number(0, self.place.count)
            arguments.expect("to")
            return shortest, arguments.number(shortest, self.place.count)

        return self.statement.property("length", read_lengths, (0, self.place.count))

    def compile(self):
        # The value is as wide as the longest text, whatever room the field has beyond that.
        self.place = replace(self.place, count=self.lengths()[1])
        return super().compile()

    def read_value(self, arguments):
        text = arguments.take("text").value
        return struct.pack("<H", self.form_set.strings.verbatim(text)), text.encode("utf-16-le")

    def own_fields(self):
        return struct.pack("<BBB", *self.lengths(), 0)


class Password(String):
    opcode = Opcode.PASSWORD
    read_value = Question.read_value

    def own_fields(self):
        return struct.pack("<HH", *self.lengths())


class _Moment(Question):
    """A date or a time, which may live in the real-time clock or its alarm."""

    properties = ("kept_in",)
    _STORAGE = {"clock": 0x10, "alarm": 0x20}

    def can_hold(self, place):
        return place.type == self.unbound.type and place.count is None

    def kept_in(self):
        return self.statement.property("kept_in", lambda place: place.expect(*self._STORAGE))

    def own_fields(self):
        return bytes([self._STORAGE.get(self.kept_in(), 0)])

    @staticmethod
    def _read_parts(arguments, separator, layout, *limits):
        parts = [arguments.number(*limits[0])]
        for each in limits[1:]:
            arguments.expect(separator)
            parts.append(arguments.number(*each))
        value = struct.pack(layout, *parts)
        return value, value


class Date(_Moment):
    opcode = Opcode.DATE
    unbound = Place(SCALARS["date"])
    needs = "a date"

    def read_value(self, arguments):
        return self._read_parts(arguments, "-", "<HBB", (0, 9999), (1, 12), (1, 31))


class Time(_Moment):
    opcode = Opcode.TIME
    unbound = Place(SCALARS["time"])
    needs = "a time"

    def read_value(self, arguments):
        return self._read_parts(arguments, ":", "<BBB", (0, 23), (0, 59), (0, 59))


class Action(Question):
    opcode = Opcode.ACTION
    properties = ("config", "short")

    def own_fields(self):
        config = self.statement.property("config", self.form_set.strings.read_verbatim, 0)
        return b"" if self.statement.has("short") else struct.pack("<H", config)


class Ref(Question):
    """`ref "Prompt" to FORM`; without `to`, the target is the question's value."""

    opcode = Opcode.REF
    properties = ("question", "form_set", "device_path")
    needs = "a ref, or no storage"

    target_form = None
    target_question = 0

    def can_hold(self, place):
        return place.type in (None, SCALARS["ref"]) and place.count is None

    def value_type(self):
        return ValueType.REF

    def _read_question_id(self, arguments):
        if arguments.peek().kind == "number":
            return arguments.number()
        return self.form_set.read_question(arguments).id

    def read_target(self, head):
        if head.accept("to"):
            self.target_form = self.form_set.read_form_id(head)
        self.target_question = self.statement.property("question", self._read_question_id, 0)

    def read_value(self, arguments):
        form = self.form_set.read_form_id(arguments)
        question = self._read_question_id(arguments) if arguments.accept(",") else 0
        guid = arguments.guid() if arguments.accept(",") else _NO_GUID
        path = self.form_set.strings.read_verbatim(arguments) if arguments.accept(",") else 0
        value = struct.pack("<HH16sH", question, form, guid.bytes_le, path)
        return value, value

    def own_fields(self):
        if self.target_form is None:
            return b""
        guid = self.statement.property("form_set", Arguments.guid)
        path = self.statement.property("device_path", self.form_set.strings.read_verbatim)
        # Each longer form of the opcode holds all the fields of the shorter ones.
        fields = struct.pack("<H", self.target_form)
        if self.target_question or guid or path:
            fields += struct.pack("<H", self.target_question)
        if guid or path:
            fields += (guid or _NO_GUID).bytes_le
        return fields + (struct.pack("<H", path) if path else b"")


QUESTION_KINDS = {
    "action": Action,
    "checkbox": Checkbox,
    "date": Date,
    "numeric": Numeric,
    "one_of": OneOf,
    "ordered_list": OrderedList,
    "password": Password,
    "ref": Ref,
    "text_input": String,
    "time": Time,
}
