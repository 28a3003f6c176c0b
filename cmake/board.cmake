# The reference board: its code, and the firmware volume that carries the driver.
include(cmake/signing.cmake)

foyer_glob(sources board)
list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
foyer_library(foyer_board ${sources})
target_link_libraries(foyer_board PUBLIC foyer_platform PRIVATE bearssl)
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
add_dependencies(generated_headers board_key_glyphs)

if(FOYER_MACHINE STREQUAL firmware)
  foyer_image(board ENTRY BoardEntry SOURCES board/loader/main.cpp LIBRARIES foyer_board)
  foyer_image(flash_driver DRIVER ENTRY FlashDriverEntry SOURCES board/flash/driver/main.cpp
              LIBRARIES foyer_board)
  set(drivers foyer flash_driver)
endif()

file(CONFIGURE OUTPUT ${FOYER_GENERATED}/image.toml CONTENT [[
machine = "${FOYER_MACHINE}"
key = "${FOYER_SIGNING_KEY}"
identity.model = "${FOYER_BOARD_MODEL}"
identity.version = "${FOYER_MAJOR_VERSION}${FOYER_MINOR_VERSION}"
identity.date = "${FOYER_RELEASE_DATE}"
]])

add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/volume.fd
  COMMAND ${FOYER_PYTHON} -B ${tools}/build_volume.py ${PROJECT_BINARY_DIR}
  DEPENDS ${tools}/build_volume.py ${tools}/firmware_volume.py board/volume.toml ${drivers}
          ${FOYER_SETUP_DATA} ${FOYER_FONTS} ${FOYER_GENERATED}/pictures.bin ${pictures}
          ${FOYER_GENERATED}/image.toml
  COMMENT "Building the firmware volume"
  VERBATIM)

# A newer release with another logo, for the USB stick: something to try an update with.
math(EXPR next_major "${FOYER_MAJOR_VERSION} + 1")
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/update.cap
  COMMAND ${FOYER_PYTHON} -B ${tools}/build_capsule.py ${PROJECT_BINARY_DIR} update.cap
          --version ${next_major}01 --date 03/02/2026 --logo board/logo/update_logo.svg
  DEPENDS ${tools}/build_capsule.py ${PROJECT_BINARY_DIR}/volume.fd ${FOYER_SIGNING_KEY}
  COMMENT "Signing the sample update"
  VERBATIM)
add_custom_target(board_volume ALL
                  DEPENDS ${PROJECT_BINARY_DIR}/volume.fd ${PROJECT_BINARY_DIR}/update.cap)
add_dependencies(board_volume board_forms foyer_fonts)
