# Shows and activates the main window on the shared test display and types into it through XTest:
# never beside other tests that watch the focus or synthesise input.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK "x11focus;x11input")
find_package(X11 REQUIRED)
target_sources(${TEST_TARGET} PRIVATE ${source_dir}/XTestKeyboard.cpp)
target_link_libraries(${TEST_TARGET} PRIVATE X11::X11 X11::Xtst)
