# Checks the zip as a user receives it and unpacks it into a fresh folder for the Wine tests:
# its .sha256 is in sha256sum's format and matches; it holds one folder with the two programs,
# the guide and the license; the texts are as Notepad needs them; the programs import only
# DLLs that every Windows has. Unpacked with CMake's own reader, not with the zip that made it.
# The README names the package a user downloads, so it must name this version's.
#   cmake -DZIP=<zip> -DFOLDER_NAME=<orvalis-x.y.z> -DUNPACKED=<folder> -DREADME=<README.md>
#         [-DOBJDUMP=<objdump>] -P unpack_package.cmake
cmake_minimum_required(VERSION 3.20)
set(failures "")
macro(fail text)
  string(APPEND failures "\n  ${text}")
endmacro()

get_filename_component(zip_name "${ZIP}" NAME)
file(READ "${ZIP}.sha256" checksum_line)
file(SHA256 "${ZIP}" actual)
if(NOT checksum_line MATCHES "^([0-9a-f]+)  ([^\n]+)\n$")
  fail("${zip_name}.sha256 is not one line \"<sha256>  <file name>\": ${checksum_line}")
elseif(NOT CMAKE_MATCH_2 STREQUAL zip_name)
  fail("${zip_name}.sha256 names ${CMAKE_MATCH_2}")
elseif(NOT CMAKE_MATCH_1 STREQUAL actual)
  fail("${zip_name}.sha256 says ${CMAKE_MATCH_1}; the zip's SHA-256 is ${actual}")
endif()

file(REMOVE_RECURSE "${UNPACKED}")
file(MAKE_DIRECTORY "${UNPACKED}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${ZIP}" WORKING_DIRECTORY "${UNPACKED}"
                RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 30)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zip_name}: ${errors}")
endif()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${UNPACKED}" "${UNPACKED}/*")
list(SORT entries)
set(expected "${FOLDER_NAME}" "${FOLDER_NAME}/LICENSE.txt" "${FOLDER_NAME}/README-ja.txt"
             "${FOLDER_NAME}/orvalis-cli.exe" "${FOLDER_NAME}/orvalis.exe")
list(SORT expected)
if(NOT entries STREQUAL expected)
  fail("the zip holds [${entries}], not [${expected}]")
endif()

set(folder "${UNPACKED}/${FOLDER_NAME}")
# Every line ends in CR LF: no LF without a CR before it, no CR without an LF after it. Read as
# hex, since CMake drops CRs from text it reads; a space after each byte keeps the matches on
# byte boundaries.
foreach(text IN ITEMS README-ja.txt LICENSE.txt)
  if(NOT EXISTS "${folder}/${text}")
    continue()
  endif()
  file(READ "${folder}/${text}" hex HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
  string(REPLACE "0d 0a " "" without_crlf "${bytes}")
  if(without_crlf MATCHES "0[ad] ")
    fail("${text} has a line end that is not CR LF")
  endif()
  if(NOT hex MATCHES "0d0a$")
    fail("${text} does not end with a line end")
  endif()
endforeach()
if(EXISTS "${folder}/README-ja.txt")
  file(READ "${folder}/README-ja.txt" head LIMIT 3 HEX)
  if(NOT head STREQUAL "efbbbf")
    fail("README-ja.txt does not begin with the UTF-8 byte-order mark (it begins ${head})")
  endif()
endif()
if(EXISTS "${folder}/LICENSE.txt")
  file(READ "${folder}/LICENSE.txt" license)
  if(NOT license MATCHES "^MIT License\n" OR NOT license MATCHES "Copyright \\(c\\) [0-9]+ The Orvalis authors")
    fail("LICENSE.txt is not the MIT license of The Orvalis authors")
  endif()
endif()

# Statically linked: nothing beside the programs is needed, only what Windows itself provides.
set(system_dlls kernel32.dll user32.dll gdi32.dll shell32.dll shlwapi.dll comctl32.dll
                comdlg32.dll ole32.dll oleaut32.dll advapi32.dll uxtheme.dll msvcrt.dll
                ucrtbase.dll version.dll normaliz.dll)
if(OBJDUMP)
  foreach(program IN ITEMS orvalis.exe orvalis-cli.exe)
    if(NOT EXISTS "${folder}/${program}")
      continue()
    endif()
    execute_process(COMMAND "${OBJDUMP}" -p "${folder}/${program}" OUTPUT_VARIABLE dump
                    RESULT_VARIABLE result TIMEOUT 30)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    if(NOT result EQUAL 0 OR NOT imports)
      fail("objdump cannot list the imports of ${program}")
    endif()
    foreach(import IN LISTS imports)
      string(REPLACE "DLL Name: " "" dll "${import}")
      string(TOLOWER "${dll}" dll)
      if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
        fail("${program} imports ${dll}, which is not part of Windows")
      endif()
    endforeach()
  endforeach()
endif()

file(READ "${README}" readme)
string(FIND "${readme}" "${zip_name}" named)
if(named EQUAL -1)
  fail("README.md does not name ${zip_name}: its download section is of another version")
endif()

if(failures)
  message(FATAL_ERROR "${zip_name}:${failures}")
endif()
message(STATUS "${zip_name}: checksum, contents, texts and imports as they should be")
