# Runs the real program, so that what starts and what is printed are those of `tessaro` itself.
add_dependencies(${TEST_TARGET} tessaro)
target_compile_definitions(${TEST_TARGET} PRIVATE TESSARO_BINARY="$<TARGET_FILE:tessaro>")
