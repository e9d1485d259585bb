# Moves the pointer over panels on the shared test display and shows a window that takes the focus.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK "x11focus;x11input")
