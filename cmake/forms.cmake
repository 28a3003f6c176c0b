# Form descriptions (docs/forms.md).

add_custom_target(board_forms)
