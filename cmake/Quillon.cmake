# Helpers shared by the project's CMake files.

# Precompiled headers: the standard library, GoogleTest and Qt headers nearly every file includes are
# parsed once per target instead of once per file. Each library compiles its own; the test programs
# reuse the one of their support library (same flags, so the compiler accepts it). Only headers that
# are not ours go in: editing one of ours never rebuilds a whole target for that reason.
set(QUILLON_PCH_STD
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <functional> <map> <memory> <mutex>
    <optional> <stdexcept> <string> <string_view> <thread> <utility> <vector>)
set(QUILLON_PCH_QT
    <QAbstractItemModel> <QAction> <QBoxLayout> <QColor> <QDateTime> <QDialog> <QEvent> <QFont>
    <QFontMetrics> <QHash> <QIcon> <QLabel> <QList> <QObject> <QPainter> <QPixmap> <QPointer>
    <QString> <QStringList> <QTimer> <QVariant> <QWidget>)

# Unity builds: the targets that opt in compile their sources in batches, one unit per batch, so the
# Qt and GoogleTest headers and the templates the sources share are compiled once per batch instead
# of once per file (a clean build costs a third as much). Files of one target must then not define
# the same file-local names. Batch size 0 puts a whole target in one unit (to find such clashes).
# Eight files keep every unit under about fifteen seconds of CPU.
option(QUILLON_UNITY_BUILD "Compile the targets that allow it in batches of sources" ON)
set(QUILLON_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unit in unity builds")

# quillon_unity_build(<target>)
function(quillon_unity_build target)
  if(QUILLON_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUILLON_UNITY_BATCH_SIZE})
  endif()
endfunction()

# Test code gets no debug information (a failed check names its own file and line; the code under
# test, in the libraries, keeps its information), which saves a tenth of its compile time;
# benchmarks get line tables, for profiles. The program and the libraries keep full information.
option(QUILLON_FULL_TEST_DEBUG_INFO "Full debug information in tests and benchmarks too" OFF)

# Test code runs little of its own (the code under test lives in the libraries, built as the program
# is), so it is compiled cheaply: clang's -O0 costs a third of its -Og; GCC's -O0 is no cheaper than
# its -Og, which costs a third less than the program's level. Benchmarks keep the program's level:
# what they time inlines into them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(quillon_test_optimization "-O0")
else()
  set(quillon_test_optimization "-Og")
endif()
set(QUILLON_TEST_OPTIMIZATION "${quillon_test_optimization}" CACHE STRING
    "Optimisation level of test code in RelWithDebInfo builds")

# quillon_test_compile_options(<target> [PCH_FROM <pch_target>] [BENCHMARK])
# The debug information, optimisation and precompiled headers of test code (see above): the target
# reuses the precompiled headers of <pch_target> when given. A benchmark keeps the build's
# optimisation level.
function(quillon_test_compile_options target)
  cmake_parse_arguments(ARG "BENCHMARK" "PCH_FROM" "" ${ARGN})
  if(NOT QUILLON_FULL_TEST_DEBUG_INFO)
    if(ARG_BENCHMARK)
      target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
    else()
      target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g0>)
    endif()
  endif()
  if(NOT ARG_BENCHMARK AND QUILLON_TEST_OPTIMIZATION)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:${QUILLON_TEST_OPTIMIZATION}>)
  endif()
  if(ARG_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_PCH_FROM})
  endif()
endfunction()

# quillon_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One test executable whose GoogleTest cases are registered with CTest one by one.
function(quillon_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quillon_testsupport GTest::gtest GTest::gtest_main)
  quillon_test_compile_options(${name} PCH_FROM quillon_testsupport)
  quillon_unity_build(${name})
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "TZ=UTC;LC_ALL=C;QT_QPA_PLATFORM=offscreen")
endfunction()

