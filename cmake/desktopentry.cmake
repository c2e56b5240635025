# Run by `cmake --install`: writes svrail.desktop into the installed program folder, its Exec and Icon
# the folder's absolute paths, so the entry works wherever --prefix put the program.
# In: SVRAIL_DESKTOP_TEMPLATE, the entry with @SVRAIL_DESKTOP_EXEC@ and @SVRAIL_DESKTOP_ICON@.

get_filename_component(folder "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# A desktop entry's string values escape the backslash; Exec's argument is quoted, with ", `, $ and \
# escaped inside the quotes first, and % doubled (a field code otherwise).
set(exec "${folder}/svrail")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
set(exec "\"${exec}\"")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(icon "${folder}/svrail-256.png")
string(REPLACE "\\" "\\\\" icon "${icon}")

set(SVRAIL_DESKTOP_EXEC "${exec}")
set(SVRAIL_DESKTOP_ICON "${icon}")
set(target "$ENV{DESTDIR}${folder}/svrail.desktop")
configure_file("${SVRAIL_DESKTOP_TEMPLATE}" "${target}" @ONLY)
message(STATUS "Installing: ${target}")
