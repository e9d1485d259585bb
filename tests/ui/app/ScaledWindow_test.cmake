# The whole desktop at twice the size, as on a small high-density screen; shows and activates windows on
# the shared test display.
set_property(TEST ${TEST_NAME} APPEND PROPERTY ENVIRONMENT "QT_SCALE_FACTOR=2")
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11focus)
