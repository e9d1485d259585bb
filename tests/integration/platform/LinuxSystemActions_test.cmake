# The logind and screen-saver stand-ins take well-known names on the shared test session bus.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK dbus-login1-screensaver)
