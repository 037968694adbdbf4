# A program installed in a folder deeper than 260 characters still finds the settings file
# beside it. Run by ctest on the host: Wine starts a program from such a folder only when the
# host starts it, not through CreateProcessW inside Wine.
#   -DPROBE=<settings_path_probe.exe> -DEMULATOR=<wine, or empty on Windows> -DWORK=<folder>
string(REPEAT "x" 90 filler)
set(deep "${WORK}/深い.folder ${filler}/level two ${filler}/level three ${filler}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${deep}")
file(COPY "${PROBE}" DESTINATION "${deep}")

execute_process(COMMAND ${EMULATOR} "${deep}/settings_path_probe.exe"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors
                TIMEOUT 60)
set(ini "${deep}/settings_path_probe.ini")
if(EXISTS "${ini}")
  set(found TRUE)
else()
  set(found FALSE)
endif()
file(REMOVE_RECURSE "${WORK}")

if(NOT result STREQUAL "0")
  message(FATAL_ERROR "probe failed (${result}): ${output}")
endif()
if(NOT found)
  message(FATAL_ERROR "no settings file beside the probe: ${output}")
endif()
message(STATUS "${output}")
