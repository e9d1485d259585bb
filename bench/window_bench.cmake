# The window bench draws real widgets: it needs the window layer (and an X display to run).
target_link_libraries(window_bench PRIVATE tessaro_ui)
