# The driver's own strings. The target foyer_strings makes, in ${FOYER_GENERATED}/resources:
#   strings.h    enum class Str
#   strings.bin  the HII package list in all languages (FOYER_STRINGS_BIN)
#   strings.res  the same as a PE resource, to be linked into the driver (FOYER_STRINGS_RES)

set(FOYER_STRINGS_BIN ${FOYER_GENERATED}/resources/strings.bin)
set(FOYER_STRINGS_RES ${FOYER_GENERATED}/resources/strings.res)

file(GLOB FOYER_HII_MODULES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/hii/*.py)
file(GLOB string_translations CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/po/*.po)

add_custom_command(
  OUTPUT ${FOYER_GENERATED}/resources/strings.h ${FOYER_STRINGS_BIN} ${FOYER_STRINGS_RES}
  COMMAND ${FOYER_PYTHON} -B ${PROJECT_SOURCE_DIR}/tools/compile_strings.py --out ${FOYER_GENERATED}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/compile_strings.py ${FOYER_HII_MODULES}
          ${PROJECT_SOURCE_DIR}/resources/strings.txt ${string_translations}
  COMMENT "Compiling the driver's strings"
  VERBATIM)
add_custom_target(foyer_strings
  DEPENDS ${FOYER_GENERATED}/resources/strings.h ${FOYER_STRINGS_BIN} ${FOYER_STRINGS_RES})
