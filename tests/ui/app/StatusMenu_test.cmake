# Shows and activates windows on the shared test display: never beside other tests that watch the focus.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11focus)
# The application icon that the install puts into the hicolor theme.
target_compile_definitions(${TEST_TARGET} PRIVATE TESSARO_ICON_SVG="${CMAKE_SOURCE_DIR}/data/icons/tessaro.svg")
