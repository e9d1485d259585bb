# The real tessaro binary on a display and a session bus of its own: a second start forwards to the
# first, `tessaro --send` reaches a phone played by python3-websockets, `tessaro --approve` works with
# and without a running instance.
add_test(NAME integration.e2e_single_instance
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/single_instance_e2e.py $<TARGET_FILE:tessaro>)
set_tests_properties(integration.e2e_single_instance PROPERTIES LABELS integration TIMEOUT 120 SKIP_RETURN_CODE 77
  RESOURCE_LOCK x11focus)  # its main window takes the focus of the shared test display
