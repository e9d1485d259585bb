# The real tessaro binary on a display and a session bus of its own, with a notification server of the
# test's own on that bus: a forwarded notification and a "clipboard" message from a phone played by
# python3-websockets reach the Notify calls and the X clipboard.
add_test(NAME integration.e2e_inbound_dispatch
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/inbound_dispatch_e2e.py $<TARGET_FILE:tessaro>)
set_tests_properties(integration.e2e_inbound_dispatch PROPERTIES LABELS integration TIMEOUT 120
  SKIP_RETURN_CODE 77
  RESOURCE_LOCK "x11clipboard;x11focus")  # the clipboard and the focus of the shared test display
