# Shows banners as windows of their own on the shared test display, which may take the focus.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11focus)
