# The text services' table test, one source for both trees: Unicode's data from Debian's
# unicode-data, copied into the build tree (NormalizationTest.txt unpacked) at configure time.
# data_prefix is put before the folder's path, so a Windows program finds it through Wine's Z:.
function(orvalis_add_text_services_tests platform_target data_prefix)
  set(source /usr/share/unicode)
  set(data ${CMAKE_BINARY_DIR}/unicode-data)
  file(MAKE_DIRECTORY ${data})
  file(COPY ${source}/UnicodeData.txt ${source}/PropList.txt DESTINATION ${data})
  if(EXISTS ${source}/NormalizationTest.txt)
    file(COPY ${source}/NormalizationTest.txt DESTINATION ${data})
  elseif(NOT EXISTS ${data}/NormalizationTest.txt)
    execute_process(COMMAND bzip2 -dc ${source}/NormalizationTest.txt.bz2
                    OUTPUT_FILE ${data}/NormalizationTest.txt RESULT_VARIABLE unpacked)
    if(NOT unpacked EQUAL 0)
      message(FATAL_ERROR "cannot unpack ${source}/NormalizationTest.txt.bz2 (unicode-data)")
    endif()
  endif()

  set(common ${PROJECT_SOURCE_DIR}/tests/common)
  add_executable(text_services_tests ${common}/conversions_test.cpp ${common}/text_services_test.cpp
                 ${common}/unicode_data.cpp)
  target_compile_definitions(text_services_tests PRIVATE
                             ORVALIS_UNICODE_DATA_DIR="${data_prefix}${data}")
  target_include_directories(text_services_tests PRIVATE ${common})
  target_link_libraries(text_services_tests PRIVATE ${platform_target} GTest::gtest_main)
  orvalis_add_tests(text_services_tests)
endfunction()
