# The reference board: its code, and the firmware volume that carries the driver.
foyer_glob(sources board)
list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
foyer_library(foyer_board ${sources})
target_link_libraries(foyer_board PUBLIC foyer_platform)
add_dependencies(foyer_board board_forms foyer_fonts)

set(tools ${PROJECT_SOURCE_DIR}/tools)
file(GLOB_RECURSE pictures CONFIGURE_DEPENDS board/*.svg)
add_custom_command(
  OUTPUT ${FOYER_GENERATED}/pictures.bin
  COMMAND ${FOYER_PYTHON} -B ${tools}/build_pictures.py ${PROJECT_SOURCE_DIR}/board/pictures
          ${FOYER_GENERATED}/pictures.bin
  DEPENDS ${tools}/build_pictures.py ${pictures}
  COMMENT "Rendering the pictures"
  VERBATIM)

add_custom_command(
  OUTPUT ${FOYER_GENERATED}/key_glyphs.inc
  COMMAND ${FOYER_PYTHON} -B ${tools}/build_key_glyphs.py ${FOYER_GENERATED}/key_glyphs.inc
  DEPENDS ${tools}/build_key_glyphs.py
  COMMENT "Rendering the legends of the on-screen keyboard"
  VERBATIM)
add_custom_target(board_key_glyphs DEPENDS ${FOYER_GENERATED}/key_glyphs.inc)
add_dependencies(foyer_board board_key_glyphs)

if(FOYER_MACHINE STREQUAL firmware)
  foyer_image(board ENTRY BoardEntry SOURCES board/loader/main.cpp LIBRARIES foyer_board)
  set(drivers foyer)
else()
  set(volume_options --without-code)
endif()

add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/volume.fd
  COMMAND ${FOYER_PYTHON} -B ${tools}/build_volume.py ${PROJECT_BINARY_DIR} ${volume_options}
  DEPENDS ${tools}/build_volume.py ${tools}/firmware_volume.py board/volume.toml ${drivers}
          ${FOYER_SETUP_DATA} ${FOYER_FONTS} ${FOYER_GENERATED}/pictures.bin ${pictures}
  COMMENT "Building the firmware volume"
  VERBATIM)
add_custom_target(board_volume ALL DEPENDS ${PROJECT_BINARY_DIR}/volume.fd)
add_dependencies(board_volume board_forms foyer_fonts)
