# Types into xev on an X display of its own under openbox, beside a busy processor.
find_package(X11 REQUIRED)
target_link_libraries(${TEST_TARGET} PRIVATE X11::X11)
