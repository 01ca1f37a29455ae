# Helpers shared by every folder's CMakeLists.txt.
include_guard(GLOBAL)

# Headers nearly every file includes, parsed once per target instead of once per file:
# the standard library, Qt Core and the one JSON library. Only headers of Qt, the standard
# library and nlohmann's JSON belong here, never one of the project's.
set(KORVEL_SHARED_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <functional> <limits> <map>
    <memory> <optional> <string> <utility> <vector>
    <QByteArray> <QCoreApplication> <QHash> <QList> <QObject> <QSet> <QString> <QStringList>
    <QUuid> <QVariant> <nlohmann/json.hpp>)

# The shared headers are compiled once, by korvel_pch for the libraries and by
# korvel_test_pch for the tests (with GoogleTest); every other target reuses that result.
# A compiled header is only valid with the same code-generation flags, so the libraries
# share a library's (position-independent code) and the tests an executable's.
function(korvel_add_precompiled_header_targets)
  add_library(korvel_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaders.cpp)
  target_link_libraries(korvel_pch PRIVATE nlohmann_json::nlohmann_json Qt6::Core)
  target_precompile_headers(korvel_pch PRIVATE ${KORVEL_SHARED_HEADERS})
  set_target_properties(korvel_pch PROPERTIES AUTOMOC OFF)
endfunction()

function(korvel_add_test_precompiled_header_target)
  add_executable(korvel_test_pch ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeadersMain.cpp)
  target_link_libraries(korvel_test_pch PRIVATE nlohmann_json::nlohmann_json Qt6::Core GTest::gtest)
  target_precompile_headers(korvel_test_pch PRIVATE ${KORVEL_SHARED_HEADERS} <gtest/gtest.h>)
endfunction()

# Gives `target` the precompiled shared headers of `from` (korvel_pch or korvel_test_pch).
function(korvel_precompile_headers target from)
  target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json Qt6::Core)
  target_precompile_headers(${target} REUSE_FROM ${from})
endfunction()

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
  # A system library whose flags define macros (libpulse's -D_REENTRANT) makes the shared
  # compiled header unusable; such a wrapper parses its headers itself.
  set(own_macros OFF)
  foreach(dependency ${K_PUBLIC} ${K_PRIVATE} ${K_DEPS})
    if(TARGET ${dependency} AND dependency MATCHES "^PkgConfig::")
      get_target_property(options ${dependency} INTERFACE_COMPILE_OPTIONS)
      if(options MATCHES "(^|;)-D")
        set(own_macros ON)
      endif()
    endif()
  endforeach()
  if(NOT own_macros)
    korvel_precompile_headers(${name} korvel_pch)
  endif()
  # Each class's moc output is included at the end of its own source (#include "moc_Foo.cpp"),
  # so it compiles in that source's batch; what automoc gathers in mocs_compilation.cpp is then
  # nothing, and that empty file need not load the compiled header.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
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

# korvel_test(<name> LIBS <targets...> [LABELS <labels...>] [SOURCES <files...>]
#             [ENVIRONMENT <VAR=value...>] [DEFINITIONS <NAME=value...>])
# The GoogleTest files of the calling folder (default: its *_test.cpp files). The tests under
# one top folder of tests/ (Meetings, Platform …) that need the same services and environment
# run from one executable, linked once after every folder (korvel_link_test_groups): ctest
# runs each test in a process of its own either way, but Qt and the libraries are linked far
# fewer times. That executable also compiles the folders' files, in batches across folders
# when KORVEL_UNITY_BUILD is on, so the batches share the compiled header's load and the
# template code of GoogleTest and Qt; <name> is then the interface library that carries the
# folder's LIBS to it.
# DEFINITIONS are compile definitions (paths of programs a test starts) for these files
# alone: such a folder compiles its files in an object library <name> of its own.
# Labels name what the test needs at run time: display, pointer, pulse, dbus, speech.
# ENVIRONMENT is set for the test runs only, not for listing the tests.
function(korvel_test name)
  cmake_parse_arguments(K "" "" "LIBS;LABELS;SOURCES;ENVIRONMENT;DEFINITIONS" ${ARGN})
  if(NOT K_SOURCES)
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  set(sources "")
  foreach(source ${K_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    list(APPEND sources ${path})
  endforeach()
  if(K_DEFINITIONS)
    add_library(${name} OBJECT ${sources})
    target_link_libraries(${name} PUBLIC ${K_LIBS} korvel_test_support GTest::gtest)
    target_compile_definitions(${name} PRIVATE ${K_DEFINITIONS})
    korvel_compile_tests(${name} ${sources})
    set(batched "")
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${K_LIBS} korvel_test_support GTest::gtest)
    set(batched ${sources})
  endif()
  if(NOT K_LABELS)
    set(K_LABELS unit)
  endif()

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" top "${folder}")
  string(REPLACE ";" "," key "${top}|${K_LABELS}|${K_ENVIRONMENT}")
  get_property(keys GLOBAL PROPERTY KORVEL_TEST_GROUP_KEYS)
  list(FIND keys "${key}" index)
  if(index EQUAL -1)
    list(LENGTH keys index)
    set_property(GLOBAL APPEND PROPERTY KORVEL_TEST_GROUP_KEYS "${key}")
    set_property(GLOBAL PROPERTY KORVEL_TEST_GROUP_${index}_FOLDER "${top}")
    set_property(GLOBAL PROPERTY KORVEL_TEST_GROUP_${index}_LABELS "${K_LABELS}")
    set_property(GLOBAL PROPERTY KORVEL_TEST_GROUP_${index}_ENVIRONMENT "${K_ENVIRONMENT}")
  endif()
  set_property(GLOBAL APPEND PROPERTY KORVEL_TEST_GROUP_${index}_MEMBERS ${name})
  set_property(GLOBAL APPEND PROPERTY KORVEL_TEST_GROUP_${index}_SOURCES ${batched})
  if(NOT keys)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/tests CALL korvel_link_test_groups)
  endif()
