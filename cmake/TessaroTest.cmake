# Every <name>_test.cpp below tests/<folder>/ becomes one test executable with the label of its folder.
# A <name>_test.cmake beside it may add properties; it sees TEST_NAME and TEST_TARGET.

add_library(tessaro_unit_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/main/UnitMain.cpp)
target_link_libraries(tessaro_unit_main PUBLIC testsupport)
add_library(tessaro_qt_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/main/QtMain.cpp)
target_link_libraries(tessaro_qt_main PUBLIC testsupport_qt)

function(tessaro_add_tests folder label support main)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*_test.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/tests ${source})
    get_filename_component(relative_dir ${relative} DIRECTORY)
    string(REPLACE "/" "_" prefix ${relative_dir})
    set(TEST_TARGET ${prefix}_${stem})
    set(TEST_NAME ${label}.${stem})
    add_executable(${TEST_TARGET} ${source})
    target_link_libraries(${TEST_TARGET} PRIVATE ${support} ${main})
    set_target_properties(${TEST_TARGET} PROPERTIES AUTOMOC ON)
    add_test(NAME ${TEST_NAME} COMMAND ${TEST_TARGET})
    set_tests_properties(${TEST_NAME} PROPERTIES LABELS ${label} TIMEOUT 300
      ENVIRONMENT "TESSARO_BINARY=$<TARGET_FILE:tessaro>;TESSARO_SOURCE_DIR=${PROJECT_SOURCE_DIR};TESSARO_BUILD_DIR=${PROJECT_BINARY_DIR}")
    get_filename_component(source_dir ${source} DIRECTORY)
    if(EXISTS ${source_dir}/${stem}.cmake)
      include(${source_dir}/${stem}.cmake)
    endif()
  endforeach()
endfunction()
