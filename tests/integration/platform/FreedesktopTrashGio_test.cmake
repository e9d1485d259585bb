# Reads and fills the trash through GIO itself, as a file manager would.
target_link_libraries(${TEST_TARGET} PRIVATE PkgConfig::GIO)
