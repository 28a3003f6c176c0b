"""What the driver takes for granted about the reference board's setup data."""

from pathlib import Path

import pytest

from hii.forms.controls import ControlType, PageFlag
from hii.forms.form_set import FormSet
from hii.forms.ifr import Opcode
from hii.forms.questions import OneOf
from hii.forms.setup_data import SetupData
from hii.forms.storage import VARIABLE_FLAGS

BOARD = Path(__file__).resolve().parents[2] / "board/forms/board.form"


@pytest.fixture(scope="module")
def form_set():
    return FormSet(BOARD)


@pytest.fixture(scope="module")
def setup_data(form_set):
    return SetupData(form_set)


def test_the_tabs_are_the_eight_forms_below_the_first(setup_data):
    tabs = [
        page.form_id
        for page in setup_data.pages
        if page.parent == 1 and not page.flags & PageFlag.HIDDEN
    ]
    assert setup_data.pages[1].form_id == 10001
    assert tabs == [10003, 10004, 10009, 10010, 10013, 10015, 10017, 10018]


def test_no_store_goes_through_configuration_strings(setup_data):
    """The board answers none: its stores are plain variables, or are never read nor written."""
    scratch = VARIABLE_FLAGS["cache_only"] | VARIABLE_FLAGS["never_written"]
    direct_by_index = {*range(1, 16), *range(22, 26), *range(47, 55)}
    assert len(setup_data.variables.records) >= 55
    for index, variable in enumerate(setup_data.variables.records):
        is_direct = index in direct_by_index or variable.flags & VARIABLE_FLAGS["direct"]
        assert is_direct or variable.flags == scratch, variable.name


def test_a_special_condition_is_the_only_one_around_its_one_question(form_set):
    """The driver takes any row below such a condition for a special control."""
    statements = form_set.statement.children
    names = [each.tokens[0].value for each in statements if each.keyword == "special"]
    guids = {form_set.stores[name].guid for name in names}
    special = {
        question.id.to_bytes(2, "little")
        for question in form_set.questions
        if question.place.store and question.place.store.guid in guids
    }
    outermost = [node for form in form_set.root.children for node in form.children]
    conditions = [
        node
        for node in form_set.root.walk()
        if node.code == Opcode.SUPPRESS_IF
        and node.children[0].code == Opcode.EQ_ID_VAL
        and node.children[0].body[:2] in special
    ]
    assert conditions
    for node in conditions:
        assert len(node.children) == 2 and any(node is each for each in outermost)


def test_the_default_favourites_exist(setup_data):
    favourites = {
        10009: {0x7D6, 0x804, 0x746, 0x74A, 0x749, 0x74D, 0x750, 0x7B1},
        10037: {0xC3},
        10010: {0x20F, 0xBD3},
        10015: {0x26, 0x99F, 0x4D8},
        10089: {0x24, 0x703},
    }
    prompts = {page.form_id: {each.prompt for each in page.controls} for page in setup_data.pages}
    for form_id, expected in favourites.items():
        assert expected <= prompts[form_id]


def test_a_new_board_holds_an_offered_option_for_every_choice(form_set):
    """Setup replaces any other value as soon as it shows the row, which then counts as a change."""
    for question in form_set.questions:
        place = question.place
        if isinstance(question, OneOf) and place.store.seeded:
            value = form_set.default_bytes(place.store)[place.offset :][: place.size]
            assert int.from_bytes(value, "little") in question.option_values, place.name


def test_passwords_have_no_default(setup_data):
    controls = [each for page in setup_data.pages for each in page.controls]
    passwords = [each for each in controls if each.type == ControlType.PASSWORD]
    assert {each.variable for each in passwords} == {5, 6}
    assert not any(each.standard_default for each in passwords)
