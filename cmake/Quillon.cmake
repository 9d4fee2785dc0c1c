# Helpers shared by the project's CMake files.

# quillon_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One test executable whose GoogleTest cases are registered with CTest one by one.
function(quillon_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quillon_testsupport GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "TZ=UTC;LC_ALL=C;QT_QPA_PLATFORM=offscreen")
endfunction()

# quillon_add_qt_test(<name> SOURCES <files...> LIBS <targets...>)
# A test executable for code with widgets: its main creates the QApplication (offscreen under CTest)
# before GoogleTest runs, so tests can create real widgets, timers and event loops.
function(quillon_add_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quillon_qttestsupport quillon_testsupport GTest::gtest
                        Qt6::Test)
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "TZ=UTC;LC_ALL=C;QT_QPA_PLATFORM=offscreen")
endfunction()

# quillon_add_ui_library(<name> <folder> DEPS <targets...> [EXCLUDE <regex>])
# One library of the user interface: every .cpp below src/<folder> (but the paths EXCLUDE matches),
# moc on, and the Qt resources found below resources/<folder> (notes about the resources, *.md, stay
# out) under the prefix ":/<folder>/".
function(quillon_add_ui_library name folder)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp
       ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  if(ARG_EXCLUDE AND sources)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set(resource_root ${PROJECT_SOURCE_DIR}/resources/${folder})
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${resource_root}/*)
  list(FILTER resources EXCLUDE REGEX "\\.md$")
  if(resources)
    set(aliases)
    foreach(file ${resources})
      file(RELATIVE_PATH relative ${resource_root} ${file})
      set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${relative})
    endforeach()
    qt_add_resources(${name} ${name}_resources PREFIX "/${folder}" FILES ${resources})
  endif()
endfunction()
