"""The fonts hold every character of the texts, or the build fails."""

import pytest
from build_fonts import cut_fonts, list_characters
from fontTools.ttLib import TTFont


def build(folder, text):
    (folder / "strings.txt").write_text(text, "utf-8")
    list_characters(folder / "characters.txt", folder / "strings.txt")
    cut_fonts(folder / "characters.txt", folder)
    return set(map(chr, TTFont(folder / "all_languages.ttf").getBestCmap()))


def test_font_has_the_texts_their_escapes_and_the_names_of_the_languages(tmp_path):
    characters = build(tmp_path, r'auto Boot "起\u52D5"')
    assert characters >= set("起動한국어繁體") and "龘" not in characters


def test_font_has_what_the_names_of_boot_options_are_written_in(tmp_path):
    characters = build(tmp_path, "Boot")
    names = "银河麒麟桌面操作系统", "深度操作系統", "우분투", "ウブントゥ", "麒麟軟體"
    assert all(set(name) <= characters for name in names)


@pytest.mark.parametrize("text", ["ก", r"\u0E01"])
def test_character_without_a_glyph_fails_the_build(tmp_path, text):
    with pytest.raises(SystemExit, match=r"U\+0E01"):
        build(tmp_path, text)
