# XTest input reaches the whole display, and the test's window takes the focus and grabs keyboard and
# pointer of the shared test display: never beside other tests that synthesise input or watch the focus.
find_package(X11 REQUIRED)
target_link_libraries(${TEST_TARGET} PRIVATE X11::X11 X11::Xtst)
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK "x11input;x11focus")
