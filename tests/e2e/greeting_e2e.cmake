# The real tessaro binary, headless, greets a phone played by python3-websockets.
add_test(NAME integration.e2e_greeting
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/greeting_e2e.py $<TARGET_FILE:tessaro>)
set_tests_properties(integration.e2e_greeting PROPERTIES LABELS integration TIMEOUT 120)
