# Shows the main window and moves the keyboard focus on the shared test display, and opens call panels.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11focus)
