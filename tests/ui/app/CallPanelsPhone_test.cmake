# These tests move the keyboard focus, read the stacking order and claim the compositor selection of
# the shared test display.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11focus)
