# The installed desktop entry and AppStream file pass desktop-file-validate and appstreamcli.
add_test(NAME integration.e2e_installed_entries
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/installed_entries_e2e.py ${CMAKE_BINARY_DIR})
set_tests_properties(integration.e2e_installed_entries PROPERTIES LABELS integration TIMEOUT 120 SKIP_RETURN_CODE 77)
