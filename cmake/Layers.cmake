# The layers of the code as libraries. Dependencies point one way:
#   engine (src/platform/<folder>)  <-  game (src/<subsystem>)  <-  scenes  <-  app
# Each library globs the sources of its folder(s), so a new file needs no CMake edit; a new folder needs one
# rk_engine_library / rk_game_library line in src/CMakeLists.txt naming what it may use. The layer test
# (tests/layers) reads the map this file writes and fails on an #include that is not covered by it.
#
# Component registrations are static objects that nothing references by symbol, so every library of ours is
# linked whole wherever it is linked (the WHOLE_ARCHIVE feature on every edge; CMake refuses a library that is
# linked whole on one edge and plainly on another).

set_property(GLOBAL PROPERTY RK_LAYER_LIBRARIES "")
set_property(GLOBAL PROPERTY RK_ENGINE_LIBRARIES "")
set_property(GLOBAL PROPERTY RK_GAME_LIBRARIES "")

# rk_layer_library(TARGET LAYER DIRS dir... [DEPENDS target...] [PUBLIC item...] [PRIVATE item...])
# DIRS are relative to src/. DEPENDS are libraries of ours; PUBLIC / PRIVATE are third-party targets.
function(rk_layer_library target layer)
  cmake_parse_arguments(arg "" "" "DIRS;DEPENDS;PUBLIC;PRIVATE" ${ARGN})
  set(sources)
  foreach(dir ${arg_DIRS})
    if(NOT IS_DIRECTORY ${RK_SOURCE_ROOT}/${dir})
      message(FATAL_ERROR "Library ${target} names the folder src/${dir}, which does not exist")
    endif()
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${RK_SOURCE_ROOT}/${dir}/*.cpp)
    list(FILTER dir_sources EXCLUDE REGEX "/main\\.cpp$")
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
    rk_warnings(${target})
    target_include_directories(${target} PUBLIC ${RK_SOURCE_ROOT})
    target_link_libraries(${target} PRIVATE ${arg_PRIVATE})
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
    target_include_directories(${target} INTERFACE ${RK_SOURCE_ROOT})
  endif()
  foreach(dep ${arg_DEPENDS})
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
  endforeach()
  target_link_libraries(${target} ${scope} ${arg_PUBLIC})
  set_target_properties(${target} PROPERTIES RK_LAYER ${layer} RK_DIRS "${arg_DIRS}" RK_DEPENDS "${arg_DEPENDS}"
                                             RK_PUBLIC "${arg_PUBLIC}" RK_PRIVATE "${arg_PRIVATE}")
  set_property(GLOBAL APPEND PROPERTY RK_LAYER_LIBRARIES ${target})
endfunction()

# rk_engine_library(NAME [DEPENDS name...] [PUBLIC item...] [PRIVATE item...]) -> rk_platform_NAME from
# src/platform/NAME. DEPENDS names other engine folders; only engine libraries link SDL2, GL, Bullet, SQLite,
# ImGui or spdlog.
function(rk_engine_library name)
  cmake_parse_arguments(arg "" "" "DEPENDS;PUBLIC;PRIVATE" ${ARGN})
  list(TRANSFORM arg_DEPENDS PREPEND rk_platform_)
  rk_layer_library(rk_platform_${name} engine DIRS platform/${name} DEPENDS ${arg_DEPENDS}
                   PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  set_property(GLOBAL APPEND PROPERTY RK_ENGINE_LIBRARIES rk_platform_${name})
endfunction()

# rk_engine_layer(): after the last rk_engine_library, the whole engine layer as one target, rk_platform.
function(rk_engine_layer)
  get_property(engine GLOBAL PROPERTY RK_ENGINE_LIBRARIES)
  add_library(rk_platform INTERFACE)
  foreach(lib ${engine})
    target_link_libraries(rk_platform INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# rk_game_library(NAME [DIRS dir...] [DEPENDS name...] [PRIVATE item...]) -> rk_NAME from src/NAME (or the
# DIRS given, for a small group of folders the game's rules tie together). It sees the whole engine layer and
# fmt; DEPENDS names the other game libraries it may use.
function(rk_game_library name)
  cmake_parse_arguments(arg "" "" "DIRS;DEPENDS;PRIVATE" ${ARGN})
  if(NOT arg_DIRS)
    set(arg_DIRS ${name})
  endif()
  list(TRANSFORM arg_DEPENDS PREPEND rk_)
  rk_layer_library(rk_${name} game DIRS ${arg_DIRS} DEPENDS ${arg_DEPENDS}
                   PUBLIC rk_platform fmt::fmt PRIVATE ${arg_PRIVATE})
  set_property(GLOBAL APPEND PROPERTY RK_GAME_LIBRARIES rk_${name})
endfunction()

# rk_scenes_library(): rk_scenes from src/scenes, the composition root, after the last rk_game_library: it
# sees every game library.
function(rk_scenes_library)
  get_property(game GLOBAL PROPERTY RK_GAME_LIBRARIES)
  rk_layer_library(rk_scenes scenes DIRS scenes DEPENDS ${game} PUBLIC rk_platform fmt::fmt)
endfunction()

# rk_check_every_folder_has_a_library(): stops the configure on a folder of src/ (or src/platform/) holding
# sources that no library owns, naming the line to add.
function(rk_check_every_folder_has_a_library)
  get_property(libs GLOBAL PROPERTY RK_LAYER_LIBRARIES)
  set(owned)
  foreach(lib ${libs})
    get_target_property(dirs ${lib} RK_DIRS)
    list(APPEND owned ${dirs})
  endforeach()
  file(GLOB top LIST_DIRECTORIES true RELATIVE ${RK_SOURCE_ROOT} ${RK_SOURCE_ROOT}/*)
  file(GLOB engine LIST_DIRECTORIES true RELATIVE ${RK_SOURCE_ROOT} ${RK_SOURCE_ROOT}/platform/*)
  foreach(dir ${top} ${engine})
    if(NOT IS_DIRECTORY ${RK_SOURCE_ROOT}/${dir} OR dir STREQUAL "platform" OR dir IN_LIST owned)
      continue()
    endif()
    file(GLOB_RECURSE sources ${RK_SOURCE_ROOT}/${dir}/*.cpp ${RK_SOURCE_ROOT}/${dir}/*.h)
    if(NOT sources)
      continue()
    endif()
    if(dir MATCHES "^platform/(.*)")
      set(line "rk_engine_library(${CMAKE_MATCH_1} DEPENDS core ...)")
    else()
      set(line "rk_game_library(${dir} DEPENDS ...)")
    endif()
    message(FATAL_ERROR "src/${dir} belongs to no library: add ${line} to src/CMakeLists.txt")
  endforeach()
endfunction()

# rk_write_layer_map(FILE): the libraries with their layer, folders, the libraries of ours they link (a game
# library links the whole engine layer) and the third-party targets they link publicly and privately, as JSON
# for the layer test.
function(rk_write_layer_map file)
  get_property(libs GLOBAL PROPERTY RK_LAYER_LIBRARIES)
  get_property(engine GLOBAL PROPERTY RK_ENGINE_LIBRARIES)
  set(json "{\n  \"libraries\": {")
  set(sep "")
  foreach(lib ${libs})
    get_target_property(layer ${lib} RK_LAYER)
    get_target_property(dirs ${lib} RK_DIRS)
    get_target_property(deps ${lib} RK_DEPENDS)
    if(NOT deps)
      set(deps)
    endif()
    if(NOT layer STREQUAL "engine")
      list(APPEND deps ${engine})
    endif()
    get_target_property(public ${lib} RK_PUBLIC)
    get_target_property(private ${lib} RK_PRIVATE)
    foreach(field dirs deps public private)
      if(NOT ${field})
        set(${field})
      endif()
      list(TRANSFORM ${field} PREPEND "\"")
      list(TRANSFORM ${field} APPEND "\"")
      list(JOIN ${field} ", " ${field}_json)
    endforeach()
    string(APPEND json "${sep}\n    \"${lib}\": {\"layer\": \"${layer}\", \"dirs\": [${dirs_json}], "
                       "\"depends\": [${deps_json}], \"public\": [${public_json}], \"private\": [${private_json}]}")
    set(sep ",")
  endforeach()
  string(APPEND json "\n  }\n}\n")
  file(WRITE ${file} "${json}")
endfunction()
