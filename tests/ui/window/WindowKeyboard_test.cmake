# Shows and activates the main window on the shared test display and moves its keyboard focus.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11focus)
