# Plays the demo run that run.sh starts, the one "run.sh DEMO_NAME" starts, or the one
# DEMO_ARGUMENTS names, from a first start in a fresh data folder, and fails when its trace
# carries a line of a picture, sheet, frame, particle file, animation, skeleton, tile map or
# numbered text that could not be found, when the level is not won (unless WINS is OFF, for a
# run that only reaches its level), when a text of EXPECTED (a list) is missing from the trace, or when the trace does
# not match the pattern EXPECT.
#   cmake -DLUMIVAR=<host> -DRUN_SCRIPT=<run.sh> -DDATA_HOME=<folder> [-DDEMO_NAME=<name>]
#         [-DEXPECT=<pattern>] -P DemoRunFindsEveryAsset.cmake
#   cmake -DLUMIVAR=<host> "-DDEMO_ARGUMENTS=level 4 1 ..." "-DEXPECTED=a;b" -DDATA_HOME=<folder> -P ...
#   cmake -DLUMIVAR=<host> "-DDEMO_ARGUMENTS=worldmap 1 1 200" -DWINS=OFF "-DEXPECTED=a;b" ...
#   cmake -DLUMIVAR=<host> -DDEMO_ARGUMENTS= "-DEXPECTED=a;b" ...   (the host's main job)

if(DEFINED DEMO_ARGUMENTS)
  separate_arguments(demo_arguments UNIX_COMMAND "${DEMO_ARGUMENTS}")
else()
  file(READ "${RUN_SCRIPT}" run_script)
  # A named job's own lines (a fresh save, say) may stand between its test and its arguments.
  if(DEFINED DEMO_NAME)
    string(FIND "${run_script}" "\"${DEMO_NAME}\" ]" job_at)
    if(job_at EQUAL -1)
      message(FATAL_ERROR "${RUN_SCRIPT} has no job \"${DEMO_NAME}\"")
    endif()
    string(SUBSTRING "${run_script}" ${job_at} -1 run_script)
  endif()
  if(NOT run_script MATCHES "set -- (level[^\n]*)")
    message(FATAL_ERROR "${RUN_SCRIPT} names no demo run (a line 'set -- level ...')")
  endif()
  separate_arguments(demo_arguments UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
if(NOT DEFINED WINS)
  set(WINS ON)
endif()

file(REMOVE_RECURSE "${DATA_HOME}")
file(MAKE_DIRECTORY "${DATA_HOME}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${DATA_HOME} ${LUMIVAR} ${demo_arguments}
  OUTPUT_VARIABLE trace
  ERROR_VARIABLE trace
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the demo run ended with ${result}:\n${trace}")
endif()
if(WINS AND NOT trace MATCHES "level won at frame")
  message(FATAL_ERROR "the demo run did not win its level:\n${trace}")
endif()
if(DEFINED EXPECT AND NOT trace MATCHES "${EXPECT}")
  message(FATAL_ERROR "the demo run's trace has no line like '${EXPECT}':\n${trace}")
endif()
foreach(text ${EXPECTED})
  string(FIND "${trace}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the demo run's trace never shows \"${text}\":\n${trace}")
  endif()
endforeach()

# The engine's and the game's lines for an asset that is not there.
set(missing_asset_lines
    "image not found"
    "sprite: no image"
    "sprite frame: no texture"
    "sprite frames: no frame"
    "sprite frames: no sheet"
    "sprite frames: [^\n]* has no (frames|texture)"
    "files: no property list"
    "particle: (cannot read|no texture)"
    "motion streak: no texture"
    "skeleton atlas: "
    "skeleton json: "
    "skeleton: (unknown animation|a node needs skeleton data)"
    "tmx: [^\n]* not found"
    "failed to load"
    "texts: [^\n]* has no text"
    "no skeleton"
    "no animation"
    "no shadow without the skeleton")
set(missing "")
foreach(pattern ${missing_asset_lines})
  string(REGEX MATCHALL "[^\n]*${pattern}[^\n]*" found "${trace}")
  list(APPEND missing ${found})
endforeach()
if(missing)
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing "\n" missing_text)
  message(FATAL_ERROR "the demo run looked up assets that are missing:\n${missing_text}")
endif()
