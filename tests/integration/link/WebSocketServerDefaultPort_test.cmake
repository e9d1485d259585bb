set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK port8765)
