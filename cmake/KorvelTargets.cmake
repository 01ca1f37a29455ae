# Helpers shared by every folder's CMakeLists.txt.
include_guard(GLOBAL)

# korvel_library(<name> [PUBLIC <targets...>] [PRIVATE <targets...>]
#                [SOURCES <extra files...>] [EXCLUDE <file names...>])
# A static library of the .cpp/.h files in the calling folder (not its subfolders).
# PUBLIC: what the library's headers need. PRIVATE: what only its sources use, such as
# the system library a platform backend wraps. DEPS is the older spelling of PUBLIC.
function(korvel_library name)
  cmake_parse_arguments(K "" "" "DEPS;PUBLIC;PRIVATE;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(excluded ${K_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources} ${K_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${K_DEPS} ${K_PUBLIC} PRIVATE ${K_PRIVATE})
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, so a new subsystem folder
# needs no edit in its parent.
function(korvel_add_child_directories)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# korvel_test(<name> LIBS <targets...> [LABELS <labels...>] [SOURCES <files...>])
# One GoogleTest executable of the *_test.cpp files in the calling folder.
# Labels name what the test needs at run time: display, pulse, dbus, speech.
function(korvel_test name)
  cmake_parse_arguments(K "" "" "LIBS;LABELS;SOURCES" ${ARGN})
  if(NOT K_SOURCES)
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE ${K_LIBS} korvel_test_support)
  if(NOT K_LABELS)
    set(K_LABELS unit)
  endif()
  # Tests that play into or record from the one test sound server would hear each other;
  # tests on the one session bus would contend for the same service names.
  set(locks "")
  if("pulse" IN_LIST K_LABELS)
    list(APPEND locks korvel_sound_server)
  endif()
  if("dbus" IN_LIST K_LABELS)
    list(APPEND locks korvel_session_bus)
  endif()
  if(locks)
    set(locks RESOURCE_LOCK "${locks}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS "${K_LABELS}" TIMEOUT 300 ${locks})
endfunction()

# korvel_bench(<name> LIBS <targets...> SOURCES <files...>)
function(korvel_bench name)
  cmake_parse_arguments(K "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE ${K_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
