# The host's help exits 0 and names every job the README's table of jobs names, and no job that
# table leaves out; an unknown job and bad arguments print the usage on standard error and exit
# with 2.
#   cmake -DLUMIVAR=<host> -DREADME=<README.md> -P HelpNamesEveryJob.cmake

cmake_policy(SET CMP0057 NEW)

foreach(word help --help -h)
  execute_process(COMMAND ${LUMIVAR} ${word} OUTPUT_VARIABLE help RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "'${word}' ended with ${result}, not 0")
  endif()
endforeach()

# The help's job lines stand before its line on the clock, each a job's name two spaces in.
string(FIND "${help}" "every job's clock" jobs_end)
string(SUBSTRING "${help}" 0 ${jobs_end} help_jobs)
string(REGEX MATCHALL "\n  [a-z0-9]+[ \n]" help_lines "${help_jobs}")
set(help_names "")
foreach(line ${help_lines})
  string(STRIP "${line}" name)
  list(APPEND help_names ${name})
endforeach()
list(REMOVE_ITEM help_names help)

# The README's table rows begin with the command in backquotes.
file(STRINGS "${README}" rows REGEX "^\\| `\\./run\\.sh")
set(readme_names "")
foreach(row ${rows})
  if(row MATCHES "^\\| `\\./run\\.sh ([a-z0-9]+)")
    list(APPEND readme_names ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_ITEM readme_names help)
if(NOT help_names OR NOT readme_names)
  message(FATAL_ERROR "no jobs found: help names '${help_names}', the README's table '${readme_names}'")
endif()
foreach(name ${help_names})
  if(NOT name IN_LIST readme_names)
    message(FATAL_ERROR "the README's table of jobs has no row for '${name}', which the help names")
  endif()
endforeach()
foreach(name ${readme_names})
  if(NOT name IN_LIST help_names)
    message(FATAL_ERROR "the help does not name '${name}', which the README's table of jobs names")
  endif()
endforeach()

set(bad_command_lines "nosuchjob" "level 1 1" "level --cat=9 1 1 100" "level 1 1 100 fly:20" "demo 100"
                      "worldmap 1 1" "shop -5" "start many" "--clock=12")
foreach(line ${bad_command_lines})
  separate_arguments(arguments UNIX_COMMAND "${line}")
  execute_process(COMMAND ${LUMIVAR} ${arguments} OUTPUT_VARIABLE out ERROR_VARIABLE usage RESULT_VARIABLE result)
  if(NOT result EQUAL 2)
    message(FATAL_ERROR "'${line}' ended with ${result}, not 2")
  endif()
  if(NOT usage MATCHES "^usage: ")
    message(FATAL_ERROR "'${line}' did not print the usage on standard error:\n${usage}")
  endif()
endforeach()
