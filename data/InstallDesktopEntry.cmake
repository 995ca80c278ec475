# Writes the desktop entry at install time, when the prefix is known (cmake --install --prefix
# may name another than the build did): Exec holds the installed program's full path, so the menu
# starts it whether or not the prefix's bin folder is on PATH.
#   Set before: QUILLMARK_DESKTOP_TEMPLATE, QUILLMARK_DESKTOP_FILE (where to write it first),
#   QUILLMARK_BINDIR and QUILLMARK_DATADIR (relative to the prefix).
set(program "${CMAKE_INSTALL_PREFIX}/${QUILLMARK_BINDIR}/Quillmark")
# Exec's rules: the path in double quotes, a backslash before each of " ` $ \ in it; then, as in
# every value of the file, each backslash written twice; and % written twice, since it starts a
# field code.
string(REPLACE "\\" "\\\\" quoted "${program}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(QUILLMARK_EXEC "\"${quoted}\"")
configure_file("${QUILLMARK_DESKTOP_TEMPLATE}" "${QUILLMARK_DESKTOP_FILE}" @ONLY)
file(INSTALL "${QUILLMARK_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUILLMARK_DATADIR}/applications")