# quillon_add_locale_tests(<test program> <gtest filter>)
# The cases the filter picks (GoogleTest's --gtest_filter syntax) run a second time, as
# "locale:<case>" under the CTest label "locale", in a Swedish session: decimal comma and a space
# between thousands (scripts/setup generates the locale). Their files include
# tests/support/SessionLocale.h, which lets the C library keep the session's numbers.
function(quillon_add_locale_tests name filter)
  gtest_discover_tests(${name} TEST_FILTER "${filter}" TEST_PREFIX "locale:" NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 LABELS locale
                       ENVIRONMENT "TZ=UTC;LC_ALL=sv_SE.UTF-8;QT_QPA_PLATFORM=offscreen;QUILLON_REQUIRE_SESSION_LOCALE=1")
endfunction()

# quillon_automoc(<target>): moc on, through a wrapper that hands moc only our own include folders
# (see cmake/moc-own-includes.in).
function(quillon_automoc target)
  get_property(moc GLOBAL PROPERTY QUILLON_MOC_WRAPPER)
  if(NOT moc)
    get_target_property(QUILLON_REAL_MOC Qt6::moc IMPORTED_LOCATION)
    set(moc ${PROJECT_BINARY_DIR}/moc-own-includes)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-own-includes.in ${moc} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                    WORLD_EXECUTE)
    set_property(GLOBAL PROPERTY QUILLON_MOC_WRAPPER ${moc})
  endif()
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOMOC_EXECUTABLE ${moc})
endfunction()

# quillon_add_qt_test(<name> SOURCES <files...> LIBS <targets...>)
# A test executable for code with widgets: its main creates the QApplication (offscreen under CTest)
# before GoogleTest runs, so tests can create real widgets, timers and event loops.
function(quillon_add_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quillon_automoc(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quillon_qttestsupport quillon_testsupport GTest::gtest
                        Qt6::Test)
  quillon_test_compile_options(${name} PCH_FROM quillon_qttestsupport)
  quillon_unity_build(${name})
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "TZ=UTC;LC_ALL=C;QT_QPA_PLATFORM=offscreen")
endfunction()

# quillon_add_ui_library(<name> <folder> DEPS <targets...> [EXCLUDE <regex>] [RESOURCE_EXCLUDE <regex>])
# One library of the user interface: every .cpp below src/<folder> (but the paths EXCLUDE matches),
# moc on, and the Qt resources found below resources/<folder> (notes about the resources, *.md, and
# the paths RESOURCE_EXCLUDE matches stay out) under the prefix ":/<folder>/".
function(quillon_add_ui_library name folder)
  cmake_parse_arguments(ARG "" "EXCLUDE;RESOURCE_EXCLUDE" "DEPS" ${ARGN})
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
  quillon_automoc(${name})
  quillon_unity_build(${name})
  # The first library made here compiles the precompiled headers; the later ones, built with the
  # same flags, reuse them instead of compiling the same Qt headers again.
  get_property(pch_owner GLOBAL PROPERTY QUILLON_UI_PCH_TARGET)
  if(pch_owner)
    target_precompile_headers(${name} REUSE_FROM ${pch_owner})
  else()
    target_precompile_headers(${name} PRIVATE ${QUILLON_PCH_STD} ${QUILLON_PCH_QT})
    set_property(GLOBAL PROPERTY QUILLON_UI_PCH_TARGET ${name})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set(resource_root ${PROJECT_SOURCE_DIR}/resources/${folder})
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${resource_root}/*)
  list(FILTER resources EXCLUDE REGEX "\\.md$")
  if(ARG_RESOURCE_EXCLUDE AND resources)
    list(FILTER resources EXCLUDE REGEX "${ARG_RESOURCE_EXCLUDE}")
  endif()
  if(resources)
    set(aliases)
    foreach(file ${resources})
      file(RELATIVE_PATH relative ${resource_root} ${file})
      set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${relative})
    endforeach()
    qt_add_resources(${name} ${name}_resources PREFIX "/${folder}" FILES ${resources})
  endif()
endfunction()
