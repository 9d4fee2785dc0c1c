# Install-time script (apps/CMakeLists.txt includes it from install(CODE)): writes one desktop entry
# from its template, with the installed program's full path in its Exec line, and installs it into
# share/applications/ under the prefix of this installation (DESTDIR honoured).
#
# In:  QUILLON_DESKTOP_TEMPLATE  the template (.desktop.in; @QUILLON_EXEC@ stands for the Exec value)
#      QUILLON_DESKTOP_PROGRAM   the program relative to the prefix (bin/TheQuillon)
#      QUILLON_DESKTOP_WORK      a folder of the build tree for the written entry

# A relative prefix (`--prefix dir`) counts from the current folder, as the other files install.
get_filename_component(quillon_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
set(quillon_program "${quillon_prefix}/${QUILLON_DESKTOP_PROGRAM}")
if(quillon_program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "The installation prefix holds a control character: ${quillon_prefix}")
endif()

# The Exec value is one quoted argument. Inside the quotes ", `, $ and \ are escaped with a backslash,
# and the string rules of the entry then double every backslash; a literal % is written %%.
set(quillon_exec "${quillon_program}")
string(REPLACE "\\" "\\\\\\\\" quillon_exec "${quillon_exec}")
string(REPLACE "\"" "\\\\\"" quillon_exec "${quillon_exec}")
string(REPLACE "`" "\\\\`" quillon_exec "${quillon_exec}")
string(REPLACE "$" "\\\\$" quillon_exec "${quillon_exec}")
string(REPLACE "%" "%%" quillon_exec "${quillon_exec}")
set(QUILLON_EXEC "\"${quillon_exec}\"")

get_filename_component(quillon_name "${QUILLON_DESKTOP_TEMPLATE}" NAME)
string(REGEX REPLACE "\\.in$" "" quillon_name "${quillon_name}")
# Written into a folder of its own per prefix (two installations at once do not share a file) and
# removed once installed.
string(MD5 quillon_key "${quillon_prefix}")
set(quillon_folder "${QUILLON_DESKTOP_WORK}/${quillon_key}")
configure_file("${QUILLON_DESKTOP_TEMPLATE}" "${quillon_folder}/${quillon_name}" @ONLY)
file(INSTALL DESTINATION "${quillon_prefix}/share/applications" TYPE FILE FILES "${quillon_folder}/${quillon_name}")
file(REMOVE_RECURSE "${quillon_folder}")
