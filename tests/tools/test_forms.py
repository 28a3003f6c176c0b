"""The form compiler. Expected bytes are worked out by hand from the UEFI standard."""

import struct
from pathlib import Path

import pytest

from hii.forms.form_set import FormSet
from hii.forms.ifr import Opcode
from hii.forms.setup_data import SetupData
from hii.source import SourceError

SAMPLER = Path(__file__).resolve().parents[1] / "forms/sampler.form"
GUID = "11111111-2222-3333-4444-555555555555"


def compile_form(folder, body):
    """The body starts on line 4. Question 1 is S.A, and question 2 is S.B."""
    path = folder / "case.form"
    path.write_text(
        f'form_set {GUID} "Title" {{\n'
        f"store S efi {GUID} {{ u8 A; i16 B at 4; char16 T[4]; u16 L[2] }}\n"
        'form 1 "Form" { checkbox S.A "A"; numeric S.B "B"\n'
        f"{body}\n}} }}"
    )
    return FormSet(path)


def compiled_bytes(folder, body):
    """What the body compiles to, between the two questions and the ENDs of form and form set."""
    form_set = compile_form(folder, body)
    form = form_set.root.children[-1]
    return form_set.package[form.children[2].position : -4]


@pytest.mark.parametrize(
    "expression, expected",
    [
        ("S.A == 5", "1206 0100 0500"),
        ("S.A != S.B", "1386 0100 0200  1702  2902"),
        ("S.B in (1, 2)", "140A 0200 0200 0100 0200"),
        ("S.A == 0x10000", "4084 0100  450A 0000010000000000  2F02  2902"),
        ("one + ones * zero < u8(7)", "5382 5402 5202 3C02 3A02 420307 3302 2902"),
        ("true || false && !this", "4682 4702 5802 1702 1502 1602 2902"),
        ("unscoped true ? one : zero", "4602 5302 5202 5002"),
        ("to_string(get(S.B), 2)", "2B87 0100 0400 01  490302  2902"),
        ("map(this, one: zero)", "5882  2282 5302 5202 2902  2902"),
        ("postfix(version, DUP, MODULO)", "2882 5702 3E02 2902"),
    ],
)
def test_expressions(tmp_path, expression, expected):
    compiled = compiled_bytes(tmp_path, f"suppress_if {expression}")
    assert compiled == bytes.fromhex(f"0A82 {expected} 2902")


@pytest.mark.parametrize(
    "question, opcode, tail",
    [
        (
            'numeric S.B "P" { range -2 to 9; step 3; callback }',
            "0714",
            "0100 0400 04 01 FEFF 0900 0300",
        ),
        ('checkbox S.A "P" { default for manufacturing 1 }', "060E", "0100 0000 00 02"),
        ('text_input S.T "P" { length 1 to 3 }', "1C10", "0100 0600 00 01 03 00"),
        ('password S.T "P"', "0811", "0100 0600 00 0000 0400"),
        ('date "P" { kept_in alarm }', "1A0E", "0000 FFFF 00 20"),
        ('ref "P" to 9 { question S.B }', "0F11", "0000 FFFF 00 0900 0200"),
        (
            'ordered_list S.L "P" { option "O"@9 7; default 7, 1 }',
            "238F",
            "0100 0E00 00 02 00  0908 0900 01 01 0700  5B09 0000 0B 0700 0100  2902",
        ),
    ],
)
def test_questions(tmp_path, question, opcode, tail):
    compiled = compiled_bytes(tmp_path, question)
    assert (compiled[:2], compiled[8:]) == (bytes.fromhex(opcode), bytes.fromhex(tail))


