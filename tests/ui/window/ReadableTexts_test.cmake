# Shows and activates windows on the shared test display: never beside other tests that watch the focus.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11focus)
