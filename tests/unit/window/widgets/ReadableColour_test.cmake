target_link_libraries(${TEST_TARGET} PRIVATE tessaro_ui)
