# Makes the Windows package (run by the orvalis_package target with cmake -P):
#   OUTPUT/../stage/FOLDER_NAME/  orvalis.exe, orvalis-cli.exe, README-ja.txt, LICENSE.txt
#   OUTPUT                        the zip of that one folder
#   OUTPUT.sha256                 its checksum in sha256sum's format
# -DZIP=<zip> -DSTRIP=<strip or empty> -DVERSION=<x.y.z> -DFOLDER_NAME=<name> -DPROGRAM=<exe>
# -DCLI_PROGRAM=<exe> -DGUIDE=<README-ja.txt.in> -DLICENSE=<LICENSE> -DOUTPUT=<zip path>
cmake_minimum_required(VERSION 3.20)

get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
get_filename_component(zip_name "${OUTPUT}" NAME)
set(stage "${out_dir}/stage")
set(folder "${stage}/${FOLDER_NAME}")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${folder}")

# Symbols are of no use to a user and make up most of a static program's size.
foreach(program IN ITEMS "${PROGRAM}" "${CLI_PROGRAM}")
  get_filename_component(name "${program}" NAME)
  if(STRIP)
    execute_process(COMMAND "${STRIP}" --strip-all -o "${folder}/${name}" "${program}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot strip ${program}")
    endif()
  else()
    file(COPY "${program}" DESTINATION "${folder}")
  endif()
endforeach()

# Notepad on every Windows version shows a text file right when it is UTF-8 with a byte-order
# mark and CRLF line ends. file(READ) hands over the lines without their CRs, whatever the
# source's line ends, so each line end is written here as CR LF.
function(write_windows_text text target prefix)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${target}" "${prefix}${text}")
endfunction()

string(ASCII 239 187 191 bom)
set(ORVALIS_VERSION "${VERSION}")
file(READ "${GUIDE}" guide)
string(CONFIGURE "${guide}" guide @ONLY)
write_windows_text("${guide}" "${folder}/README-ja.txt" "${bom}")
file(READ "${LICENSE}" license)
write_windows_text("${license}" "${folder}/LICENSE.txt" "")

# zip adds to an archive that exists, so it writes a fresh one beside the target, which then
# replaces the old package in one step. Packages of other versions left in this build folder
# go, so that the folder holds only what this build made.
file(GLOB old_packages "${out_dir}/orvalis-*-windows-x64.zip" "${out_dir}/orvalis-*-windows-x64.zip.sha256")
if(old_packages)
  file(REMOVE ${old_packages})
endif()
set(fresh "${stage}/${zip_name}")
execute_process(COMMAND "${ZIP}" -q -X -r -9 "${fresh}" "${FOLDER_NAME}"
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zip failed (${result}) for ${fresh}")
endif()
file(SHA256 "${fresh}" sum)
file(WRITE "${stage}/${zip_name}.sha256" "${sum}  ${zip_name}\n")
file(RENAME "${fresh}" "${OUTPUT}")
file(RENAME "${stage}/${zip_name}.sha256" "${OUTPUT}.sha256")
