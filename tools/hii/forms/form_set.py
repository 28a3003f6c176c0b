"""Compiles the statements of a description into the opcodes of one form set."""

import itertools
import struct
import uuid
from dataclasses import dataclass

from hii.forms.expressions import read_expression
from hii.forms.ifr import CONDITIONS, STANDARD_DEFAULTS, Op, Opcode, forms_package, op, sized_op
from hii.forms.questions import QUESTION_KINDS, opaque_op, read_defaults_id
from hii.forms.storage import SCALARS, Layout, Store, read_place
from hii.forms.strings import StringTable
from hii.forms.syntax import Arguments, Description
from hii.packages import package_list, string_packages

PLATFORM_SETUP_CLASS = uuid.UUID("93039971-8545-4b04-b45e-32eb8326040e")
STANDARD_FORM_METHOD = uuid.UUID("3bd2f4ec-e524-46e4-a9d8-510117425562")

_MAX_CLASS_GUIDS = 3
_EXTENSION_GUID = uuid.UUID("b1f3c5a8-27d9-4e06-9c4b-6a80d2e71f35")
_EXTENSIONS = {"class": 3, "subclass": 4}
_PROPERTIES = ("help", "class_guids", "variables", "special", "struct", "string", "companion")


@dataclass
class Form:
    id: int
    name: str | None
    hidden: bool
    title: int = 0
    is_standard_map: bool = False


@dataclass
class Label:
    """A statement that has a row but no value."""

    statement: object
    prompt: int
    help: int


def _number_automatically(items, kind):
    """Gives the lowest free ids to the items that have none."""
    taken = set()
    for item in items:
        if item.id in taken:
            raise item.statement.error(f"{kind} id {item.id} is already taken")
        if item.id is not None:
            taken.add(item.id)
    free = (number for number in itertools.count(1) if number not in taken)
    for item in items:
        item.id = item.id or next(free)


def _register(table, name, value, statement, kind):
    if name in table:
        raise statement.error(f"the {kind} {name} is already defined")
    table[name] = value


def _read_companion(statement):
    """`companion "file"`: a further form set that the same setup data describes."""
    with statement.arguments() as arguments:
        path = statement.location.path.parent / arguments.take("text").value
    if not path.is_file():
        raise statement.error(f"there is no file {path}")
    for inner in Description(path).root.walk():
        if inner.keyword in ("companion", "store", "special", *QUESTION_KINDS):
            raise inner.error("a companion holds only texts")
    return FormSet(path)


