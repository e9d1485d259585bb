# Every test of this file owns the bus name org.freedesktop.Notifications while it runs.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK session-bus-notifications)
