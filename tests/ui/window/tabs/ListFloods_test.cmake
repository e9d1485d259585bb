# Shows the main window and clicks into it on the shared test display.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11focus)
