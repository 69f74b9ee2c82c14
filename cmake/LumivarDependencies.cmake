# Every dependency is a Debian package installed by scripts/setup.sh. Each becomes an
# imported target so the libraries can carry them as usage requirements.
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(tinyxml2 CONFIG REQUIRED)

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
if(NOT TARGET lumivar::rapidjson)
  add_library(lumivar::rapidjson INTERFACE IMPORTED)
  set_target_properties(lumivar::rapidjson PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${RAPIDJSON_INCLUDE_DIR}")
endif()

find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
if(NOT TARGET lumivar::chipmunk)
  add_library(lumivar::chipmunk UNKNOWN IMPORTED)
  set_target_properties(lumivar::chipmunk PROPERTIES
    IMPORTED_LOCATION "${CHIPMUNK_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CHIPMUNK_INCLUDE_DIR}")
endif()

if(TARGET tinyxml2::tinyxml2)
  set(LUMIVAR_TINYXML2 tinyxml2::tinyxml2)
else()
  set(LUMIVAR_TINYXML2 tinyxml2)
endif()