@pytest.mark.parametrize(
    "body, complaint",
    [
        ('checkbox S.C "P"', "S has no field C"),
        ('checkbox S.B "P"', "'checkbox' needs a u8"),
        ('numeric S.A "P" { range 1 to 9; default 10 }', "10 is not between 1 and 9"),
        ('one_of S.A "P" { option "O" 1; default 2 }', "the default is none of the options"),
        ('numeric S.A "P" { rang 1 to 9 }', "'rang' has no meaning inside 'numeric'"),
        ('action "P" { id 7 }; action "Q" { id 7 }', "question id 7 is already taken"),
        ('subtitle "P"@9; subtitle "Q"@9', 'string id 9 is taken by "P"'),
        ('ref "P" to Nowhere', "there is no form Nowhere"),
        ("suppress_if S.T == 1", "there is no question ST"),
        ("suppress_if S.A == 1 2", "unexpected '2'"),
        ("macro Loop { use Loop }; use Loop", "Loop contains itself"),
        (f"store U efi {GUID} {{ u16 A; u8 B at 1 }}", "B overlaps the fields before it"),
        ('subtitle "open', "cannot read"),
    ],
)
def test_mistakes_name_their_line(tmp_path, body, complaint):
    with pytest.raises(SourceError, match=f"case.form:4: error: {complaint}"):
        compile_form(tmp_path, body)


def test_a_mistake_in_an_included_file_names_that_file(tmp_path):
    (tmp_path / "tab.inc").write_text('\nlabel "P"\n')
    with pytest.raises(SourceError, match="tab.inc:2: error: 'label' has no meaning"):
        compile_form(tmp_path, 'include "tab.inc"')


def offset_list(blob, start, base):
    (count,) = struct.unpack_from("<I", blob, start)
    return [base + offset for offset in struct.unpack_from(f"<{count}I", blob, start + 4)]


def test_setup_data_points_into_the_package():
    form_set = FormSet(SAMPLER)
    blob, package = SetupData(form_set).encode(), form_set.package
    _, pages_at, controls_at, variables_at, sizes_at, _, _ = struct.unpack_from("<7I", blob, 40)
    assert struct.unpack_from("<Q", blob, sizes_at) == (len(package),)

    pages = offset_list(blob, pages_at, 0)
    # Form id, page id, parent and flags.
    assert [struct.unpack_from("<H4xHHI", blob, page + 10) for page in pages] == [
        (0, 0, 0, 0),
        (1, 1, 0, 0),
        (2, 2, 1, 0x50),
    ]
    controls = offset_list(blob, pages[1] + 28, controls_at)
    assert len({blob[control + 34 : control + 38] for control in controls}) == len(controls)

    def control_of(name):
        question_id = struct.pack("<H", form_set.question_names[name].id)
        return next(at for at in controls if blob[at + 12 : at + 14] == question_id)

    speed = control_of("SamplerSpeed")
    opcode, condition, width = struct.unpack_from("<QqH", blob, speed + 40)
    assert (package[opcode], package[opcode + condition]) == (Opcode.ONE_OF, Opcode.SUPPRESS_IF)
    assert struct.unpack_from("<2H", blob, speed + 64) == (300, 1) and width == 2

    check = controls[controls.index(control_of("SamplerRanges1High")) + 1]
    opcode, condition = struct.unpack_from("<Qq", blob, check + 40)
    assert (opcode, package[condition]) == (0, Opcode.NO_SUBMIT_IF)

    (index,) = struct.unpack_from("<I", blob, control_of("NamedOwner") + 8)
    variable = offset_list(blob, variables_at, variables_at)[index]
    assert blob[variable + 16 : variable + 28].decode("utf-16-le") == "Owner\0"
    assert struct.unpack_from("<I12xH", blob, variable + 104) == (0x2000, 12)


def test_a_store_starts_from_its_fields_values_and_its_questions_defaults():
    form_set = FormSet(SAMPLER)
    data = form_set.default_bytes(form_set.stores["Sampler"])
    assert struct.unpack_from("<BxH4h", data) == (1, 1, -5, 0, -5, -7)
    assert data[12:28].decode("utf-16-le") == "none\0\0\0\0"
