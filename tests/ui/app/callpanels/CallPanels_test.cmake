# These tests move the keyboard focus, read the stacking order and claim the compositor selection of
# the shared test display. The notification tests open a reply window that takes the keyboard focus,
# so they may not run at the same time either.
set_tests_properties(${TEST_NAME} PROPERTIES RESOURCE_LOCK "x11focus;session-bus-notifications")
