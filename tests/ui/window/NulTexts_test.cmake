# Shows the main window on the shared test display.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11focus)
