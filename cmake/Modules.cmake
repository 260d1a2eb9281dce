# Every module of the project is an OBJECT library so that components which
# register themselves by static initialisation are never dropped by the linker.
# Object libraries do not hand their objects on transitively, so each module
# records its module dependencies and dunmoor_link() links the whole closure.

# dunmoor_module(NAME SOURCES ... [DEPS modules...] [LIBS external...] [INCLUDE dir])
function(dunmoor_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_library(${name} OBJECT ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(dep IN LISTS M_DEPS)
    target_link_libraries(${name} PUBLIC ${dep})
  endforeach()
  if(M_LIBS)
    target_link_libraries(${name} PUBLIC ${M_LIBS})
  endif()
  set_property(GLOBAL PROPERTY DUNMOOR_DEPS_${name} "${M_DEPS}")
  set_property(GLOBAL APPEND PROPERTY DUNMOOR_MODULES ${name})
endfunction()

function(_dunmoor_closure out)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo cur)
    if(NOT cur IN_LIST seen)
      list(APPEND seen ${cur})
      get_property(deps GLOBAL PROPERTY DUNMOOR_DEPS_${cur})
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# dunmoor_link(TARGET modules...): link the modules and everything they need.
function(dunmoor_link target)
  _dunmoor_closure(all ${ARGN})
  foreach(m IN LISTS all)
    target_link_libraries(${target} PRIVATE ${m})
  endforeach()
endfunction()

# dunmoor_test(NAME SOURCES ... MODULES ...): one GoogleTest binary, registered with CTest.
function(dunmoor_test name)
  cmake_parse_arguments(T "" "" "SOURCES;MODULES" ${ARGN})
  # A test whose files are not all there yet is left out with a warning rather than
  # breaking the configuration for everyone else.
  foreach(src IN LISTS T_SOURCES)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src} AND NOT EXISTS ${src})
      message(WARNING "test ${name}: ${src} is missing; the test is left out")
      return()
    endif()
  endforeach()
  foreach(m IN LISTS T_MODULES)
    if(NOT TARGET ${m})
      message(WARNING "test ${name}: module ${m} is missing; the test is left out")
      return()
    endif()
  endforeach()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  dunmoor_link(${name} ${T_MODULES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE DUNMOOR_CONTENT_DIR="${DUNMOOR_CONTENT_DIR}"
    DUNMOOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" DUNMOOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()

# The game's folders use each other as its subsystems do, so they form one module.
# Each folder hands its sources over with dunmoor_game_sources().
function(dunmoor_game_sources)
  foreach(f IN LISTS ARGN)
    get_filename_component(abs ${f} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY DUNMOOR_GAME_SOURCES ${abs})
  endforeach()
endfunction()
