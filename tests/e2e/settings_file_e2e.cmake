# `tessaro --approve` with a settings path that is a FIFO, a folder or cannot be made, and with a
# running instance whose file became a folder: never blocks, never reports an approval it did not store.
add_test(NAME integration.e2e_settings_file
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/settings_file_e2e.py $<TARGET_FILE:tessaro>)
set_tests_properties(integration.e2e_settings_file PROPERTIES LABELS integration TIMEOUT 120 SKIP_RETURN_CODE 77)
