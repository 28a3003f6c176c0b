"""The lint rule that keeps the texts that people read in the string files."""

import pytest

import lint


@pytest.mark.parametrize(
    "literal, text",
    [
        ("%s (Drive not present)", True),
        ("Disabled in BBS Order", True),
        ("BBS MENU", True),
        ("Temperature: %d\\u00B0C\\nFan Power Duty: %d%%", True),
        ("%a    BIOS Ver. %a%a", True),
        ("%d MB (DDR4 %dMHz)", False),
        ("fs%d:\\\\ [USB %d MB]", False),
        ("\\\\EFI\\\\BOOT\\\\BOOTX64.EFI", False),
        ("GUID=%s&NAME=%s&PATH=%s", False),
        ("%s%02d%02d.BMP", False),
        ("BootOrder", False),
    ],
)
def test_a_text_is_told_from_names_units_and_notations(literal, text):
    assert lint.reads_as_text(literal) == text


def test_texts_of_the_driver_are_refused_and_translated_words_must_be_known(tmp_path, monkeypatch):
    (tmp_path / "post").mkdir()
    (tmp_path / "driver").mkdir()
    (tmp_path / "driver/gui_upcalls.cpp").write_text('{u"On", Str::SwitchOn},\n')
    (tmp_path / "post/a.cpp").write_text(
        'Show(u"Drive not present");  // u"In a comment"\n'
        'Show(TranslateWord(u"On"), TranslateWord(u"Two words"));\n'
        'Read(u"BootOrder");\n'
    )
    monkeypatch.setattr(lint, "ROOT", tmp_path)
    assert lint.check_texts("post/a.cpp").splitlines() == [
        "post/a.cpp:1: a text to read belongs in resources/strings.txt",
        "post/a.cpp:2: driver/gui_upcalls.cpp has no string for it",
    ]