endfunction()

# Compiles the test files `sources` of `target` with the compiled test header, in batches of
# KORVEL_TEST_UNITY_BATCH_SIZE when KORVEL_UNITY_BUILD is on.
function(korvel_compile_tests target)
  set(sources ${ARGN})
  korvel_precompile_headers(${target} korvel_test_pch)
  # Few test files declare Qt classes; without them the target skips moc and its extra compile.
  set(needs_moc OFF)
  foreach(source ${sources})
    file(STRINGS ${source} moc_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"")
    if(moc_lines)
      set(needs_moc ON)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${needs_moc} UNITY_BUILD ${KORVEL_UNITY_BUILD}
                        UNITY_BUILD_BATCH_SIZE ${KORVEL_TEST_UNITY_BATCH_SIZE})
  # GCC warns of a class with a base in an anonymous namespace (a TEST_F fixture) unless it is
  # defined in the compiled file itself; in a batch every test file is an included one.
  if(KORVEL_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Makes each group of korvel_test() folders one executable named after its top folder and
# labels (meetings_suite, meetings_pulse_suite; a second environment with the same labels adds
# a number) in that folder's build folder, and registers its tests.
function(korvel_link_test_groups)
  get_property(keys GLOBAL PROPERTY KORVEL_TEST_GROUP_KEYS)
  list(LENGTH keys count)
  math(EXPR last "${count} - 1")
  set(used_names "")
  foreach(index RANGE ${last})
    get_property(folder GLOBAL PROPERTY KORVEL_TEST_GROUP_${index}_FOLDER)
    get_property(labels GLOBAL PROPERTY KORVEL_TEST_GROUP_${index}_LABELS)
    get_property(environment GLOBAL PROPERTY KORVEL_TEST_GROUP_${index}_ENVIRONMENT)
    get_property(members GLOBAL PROPERTY KORVEL_TEST_GROUP_${index}_MEMBERS)
    get_property(sources GLOBAL PROPERTY KORVEL_TEST_GROUP_${index}_SOURCES)
    string(TOLOWER "${folder}" group)
    if(NOT labels STREQUAL "unit")
      foreach(label ${labels})
        string(APPEND group _${label})
      endforeach()
    endif()
    set(suffix "")
    set(number 1)
    while("${group}${suffix}" IN_LIST used_names)
      math(EXPR number "${number} + 1")
      set(suffix _${number})
    endwhile()
    string(APPEND group ${suffix})
    list(APPEND used_names ${group})
    korvel_add_test_group(${group}_suite ${PROJECT_BINARY_DIR}/tests/${folder} "${labels}" "${environment}"
                          "${members}" "${sources}")
  endforeach()
endfunction()

function(korvel_add_test_group group folder labels environment members sources)
  add_executable(${group} ${sources})
  set_target_properties(${group} PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${folder})
  if(sources)
    korvel_compile_tests(${group} ${sources})
  endif()
  # Linking an object library links its objects and what it links; an interface library
  # brings its folder's libraries.
  target_link_libraries(${group} PRIVATE ${members})
  # Tests that play into or record from the one test sound server would hear each other;
  # tests on the one session bus would contend for the same service names.
  set(locks "")
  if("pulse" IN_LIST labels)
    list(APPEND locks korvel_sound_server)
  endif()
  if("dbus" IN_LIST labels)
    list(APPEND locks korvel_session_bus)
  endif()
  # Tests that move the pointer of the shared X server, or put windows under it, would
  # move each other's drags.
  if("pointer" IN_LIST labels)
    list(APPEND locks korvel_pointer)
  endif()
  # Tests that own the shared X server's CLIPBOARD would take it from each other.
  if("clipboard" IN_LIST labels)
    list(APPEND locks korvel_clipboard)
  endif()
  gtest_discover_tests(${group} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${folder})
  # The properties are set by a script ctest reads after the discovered tests: passed through
  # gtest_discover_tests, a value with several items (two labels, two variables) is split into
  # separate arguments and every property after it is lost.
  set(properties "LABELS [==[${labels}]==] TIMEOUT 300")
  if(locks)
    string(APPEND properties " RESOURCE_LOCK [==[${locks}]==]")
  endif()
  if(environment)
    string(APPEND properties " ENVIRONMENT [==[${environment}]==]")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${group}_properties.cmake)
  file(WRITE ${script} "if(${group}_TESTS)\n  set_tests_properties(\${${group}_TESTS} PROPERTIES ${properties})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# korvel_bench(<name> LIBS <targets...> SOURCES <files...>)
function(korvel_bench name)
  cmake_parse_arguments(K "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE ${K_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# korvel_qml_module(<library> URI <uri> [PARTS <folders...>])
# Makes `library` (the folder's korvel_library) also the QML module of the folder's views:
# every .qml file beside it, registered under `uri` (Korvel.Meetings, Korvel.Modules.Notes …).
# PARTS: subfolders that are modules of their own, `uri`.<Folder>; importing `uri` imports
# them too, so a folder split into parts keeps one name for the views that use it. The folder
# links their libraries and plugins itself (target_link_libraries), where the layering tests
# read the links.
# Each view's name becomes a constant korvel::views::<Name> in "Generated/KorvelViews.h", so
# code that names a view (the module catalogue) fails to build when the view does not exist.
function(korvel_qml_module library)
  cmake_parse_arguments(K "" "URI" "PARTS" ${ARGN})
  file(GLOB qml_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
  string(REPLACE "." "/" module_path ${K_URI})
  set(imports "")
  foreach(part ${K_PARTS})
    list(APPEND imports ${K_URI}.${part})
  endforeach()
  qt_add_qml_module(${library} URI ${K_URI} VERSION 1.0 QML_FILES ${qml_files} IMPORTS ${imports}
                    OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${module_path} OUTPUT_TARGETS helpers)
  # The module's resource, byte-code and plugin-loading targets hold no Qt class: automoc would
  # only scan them and compile an empty file.
  # The plugin, its loader and the byte code parse Qt's headers like any library file (3 to 5 s
  # each for a few generated lines), so they take the shared compiled header too.
  foreach(helper ${helpers})
    if(helper MATCHES "_resources_[0-9]+$|_qmlcache$|plugin_init$")
      set_target_properties(${helper} PROPERTIES AUTOMOC OFF)
    endif()
    if(helper MATCHES "_qmlcache$|plugin$|plugin_init$")
      korvel_precompile_headers(${helper} korvel_pch)
      set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${helper}_autogen/mocs_compilation.cpp
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  target_link_libraries(${library} PUBLIC Qt6::Qml Qt6::Quick)
  if(NOT KORVEL_QML_TO_CPP)
    set_target_properties(${library} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
  foreach(file ${qml_files})
    get_filename_component(view ${file} NAME_WE)
    set_property(GLOBAL APPEND PROPERTY KORVEL_VIEWS ${view})
  endforeach()
endfunction()

# Writes Generated/KorvelViews.h from the views every korvel_qml_module() registered; called
# once, after every folder has been added.
function(korvel_write_view_names)
  get_property(views GLOBAL PROPERTY KORVEL_VIEWS)
  list(SORT views)
  set(text "#pragma once\n// Generated by CMake from the .qml files of the QML modules; do not edit.\n\nnamespace korvel::views {\n")
  foreach(view ${views})
    string(APPEND text "inline constexpr char ${view}[] = \"${view}\";\n")
  endforeach()
  string(APPEND text "} // namespace korvel::views\n")
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/Generated/KorvelViews.h CONTENT "${text}")
endfunction()
