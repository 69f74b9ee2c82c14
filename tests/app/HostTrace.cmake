# Running the host in a test: host_trace runs one job from a first start in a fresh data folder
# and keeps its trace; host_trace_fail stops the test with the reason and the trace's last lines.

set(HOST_TRACE_TAIL_LINES 40)

function(host_trace_fail trace reason)
  string(REGEX REPLACE "\n$" "" trace "${trace}")
  string(REPLACE ";" "\\;" trace "${trace}")
  string(REPLACE "\n" ";" lines "${trace}")
  list(LENGTH lines count)
  set(first 0)
  if(count GREATER HOST_TRACE_TAIL_LINES)
    math(EXPR first "${count} - ${HOST_TRACE_TAIL_LINES}")
  endif()
  list(SUBLIST lines ${first} -1 tail)
  list(JOIN tail "\n" tail_text)
  message(FATAL_ERROR "${reason}\nthe trace's last ${HOST_TRACE_TAIL_LINES} lines:\n${tail_text}")
endfunction()

# host_trace(VARIABLE HOST DATA_HOME ARGUMENT...): the trace, standard output and error in one;
# the test fails when the host does not end with 0.
function(host_trace variable host data_home)
  file(REMOVE_RECURSE "${data_home}")
  file(MAKE_DIRECTORY "${data_home}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=LUMIVAR_NEW_PLAYER_HOME XDG_DATA_HOME=${data_home} ${host} ${ARGN}
    OUTPUT_VARIABLE trace
    ERROR_VARIABLE trace
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    host_trace_fail("${trace}" "the host ended with ${result}")
  endif()
  set(${variable} "${trace}" PARENT_SCOPE)
endfunction()
