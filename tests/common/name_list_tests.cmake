# The list reader's table, one source for both trees: its Shift_JIS comes from the platform
# (iconv natively, MultiByteToWideChar under Wine). Beside it, orvalis-cli's reading and writing
# of list files through each platform's own file calls.
function(orvalis_add_name_list_tests platform_target)
  set(common ${PROJECT_SOURCE_DIR}/tests/common)
  add_executable(name_list_tests ${common}/name_list_reading_test.cpp ${common}/list_file_test.cpp)
  target_include_directories(name_list_tests PRIVATE ${common} ${PROJECT_SOURCE_DIR})
  target_link_libraries(name_list_tests PRIVATE orvalis_cli_core ${platform_target} GTest::gtest_main)
  orvalis_add_tests(name_list_tests)
endfunction()
