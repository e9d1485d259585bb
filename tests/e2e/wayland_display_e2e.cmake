# The real tessaro binary on weston's headless Wayland display with no X display, and on a Wayland
# display that does not answer.
add_test(NAME integration.e2e_wayland_display
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/wayland_display_e2e.py $<TARGET_FILE:tessaro>)
set_tests_properties(integration.e2e_wayland_display PROPERTIES LABELS integration TIMEOUT 120 SKIP_RETURN_CODE 77)
