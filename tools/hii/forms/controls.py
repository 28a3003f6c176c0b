"""The page and control records that the setup data holds for a compiled form set."""

import struct
from dataclasses import dataclass, field
from enum import IntEnum, IntFlag

from hii.forms.ifr import CONDITIONS, HEADER_SIZE, MANUFACTURING_DEFAULTS, STANDARD_DEFAULTS, Opcode
from hii.forms.questions import QUESTION_FLAGS, Question

NO_PAGE = 0xFFFF
FIRST_PAGE = 1


class ControlType(IntEnum):
    """Named after the opcodes that they are made from."""

    LOCKED = MODAL_TAG = PLACEHOLDER = 0
    REF = 1
    TEXT = 3
    DATE = 4
    TIME = 5
    ONE_OF = 6
    SUBTITLE = 8
    INCONSISTENT_IF = 9
    CHECKBOX = 10
    NUMERIC = 11
    PASSWORD = 13
    ORDERED_LIST = 15
    STRING = 19
    NO_SUBMIT_IF = 22
    ACTION = 27
    RESET_BUTTON = 28
    RULE = 29


class ControlFlag(IntFlag):
    VALID = 0x1
    GRAYED_WHEN_RESTRICTED = 0x4
    HIDDEN_WHEN_RESTRICTED = 0x6
    RESET_REQUIRED = 0x8
    LOCKED = 0x10
    INTERACTIVE = 0x20
    COMPUTED_DEFAULT = 0x40
    REFRESH_GROUP = 0x10000
    HAS_EXPRESSIONS = 0x20000


class PageFlag(IntFlag):
    HIDDEN = 0x1
    MODAL = 0x10
    FORM_MAP = 0x40


_CONTROL_TYPES = {
    Opcode[name]: value
    for name, value in ControlType.__members__.items()
    if name in Opcode.__members__
}
_FLAGS_OF_QUESTION = {
    QUESTION_FLAGS["read_only"]: ControlFlag.LOCKED,
    QUESTION_FLAGS["callback"]: ControlFlag.INTERACTIVE,
    QUESTION_FLAGS["reset_required"]: ControlFlag.RESET_REQUIRED,
}
_RESTRICTIONS = {
    "gray": ControlFlag.GRAYED_WHEN_RESTRICTED,
    "hide": ControlFlag.HIDDEN_WHEN_RESTRICTED,
}
_REFRESH_TICKS_PER_SECOND = 5
_REFRESH_SHIFT = 8
_RULE_SIZE = HEADER_SIZE + 1


@dataclass
class Control:
    type: ControlType
    page: int = 0
    flags: int = ControlFlag.VALID
    variable: int = 0
    question_id: int = 0
    device_path: int = 0
    target_page: int = NO_PAGE
    target_question: int = 0
    prompt: int = 0
    help: int = 0
    # Positions in the forms package; 0 is none.
    opcode: int = 0
    condition: int = 0
    # With the question id, this tells the control from all others on its page.
    ordinal: int = 0
    manufacturing_default: bytes = b""
    standard_default: bytes = b""
    other_defaults: dict = field(default_factory=dict)

    def encode(self):
        width = len(self.standard_default)
        condition = self.condition - self.opcode if self.condition else 0
        return b"".join(
            [
                struct.pack("<8xIHH", self.variable, self.question_id, self.device_path),
                struct.pack("<BxH", len(self.other_defaults), self.target_question),
                struct.pack("<HHH2xI", self.type, self.page, self.target_page, self.flags),
                struct.pack("<HHH2x", self.help, self.question_id, self.ordinal),
                struct.pack("<QqHHH2x", self.opcode, condition, width, width, self.prompt),
                self.manufacturing_default + self.standard_default,
                *(struct.pack("<H", store) + value for store, value in self.other_defaults.items()),
            ]
        )


@dataclass
class Page:
    id: int
    form_set: int
    form_id: int = 0
    title: int = 0
    parent: int = 0
    flags: int = 0
    controls: list = field(default_factory=list)

    def encode(self, control_offsets):
        header = struct.pack(
            "<8xHH2xHHHI4x",
            self.form_set,
            self.form_id,
            self.title,
            self.id,
            self.parent,
            self.flags,
        )
        count = len(control_offsets)
        return header + struct.pack(f"<I{count}I", count, *control_offsets)


def _governed(ops, condition=0, scope=None):
    """Each opcode below these, with the position of the outermost condition around it and the
    opcode whose scope holds it."""
    for node in ops:
        yield node, condition, scope
        if not isinstance(node.source, Question):
            opens = node.code in CONDITIONS.values() and not condition
            yield from _governed(node.children, node.position if opens else condition, node)


