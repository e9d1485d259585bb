# Every test of this file owns the bus name org.freedesktop.Notifications while it runs, and one opens a
# reply window that takes the keyboard focus of the shared test display.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK "session-bus-notifications;x11focus")
