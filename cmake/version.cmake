# The project's one version number, from project(Orvalis VERSION ...), for C++ and for the
# resource compiler: orvalis_version is an INTERFACE target whose include path holds
# orvalis_version.h, configured into the build tree with plain #defines that both read.

# A version resource holds each part in 16 bits, and the package name, the resources and
# orvalis-cli --version must all show the same three numbers, so nothing else is accepted.
# Leading zeros are refused too: the resource would drop them and disagree with the text.
function(orvalis_check_version version)
  set(number "(0|[1-9][0-9]?[0-9]?[0-9]?[0-9]?)")
  if(NOT version MATCHES "^${number}\\.${number}\\.${number}$")
    message(FATAL_ERROR
      "Orvalis version \"${version}\" is not three numbers: give it as MAJOR.MINOR.PATCH, "
      "each 0 to 65535 without leading zeros (for example 1.2.3), in "
      "project(Orvalis VERSION ...) in the top-level CMakeLists.txt.")
  endif()
  foreach(part IN ITEMS ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
    if(part GREATER 65535)
      message(FATAL_ERROR
        "Orvalis version \"${version}\" has a part above 65535, which a Windows version "
        "resource cannot hold: change project(Orvalis VERSION ...) in the top-level CMakeLists.txt.")
    endif()
  endforeach()
endfunction()

function(orvalis_add_version_target)
  orvalis_check_version("${PROJECT_VERSION}")
  set(folder ${PROJECT_BINARY_DIR}/generated)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/orvalis_version.h.in
                 ${folder}/orvalis_version.h @ONLY)
  add_library(orvalis_version INTERFACE)
  target_include_directories(orvalis_version INTERFACE ${folder})
  set(ORVALIS_VERSION_HEADER ${folder}/orvalis_version.h PARENT_SCOPE)
endfunction()