def _refresh_period(node, inner):
    kept_in_clock = node.code in (Opcode.DATE, Opcode.TIME) and node.source.kept_in() == "clock"
    seconds = inner[Opcode.REFRESH].body[0] if Opcode.REFRESH in inner else int(kept_in_clock)
    return min(seconds * _REFRESH_TICKS_PER_SECOND, 0xFF)


def _question_flags(node, inner, page):
    question = node.source
    flags = _refresh_period(node, inner) << _REFRESH_SHIFT
    flags |= sum(flag for bit, flag in _FLAGS_OF_QUESTION.items() if question.flags & bit)
    if Opcode.LOCKED in inner:
        flags |= ControlFlag.LOCKED
    if Opcode.REFRESH_ID in inner:
        flags |= ControlFlag.REFRESH_GROUP
    if question.has_computed_default:
        flags |= ControlFlag.COMPUTED_DEFAULT
    if page.flags & PageFlag.FORM_MAP and inner.keys() & {Opcode.READ, Opcode.WRITE, Opcode.MAP}:
        flags |= ControlFlag.HAS_EXPRESSIONS
    return flags


def _set_defaults(control, question):
    if not question.defaults:
        return
    standard = question.defaults.get(STANDARD_DEFAULTS, bytes(question.place.size))
    control.standard_default = standard
    control.manufacturing_default = question.defaults.get(MANUFACTURING_DEFAULTS, standard)
    control.other_defaults = {store: question.defaults[store] for store in question.default_opcodes}


class PageBuilder:
    """Makes a page of each form, in the order of the description."""

    def __init__(self, form_set, form_set_index, variable_of, first_page):
        self._variable_of = variable_of
        self._first_page = first_page
        self._page_ids = {form_id: n for n, form_id in enumerate(form_set.forms, first_page)}
        self.pages = [
            self._page(node, condition, form_set_index)
            for node, condition, _ in _governed(form_set.root.children)
            if node.code in (Opcode.FORM, Opcode.FORM_MAP)
        ]
        self._find_parents()

    def _page(self, form_node, outer_condition, form_set_index):
        form = form_node.source
        page = Page(self._page_ids[form.id], form_set_index, form.id, form.title)
        page.flags = PageFlag.HIDDEN * form.hidden | PageFlag.FORM_MAP * form.is_standard_map
        # A LOCKED opcode holds for the statements behind it in the same scope.
        locked_scopes = set()
        for node, condition, scope in _governed(form_node.children, outer_condition, form_node):
            if node.code == Opcode.MODAL_TAG:
                page.flags |= PageFlag.MODAL
            if node.code == Opcode.LOCKED:
                locked_scopes.add(id(scope))
            for control in self._controls(node, condition, page):
                page.controls.append(control)
                control.page, control.ordinal = page.id, len(page.controls)
                if id(scope) in locked_scopes:
                    control.flags |= ControlFlag.LOCKED
        return page

    def _controls(self, node, condition, page):
        if node.code not in _CONTROL_TYPES:
            return []
        control = Control(_CONTROL_TYPES[node.code], opcode=node.position, condition=condition)
        if node.code == Opcode.RULE:
            control.question_id, control.condition = node.body[0], node.position + _RULE_SIZE
        if node.source:
            control.prompt, control.help = node.source.prompt, node.source.help
            control.flags |= node.source.statement.property(
                "restricted", lambda how: _RESTRICTIONS[how.expect(*_RESTRICTIONS)], 0
            )
        if not isinstance(node.source, Question):
            return [control]
        self._describe_question(control, node, page)
        checks = [
            Control(_CONTROL_TYPES[each.code], condition=each.position)
            for each in node.walk()
            if each.code in (Opcode.INCONSISTENT_IF, Opcode.NO_SUBMIT_IF)
        ]
        return [control, *checks]

    def _describe_question(self, control, node, page):
        question = node.source
        inner = {each.code: each for each in node.walk()}
        control.question_id = question.id
        control.variable = self._variable_of(question)
        control.flags |= _question_flags(node, inner, page)
        _set_defaults(control, question)
        if Opcode.VARSTORE_DEVICE in inner:
            (control.device_path,) = struct.unpack("<H", inner[Opcode.VARSTORE_DEVICE].body)
        if node.code == Opcode.REF:
            leaves_form_set = question.statement.find("form_set") is not None
            target = None if leaves_form_set else question.target_form
            control.target_page = self._page_ids.get(target, page.id)
            control.target_question = question.target_question

    def _find_parents(self):
        """A page's parent is the page that links to it on the shortest way from the first."""
        by_id = {page.id: page for page in self.pages}
        reached = self.pages[:1]
        for page in reached:
            for control in page.controls:
                target = by_id.get(control.target_page)
                if target and target.id != self._first_page and not target.parent:
                    target.parent = page.id
                    reached.append(target)
        for page in self.pages[1:]:
            page.parent = page.parent or self._first_page
