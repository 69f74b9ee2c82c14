# Plays one job of the host, from a first start in a fresh data folder, and fails when its trace
# carries a line of a picture, sheet, frame, particle file, animation, skeleton, tile map or
# numbered text that could not be found, when the level is not won (unless WINS is OFF, for a
# run that only reaches its level), when a text of EXPECTED (a list) is missing from the trace,
# or when the trace does not match the pattern EXPECT. A failure names what is missing and shows
# the trace's end.
#   cmake -DLUMIVAR=<host> "-DDEMO_ARGUMENTS=demo" -DDATA_HOME=<folder> [-DEXPECT=<pattern>] -P ...
#   cmake -DLUMIVAR=<host> "-DDEMO_ARGUMENTS=level 4 1 ..." "-DEXPECTED=a;b" -DDATA_HOME=<folder> -P ...
#   cmake -DLUMIVAR=<host> "-DDEMO_ARGUMENTS=worldmap 1 1 200" -DWINS=OFF "-DEXPECTED=a;b" ...
#   cmake -DLUMIVAR=<host> -DDEMO_ARGUMENTS= "-DEXPECTED=a;b" ...   (the host's main job)

include(${CMAKE_CURRENT_LIST_DIR}/HostTrace.cmake)

separate_arguments(demo_arguments UNIX_COMMAND "${DEMO_ARGUMENTS}")
if(NOT DEFINED WINS)
  set(WINS ON)
endif()

host_trace(trace "${LUMIVAR}" "${DATA_HOME}" ${demo_arguments})
if(WINS AND NOT trace MATCHES "level won at frame")
  host_trace_fail("${trace}" "the run did not win its level (no line \"level won at frame\")")
endif()
if(DEFINED EXPECT AND NOT trace MATCHES "${EXPECT}")
  host_trace_fail("${trace}" "the trace has no line like '${EXPECT}'")
endif()
foreach(text ${EXPECTED})
  string(FIND "${trace}" "${text}" at)
  if(at EQUAL -1)
    host_trace_fail("${trace}" "the trace never shows \"${text}\"")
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
  message(FATAL_ERROR "the run looked up assets that are missing:\n${missing_text}")
endif()
