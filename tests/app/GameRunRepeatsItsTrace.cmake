# Runs the host's main job twice, each from a first start, and fails when the traces differ in
# anything but the lines that are only a reply of the server: the game prints those as they
# arrive, on whichever frame that is.
#   cmake -DLUMIVAR=<host> -DDATA_HOME=<folder> -P GameRunRepeatsItsTrace.cmake

include(${CMAKE_CURRENT_LIST_DIR}/HostTrace.cmake)

set(bare_reply_line "\nok\n")

function(steady_trace variable run)
  host_trace(trace "${LUMIVAR}" "${DATA_HOME}/run${run}")
  set(steady "\n${trace}")
  string(REPLACE "${bare_reply_line}" "\n" steady "${steady}")
  string(REPLACE "${bare_reply_line}" "\n" steady "${steady}")
  set(${variable} "${steady}" PARENT_SCOPE)
endfunction()

steady_trace(first 1)
steady_trace(second 2)
if(NOT first STREQUAL second)
  file(WRITE "${DATA_HOME}/first.txt" "${first}")
  file(WRITE "${DATA_HOME}/second.txt" "${second}")
  execute_process(COMMAND diff "${DATA_HOME}/first.txt" "${DATA_HOME}/second.txt" OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "the main job's two traces differ:\n${difference}")
endif()
