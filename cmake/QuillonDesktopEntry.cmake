# Install-time script (apps/CMakeLists.txt includes it from install(CODE)): writes one desktop entry
# from its template, with the installed program's full path in its Exec line, and installs it into
# share/applications/ under the prefix of this installation (DESTDIR honoured).
#
# In:  QUILLON_DESKTOP_TEMPLATE  the template (.desktop.in; @QUILLON_EXEC@ stands for the Exec value)
#      QUILLON_DESKTOP_PROGRAM   the program relative to the prefix (bin/TheQuillon)
#      QUILLON_DESKTOP_WORK      a folder of the build tree for the written entry

set(quillon_prefix "${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${quillon_prefix}")
  message(FATAL_ERROR "The desktop entries need an absolute installation prefix, not ${quillon_prefix}")
endif()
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
# One written entry per prefix, so that two installations at once do not share a file.
string(MD5 quillon_key "${quillon_prefix}")
set(quillon_entry "${QUILLON_DESKTOP_WORK}/${quillon_key}/${quillon_name}")
configure_file("${QUILLON_DESKTOP_TEMPLATE}" "${quillon_entry}" @ONLY)
file(INSTALL DESTINATION "${quillon_prefix}/share/applications" TYPE FILE FILES "${quillon_entry}")
