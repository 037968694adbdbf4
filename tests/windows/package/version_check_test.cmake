# The configure step refuses a project version that is not three numbers, with a message that
# says what is wrong and where to fix it; three numbers pass.
#   cmake -DVERSION_SCRIPT=<cmake/version.cmake> -P version_check_test.cmake
# Each version is checked in a cmake process of its own, since a refusal ends the process.
if(DEFINED CHECK)
  include("${VERSION_SCRIPT}")
  orvalis_check_version("${CHECK}")
  return()
endif()

cmake_minimum_required(VERSION 3.20)
set(failures "")
foreach(version IN ITEMS "1.2" "1.2.3.4" "1.2.x" "v1.2.3" "1.2.3-beta" "1.02.3" "1.2.65536" " 1.2.3")
  execute_process(COMMAND ${CMAKE_COMMAND} -DVERSION_SCRIPT=${VERSION_SCRIPT} "-DCHECK=${version}"
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  if(result EQUAL 0)
    string(APPEND failures "\n  \"${version}\" was accepted")
  elseif(NOT errors MATCHES "Orvalis version \"${version}\" (is not three numbers|has a part above 65535)"
         OR NOT errors MATCHES "project\\(Orvalis VERSION")
    string(APPEND failures "\n  \"${version}\" was refused without the message: ${errors}")
  endif()
endforeach()
foreach(version IN ITEMS "0.0.0" "1.2.3" "65535.10.0")
  execute_process(COMMAND ${CMAKE_COMMAND} -DVERSION_SCRIPT=${VERSION_SCRIPT} "-DCHECK=${version}"
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    string(APPEND failures "\n  \"${version}\" was refused: ${errors}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "version check:${failures}")
endif()
