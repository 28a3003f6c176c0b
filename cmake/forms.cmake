# Form descriptions (docs/forms.md). Code includes the result of NAME.form as "forms/NAME.h" and
# "forms/NAME_data.h", and depends on the target that makes it:
#   board_forms  board/forms/board.form; its setup data is FOYER_SETUP_DATA
#   test_forms   every tests/forms/*.form

file(GLOB_RECURSE form_compiler CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/hii/*.py)
list(APPEND form_compiler ${PROJECT_SOURCE_DIR}/tools/compile_forms.py)

# Adds a target that compiles the descriptions, each with the translations in po/ beside it.
function(foyer_add_forms target)
  set(all_outputs)
  foreach(source IN LISTS ARGN)
    cmake_path(GET source STEM name)
    cmake_path(GET source PARENT_PATH folder)
    file(GLOB translations CONFIGURE_DEPENDS ${folder}/po/*.po)
    set(base ${FOYER_GENERATED}/forms/${name})
    set(outputs ${base}.hii ${base}.setupdata ${base}.h ${base}_data.h)
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND ${FOYER_PYTHON} -B ${PROJECT_SOURCE_DIR}/tools/compile_forms.py ${source}
              --out ${FOYER_GENERATED} --po ${folder}/po
      DEPENDS ${source} ${translations} ${form_compiler}
      DEPFILE ${base}.d
      COMMENT "Compiling ${name}.form"
      VERBATIM)
    list(APPEND all_outputs ${outputs})
  endforeach()
  add_custom_target(${target} DEPENDS ${all_outputs})
endfunction()

file(GLOB board_form CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/board/forms/board.form)
foyer_add_forms(board_forms ${board_form})
set(FOYER_SETUP_DATA ${FOYER_GENERATED}/forms/board.setupdata)

file(GLOB test_form_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/forms/*.form)
foyer_add_forms(test_forms ${test_form_sources})
