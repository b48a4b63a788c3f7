# Run by cmake --install: writes the desktop entry with the full path of the
# installed editor in its Exec line and installs it.  Expects the template,
# the entry to write and the install folders in CVMAP_DESKTOP_TEMPLATE,
# CVMAP_DESKTOP_ENTRY, CVMAP_INSTALL_BINDIR and CVMAP_INSTALL_DATADIR.

set(editor "${CMAKE_INSTALL_PREFIX}/${CVMAP_INSTALL_BINDIR}/cvmap-editor")

# An Exec line reserves some characters: a path holding any of them goes in
# double quotes, with " ` $ and \ escaped by a backslash inside them, and
# the entry's own string escape then doubles every backslash.  A % stands
# for itself only when doubled.
string(REPLACE "%" "%%" CVMAP_EXEC "${editor}")
if(NOT CVMAP_EXEC MATCHES "^[A-Za-z0-9_./+,:@=%-]+$")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" CVMAP_EXEC "${CVMAP_EXEC}")
  string(REPLACE "\\" "\\\\" CVMAP_EXEC "${CVMAP_EXEC}")
  set(CVMAP_EXEC "\"${CVMAP_EXEC}\"")
endif()

configure_file("${CVMAP_DESKTOP_TEMPLATE}" "${CVMAP_DESKTOP_ENTRY}" @ONLY)
file(INSTALL "${CVMAP_DESKTOP_ENTRY}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${CVMAP_INSTALL_DATADIR}/applications")
