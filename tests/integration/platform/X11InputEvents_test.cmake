# XTest input reaches the whole display: one such test at a time.
find_package(X11 REQUIRED)
target_link_libraries(${TEST_TARGET} PRIVATE X11::X11 X11::Xtst)
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11input)