class FormSet:
    """`form_set GUID "Title" { ... }`, compiled."""

    def __init__(self, path):
        self.description = Description(path)
        root = self.description.root
        root.allow("form_set")
        if len(root.children) != 1:
            raise root.error("a description holds exactly one form_set")
        self.statement = root.children[0]

        self.strings = StringTable(root)
        self.structures = {}
        self.stores = {}
        self.forms = {}
        self.form_names = {}
        self.rules = {}
        self.questions = []
        self.question_names = {}
        self._declared = {}
        self._declare()

        self.guid = None
        self.root = self._compile_form_set()
        self.package = forms_package(self.root)
        self.companions = [
            _read_companion(each) for each in self.statement.children if each.keyword == "companion"
        ]

    def with_companions(self):
        return [self, *self.companions]

    def package_list(self, po_folder=None):
        strings = string_packages(self.strings.messages, po_folder)
        return package_list(self.guid, [self.package, *strings])

    def default_bytes(self, store):
        """A store with its fields' initial values and its questions' standard defaults."""
        data = store.layout.initial_bytes()
        for question in self.questions:
            value = question.defaults.get(STANDARD_DEFAULTS)
            if value and question.place.store is store:
                data[question.place.offset : question.place.offset + len(value)] = value
        return bytes(data)

    def read_question(self, arguments):
        """A question by its name, or the first one that is bound to a `Store.Field`."""
        is_place = arguments.peek(1).spells(".")
        name = read_place(arguments, self.stores).name if is_place else arguments.word()
        if name not in self.question_names:
            raise arguments.error(f"there is no question {name}")
        return self.question_names[name]

    def read_form_id(self, arguments):
        if arguments.peek().kind == "number":
            return arguments.number()
        name = arguments.word()
        if name not in self.form_names:
            raise arguments.error(f"there is no form {name}")
        return self.form_names[name].id

    def _statements(self, block=None):
        """All statements, except those inside layouts, whose types read like question kinds."""
        for statement in (block or self.statement).children:
            yield statement
            if statement.keyword not in ("struct", "store"):
                yield from self._statements(statement)

    def _declare(self):
        declarations = {
            "string": self.strings.define,
            "struct": self._declare_structure,
            "store": self._declare_store,
            "form": self._declare_form,
            "form_map": self._declare_form,
            "rule": self._declare_rule,
        }
        statements = list(self._statements())
        for statement in statements:
            if statement.keyword in declarations:
                declarations[statement.keyword](statement)
        for statement in statements:
            if statement.keyword in QUESTION_KINDS:
                self._declare_question(statement)
        listed = [store for store in self.stores.values() if store.kind != "unlisted"]
        _number_automatically(listed, "store")
        _number_automatically(self.questions, "question")

    def _declare_structure(self, statement):
        with statement.arguments() as arguments:
            name = arguments.word()
        types = SCALARS | self.structures
        statement.allow("size", *types)
        _register(self.structures, name, Layout(name, statement, types), statement, "structure")

    def _declare_store(self, statement):
        store = self._declared[id(statement)] = Store(statement, SCALARS | self.structures)
        _register(self.stores, store.name, store, statement, "store")

    def _declare_form(self, statement):
        arguments = statement.arguments()
        form_id = arguments.number(1)
        name = arguments.word() if arguments.peek().kind == "word" else None
        form = Form(form_id, name, statement.has("hidden"))
        self._declared[id(statement)] = form, arguments
        _register(self.forms, form_id, form, statement, "form")
        if name:
            _register(self.form_names, name, form, statement, "form")

    def _declare_rule(self, statement):
        _register(self.rules, statement.arguments().word(), len(self.rules), statement, "rule")

    def _declare_question(self, statement):
        question = QUESTION_KINDS[statement.keyword](statement, self)
        self._declared[id(statement)] = question
        self.questions.append(question)
        if question.name:
            _register(self.question_names, question.name, question, statement, "question")
        if question.place.name:
            self.question_names.setdefault(question.place.name, question)

    def _help(self, statement):
        return statement.property("help", self.strings.read) or self.strings.verbatim("")

    def _compile_form_set(self):
        def read_classes(arguments):
            classes = [] if arguments.accept("none") else arguments.list_of(arguments.guid)
            if len(classes) > _MAX_CLASS_GUIDS:
                raise arguments.error(f"a form set has at most {_MAX_CLASS_GUIDS} classes")
            return classes

        statement = self.statement
        with statement.arguments() as arguments:
            self.guid, title = arguments.guid(), self.strings.read(arguments)
        classes = statement.property("class_guids", read_classes, [PLATFORM_SETUP_CLASS])
        body = struct.pack(
            "<16sHHB", self.guid.bytes_le, title, self._help(statement), len(classes)
        )
        body += b"".join(guid.bytes_le for guid in classes)
        return Op(Opcode.FORM_SET, body, self._compile_block(statement, in_form=False))

    def class_id(self, keyword):
        return self.statement.property(keyword, Arguments.number, 0)

    def _compile_block(self, block, in_form, properties=()):
        properties = properties if in_form else _PROPERTIES
        return [
            each
            for statement in block.children
            if statement.keyword not in ("string", *properties)
            for each in self._compile_statement(statement, in_form)
        ]

    def _compile_statement(self, statement, in_form):
        keyword = statement.keyword
        if keyword in CONDITIONS:
            with statement.arguments() as arguments:
                condition = read_expression(arguments, self)
            block = self._compile_block(statement, in_form)
            return [op(CONDITIONS[keyword], children=condition + block)]
        if keyword in ("guid", "raw"):
            return [opaque_op(statement, self._compile_block(statement, in_form))]
        if keyword == "store":
            return self._declared[id(statement)].ops()
        if keyword in QUESTION_KINDS and in_form:
            return [self._declared[id(statement)].compile()]

        compilers = self._form_statements() if in_form else self._form_set_statements()
        if keyword not in compilers:
            where = "inside" if in_form else "outside"
            raise statement.error(f"'{keyword}' has no meaning {where} a form")
        return [compilers[keyword](statement)]

    def _form_set_statements(self):
        return {
            "class": self._compile_extension,
            "subclass": self._compile_extension,
            "defaults": self._compile_default_store,
            "form": self._compile_form,
            "form_map": self._compile_form_map,
        }

    def _form_statements(self):
        return {
            "subtitle": self._compile_subtitle,
            "text": self._compile_text,
            "reset_button": self._compile_reset_button,
            "rule": self._compile_rule,
            "locked": lambda _: op(Opcode.LOCKED),
            "modal": lambda _: op(Opcode.MODAL_TAG),
        }

    def _compile_extension(self, statement):
        code, value = _EXTENSIONS[statement.keyword], self.class_id(statement.keyword)
        return op(Opcode.GUID, "16sBH", _EXTENSION_GUID.bytes_le, code, value)

    def _compile_default_store(self, statement):
        with statement.arguments() as arguments:
            defaults_id = read_defaults_id(arguments)
            return op(Opcode.DEFAULTSTORE, "HH", self.strings.read(arguments), defaults_id)

    def _compile_form(self, statement):
        form, arguments = self._declared[id(statement)]
        with arguments:
            form.title = self.strings.read(arguments)
        children = self._compile_block(statement, True, ["hidden"])
        return op(Opcode.FORM, "HH", form.id, form.title, children=children, source=form)

    def _compile_form_map(self, statement):
        def read_method():
            title = self.strings.read(arguments)
            return (
                title,
                arguments.guid() if arguments.peek().kind == "guid" else STANDARD_FORM_METHOD,
            )

        form, arguments = self._declared[id(statement)]
        with arguments:
            methods = arguments.list_of(read_method)
        standard = [title for title, guid in methods if guid == STANDARD_FORM_METHOD]
        form.title, form.is_standard_map = (standard or methods[0])[0], bool(standard)
        body = struct.pack("<H", form.id)
        body += b"".join(struct.pack("<H16s", title, guid.bytes_le) for title, guid in methods)
        children = self._compile_block(statement, True, ["hidden"])
        compiled = sized_op(statement, Opcode.FORM_MAP, body, children)
        compiled.source = form
        return compiled

    def _compile_subtitle(self, statement):
        with statement.arguments() as arguments:
            label = Label(statement, self.strings.read(arguments), 0)
        children = self._compile_block(statement, in_form=True)
        return op(Opcode.SUBTITLE, "HHB", label.prompt, 0, 0, children=children, source=label)

    def _compile_text(self, statement):
        statement.allow("help", "restricted")
        with statement.arguments() as arguments:
            label = Label(statement, self.strings.read(arguments), self._help(statement))
            second = self.strings.read(arguments) if arguments else self.strings.verbatim("")
        return op(Opcode.TEXT, "HHH", label.prompt, label.help, second, source=label)

    def _compile_reset_button(self, statement):
        statement.allow("help", "restricted")
        with statement.arguments() as arguments:
            label = Label(statement, self.strings.read(arguments), self._help(statement))
            store = read_defaults_id(arguments) if arguments.accept("for") else STANDARD_DEFAULTS
        return op(Opcode.RESET_BUTTON, "HHH", label.prompt, label.help, store, source=label)

    def _compile_rule(self, statement):
        with statement.arguments() as arguments:
            rule_id = self.rules[arguments.word()]
            arguments.expect("=")
            return op(Opcode.RULE, "B", rule_id, children=read_expression(arguments, self))
