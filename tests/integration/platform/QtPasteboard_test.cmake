# The X clipboard is one per display: tests that own it run one at a time.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK x11clipboard)
