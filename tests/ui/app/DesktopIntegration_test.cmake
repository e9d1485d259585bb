# Launches the delegate, whose main window opens and takes the focus of the shared test display.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11focus)
