# The fonts, cut to the characters in use. The driver carries the European one; the board has them all.
set(fonts ${FOYER_GENERATED}/fonts)
set(FOYER_FONTS ${fonts}/all_languages.ttf ${fonts}/monospaced.ttf ${fonts}/european.ttf)
set(tool ${PROJECT_SOURCE_DIR}/tools/build_fonts.py)
file(GLOB_RECURSE texts CONFIGURE_DEPENDS resources/*.txt resources/*.po board/forms/*)

# Cutting takes seconds, so it follows the list, which is rewritten only when it changes.
add_custom_command(
  OUTPUT ${fonts}/characters.txt
  COMMAND ${FOYER_PYTHON} -B ${tool} list ${fonts}/characters.txt ${texts}
  DEPENDS ${tool} tools/hii/translations.py ${texts}
  COMMENT "Listing the characters in use"
  VERBATIM)
add_custom_command(
  OUTPUT ${FOYER_FONTS} ${fonts}/european.inc
  COMMAND ${FOYER_PYTHON} -B ${tool} cut ${fonts}/characters.txt ${fonts}
  DEPENDS ${tool} ${fonts}/characters.txt
  COMMENT "Cutting the fonts"
  VERBATIM)

set(tool ${PROJECT_SOURCE_DIR}/tools/build_console_font.py)
add_custom_command(
  OUTPUT ${fonts}/console.inc
  COMMAND ${FOYER_PYTHON} -B ${tool} ${fonts}/characters.txt ${fonts}/console.inc
  DEPENDS ${tool} ${fonts}/characters.txt
  COMMENT "Collecting the text console's glyphs"
  VERBATIM)
add_custom_target(foyer_fonts DEPENDS ${FOYER_FONTS} ${fonts}/european.inc ${fonts}/console.inc)
