# Types into a focused window of the shared test display through XTest: one such test at a time, and
# never beside tests that move the focus.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK "x11input;x11focus")
find_package(X11 REQUIRED)
target_link_libraries(${TEST_TARGET} PRIVATE X11::xcb)
