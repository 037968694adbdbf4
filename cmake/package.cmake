# The Windows package, orvalis-<version>-windows-x64.zip with its .sha256, made in
# <build>/package by make_package.cmake from the two programs, the Japanese guide and the license.
# It is part of the default build of the Windows tree, so the package test checks the very zip
# that this tree's target makes; scripts/package.sh builds the same target in a Release tree of
# its own and copies the two files to dist/.
set(ORVALIS_PACKAGE_FOLDER_NAME orvalis-${PROJECT_VERSION})
set(ORVALIS_PACKAGE_ZIP ${PROJECT_BINARY_DIR}/package/orvalis-${PROJECT_VERSION}-windows-x64.zip)

# Info-ZIP's zip writes the archives that every Windows version's Explorer opens.
find_program(ORVALIS_ZIP zip)
if(NOT ORVALIS_ZIP)
  if(CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "zip not found: install zip (scripts/setup.sh does)")
  endif()
  message(STATUS "zip not found: the Windows package is not built")
  set(ORVALIS_PACKAGE_ZIP "")
  return()
endif()

set(guide ${PROJECT_SOURCE_DIR}/docs/README-ja.txt.in)
set(license ${PROJECT_SOURCE_DIR}/LICENSE)
set(script ${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
add_custom_command(
  OUTPUT ${ORVALIS_PACKAGE_ZIP} ${ORVALIS_PACKAGE_ZIP}.sha256
  COMMAND ${CMAKE_COMMAND}
          -DZIP=${ORVALIS_ZIP}
          -DSTRIP=${CMAKE_STRIP}
          -DVERSION=${PROJECT_VERSION}
          -DFOLDER_NAME=${ORVALIS_PACKAGE_FOLDER_NAME}
          -DPROGRAM=$<TARGET_FILE:orvalis>
          -DCLI_PROGRAM=$<TARGET_FILE:orvalis-cli>
          -DGUIDE=${guide}
          -DLICENSE=${license}
          -DOUTPUT=${ORVALIS_PACKAGE_ZIP}
          -P ${script}
  DEPENDS orvalis orvalis-cli $<TARGET_FILE:orvalis> $<TARGET_FILE:orvalis-cli>
          ${guide} ${license} ${script}
  COMMENT "Packaging ${ORVALIS_PACKAGE_ZIP}"
  VERBATIM)
add_custom_target(orvalis_package ALL DEPENDS ${ORVALIS_PACKAGE_ZIP} ${ORVALIS_PACKAGE_ZIP}.sha256)
