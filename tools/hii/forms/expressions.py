"""Turns infix expressions into IFR's postfix opcodes."""

import struct

from hii.forms.ifr import Op, Opcode, op, sized_op
from hii.forms.storage import SCALARS, read_place

# From the loosest binding to the tightest.
_BINARY_LEVELS = [
    {"||": Opcode.OR},
    {"&&": Opcode.AND},
    {"==": Opcode.EQUAL, "!=": Opcode.NOT_EQUAL, "in": Opcode.EQ_ID_VAL_LIST},
    {
        "<": Opcode.LESS_THAN,
        "<=": Opcode.LESS_EQUAL,
        ">": Opcode.GREATER_THAN,
        ">=": Opcode.GREATER_EQUAL,
    },
    {"|": Opcode.BITWISE_OR},
    {"&": Opcode.BITWISE_AND},
    {"<<": Opcode.SHIFT_LEFT, ">>": Opcode.SHIFT_RIGHT},
    {"+": Opcode.ADD, "-": Opcode.SUBTRACT},
    {"*": Opcode.MULTIPLY, "/": Opcode.DIVIDE, "%": Opcode.MODULO},
]
_UNARY = {"!": Opcode.NOT, "~": Opcode.BITWISE_NOT}
_CONSTANTS = ("true", "false", "zero", "one", "ones", "undefined", "this", "version")
_SIZED_NUMBERS = {"u8": Opcode.UINT8, "u16": Opcode.UINT16, "u32": Opcode.UINT32}
_SIZED_NUMBERS["u64"] = Opcode.UINT64

# Name: the opcode, the number of operands, and whether a format byte may follow them.
_FUNCTIONS = {
    "catenate": (Opcode.CATENATE, 2, False),
    "find": (Opcode.FIND, 3, True),
    "length": (Opcode.LENGTH, 1, False),
    "match": (Opcode.MATCH, 2, False),
    "mid": (Opcode.MID, 3, False),
    "question": (Opcode.QUESTION_REF2, 1, False),
    "span": (Opcode.SPAN, 3, True),
    "string": (Opcode.STRING_REF2, 1, False),
    "to_boolean": (Opcode.TO_BOOLEAN, 1, False),
    "to_lower": (Opcode.TO_LOWER, 1, False),
    "to_string": (Opcode.TO_STRING, 1, True),
    "to_uint": (Opcode.TO_UINT, 1, False),
    "to_upper": (Opcode.TO_UPPER, 1, False),
    "token": (Opcode.TOKEN, 3, False),
}


class _PlainQuestion(list):
    """The opcodes of a question's bare name, which comparisons have short forms for."""

    def __init__(self, question_id):
        super().__init__([op(Opcode.QUESTION_REF1, "H", question_id)])
        self.id = question_id


class _PlainNumber(list):
    """The opcodes of a bare number."""

    def __init__(self, value):
        super().__init__([op(Opcode.UINT64, "Q", value)])
        self.value = value


def _short_equality(left, right):
    if isinstance(left, _PlainQuestion) and isinstance(right, _PlainQuestion):
        return op(Opcode.EQ_ID_ID, "HH", left.id, right.id)
    if isinstance(left, _PlainQuestion) and isinstance(right, _PlainNumber):
        return op(Opcode.EQ_ID_VAL, "HH", left.id, right.value) if right.value <= 0xFFFF else None
    return None


def _scoped(ops):
    """The first of several opcodes opens a scope that holds the rest."""
    return [Op(ops[0].code, ops[0].body, ops[0].children + ops[1:])]


