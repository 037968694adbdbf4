# The photo-date reader's and the date format's tables, one source for both trees: the same files,
# built by the tests, read natively and under Wine.
set(ORVALIS_PHOTO_FILES ${PROJECT_SOURCE_DIR}/tests/common/photo_files.cpp)

function(orvalis_add_photo_date_tests)
  set(common ${PROJECT_SOURCE_DIR}/tests/common)
  add_executable(photo_date_tests ${common}/photo_date_test.cpp ${common}/date_format_test.cpp
                 ${ORVALIS_PHOTO_FILES})
  target_include_directories(photo_date_tests PRIVATE ${common})
  target_link_libraries(photo_date_tests PRIVATE orvalis_engine GTest::gtest_main)
  orvalis_add_tests(photo_date_tests)
endfunction()
