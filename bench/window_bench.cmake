# The window bench drives the real program on its own X display: its parts are in window/, it reads
# pixels through MIT-SHM and types through XTest, and is the notification server of its desktops.
find_package(X11 REQUIRED)
file(GLOB window_bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/window/*.cpp)
target_sources(window_bench PRIVATE ${window_bench_sources})
target_link_libraries(window_bench PRIVATE benchsupport X11::X11 X11::Xtst X11::Xext)