class _Parser:
    def __init__(self, arguments, form_set):
        self._arguments = arguments
        self._form_set = form_set

    def expression(self):
        condition = self._binary(0)
        if not self._arguments.accept("?"):
            return condition
        chosen = self.expression()
        self._arguments.expect(":")
        return [*condition, *chosen, *self.expression(), op(Opcode.CONDITIONAL)]

    def _binary(self, level):
        if level == len(_BINARY_LEVELS):
            return self._unary()
        left = self._binary(level + 1)
        while sign := self._arguments.accept(*_BINARY_LEVELS[level]):
            if sign == "in":
                left = self._membership(left)
                continue
            right = self._binary(level + 1)
            if sign in ("==", "!=") and (short := _short_equality(left, right)):
                left = [short] if sign == "==" else [short, op(Opcode.NOT)]
            else:
                left = [*left, *right, op(_BINARY_LEVELS[level][sign])]
        return left

    def _membership(self, left):
        arguments = self._arguments
        if not isinstance(left, _PlainQuestion):
            raise arguments.error("'in' needs a question on its left")
        arguments.expect("(")
        values = [] if arguments.peek().spells(")") else arguments.list_of(arguments.number)
        arguments.expect(")")
        body = struct.pack(f"<HH{len(values)}H", left.id, len(values), *values)
        return [sized_op(arguments, Opcode.EQ_ID_VAL_LIST, body)]

    def _unary(self):
        if sign := self._arguments.accept(*_UNARY):
            return [*self._unary(), op(_UNARY[sign])]
        return self._primary()

    def _primary(self):
        arguments, strings = self._arguments, self._form_set.strings
        token = arguments.peek()
        if arguments.accept("("):
            return self._closed(self.expression())
        if token.kind == "number":
            return _PlainNumber(arguments.number(*SCALARS["u64"].limits))
        if token.kind == "text" or token.spells(*strings.named):
            return [op(Opcode.STRING_REF1, "H", strings.read_verbatim(arguments))]
        if arguments.accept(*_CONSTANTS):
            return [op(Opcode[token.value.upper()])]
        if arguments.peek(1).spells("("):
            name = arguments.word()
            arguments.expect("(")
            return self._closed(self._call(name))
        return _PlainQuestion(self._form_set.read_question(arguments).id)

    def _closed(self, ops):
        self._arguments.expect(")")
        return ops

    def _call(self, name):
        if name in _SIZED_NUMBERS:
            scalar = SCALARS[name]
            value = self._arguments.number(*scalar.limits)
            return [Op(_SIZED_NUMBERS[name], scalar.encode(value))]
        if name in _FUNCTIONS:
            return self._function(*_FUNCTIONS[name])
        special_forms = {
            "get": self._get,
            "id": self._id,
            "map": self._map,
            "postfix": self._postfix,
            "question_in": self._question_in,
            "rule": self._rule,
            "set": self._set,
            "value": lambda: list(self.expression()),
        }
        if name not in special_forms:
            raise self._arguments.error(f"there is no function {name}")
        return special_forms[name]()

    def _function(self, code, operand_count, has_format):
        ops = list(self.expression())
        for _ in range(operand_count - 1):
            self._arguments.expect(",")
            ops += self.expression()
        if not has_format:
            return [*ops, op(code)]
        format_byte = self._arguments.number(0, 0xFF) if self._arguments.accept(",") else 0
        return [*ops, op(code, "B", format_byte)]

    def _storage_op(self, code):
        place = read_place(self._arguments, self._form_set.stores)
        return op(code, "HHB", *place.ifr_fields(self._form_set.strings), place.type.value_type)

    def _get(self):
        return [self._storage_op(Opcode.GET)]

    def _set(self):
        store = self._storage_op(Opcode.SET)
        self._arguments.expect(",")
        return [*self.expression(), store]

    def _id(self):
        return [op(Opcode.UINT16, "H", self._form_set.read_question(self._arguments).id)]

    def _rule(self):
        name = self._arguments.word()
        if name not in self._form_set.rules:
            raise self._arguments.error(f"there is no rule {name}")
        return [op(Opcode.RULE_REF, "B", self._form_set.rules[name])]

    def _map(self):
        subject, pairs = self.expression(), []
        while self._arguments.accept(","):
            pairs += _scoped(self._binary(0))
            self._arguments.expect(":")
            pairs += _scoped(self._binary(0))
        return [*subject, op(Opcode.MAP, children=pairs)]

    def _question_in(self):
        arguments = self._arguments
        question_id, body = self.expression(), b""
        if arguments.accept(","):
            no_path = arguments.accept("none")
            path = 0 if no_path else self._form_set.strings.read_verbatim(arguments)
            body = struct.pack("<H", path)
        if arguments.accept(","):
            body += arguments.guid().bytes_le
        return [*question_id, Op(Opcode.QUESTION_REF3, body)]

    def _postfix(self):
        def item():
            name = self._arguments.accept(*Opcode.__members__)
            return [op(Opcode[name])] if name else self.expression()

        return [each for ops in self._arguments.list_of(item) for each in ops]


def read_expression(arguments, form_set):
    """The opcodes of the expression that comes next; after `unscoped` they stay a flat run."""
    unscoped = arguments.accept("unscoped")
    ops = _Parser(arguments, form_set).expression()
    return list(ops) if unscoped else _scoped(ops)
