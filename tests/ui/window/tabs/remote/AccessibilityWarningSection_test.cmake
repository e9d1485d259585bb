# Shows and activates the main window on the shared test display, where synthesised input from another
# test could take the focus or click into it: never beside tests that watch the focus or use XTest.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK "x11focus;x11input")
