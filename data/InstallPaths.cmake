# Run by `cmake --install`: writes the installed files that name other installed files (the
# desktop entry's Exec, the man page's paths) for the prefix and DESTDIR of this install, not of
# the configure run. Expects TUMO_SOURCE_DIR, TUMO_DESKTOP_IN (the translated entry),
# TUMO_LANGUAGES and TUMO_MAN_DIR (the translated man pages), TUMO_WORK_DIR, TUMO_ID, and TUMO_LIBEXECDIR,
# TUMO_DATADIR, TUMO_MANDIR as GNUInstallDirs gave them (relative to the prefix, or absolute).

foreach(dir LIBEXECDIR DATADIR MANDIR)
  if(IS_ABSOLUTE "${TUMO_${dir}}")
    set(full_${dir} "${TUMO_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${TUMO_${dir}}")
  endif()
endforeach()

# The launcher as one argument of an Exec key: double-quoted, with \ " ` $ escaped, where it
# holds a blank or another reserved character; then the string escapes of the key's value.
set(exec "${full_LIBEXECDIR}/tumo/tumo-desktop")
string(REGEX MATCH "[ \t\n\"'\\><~|&;$*?#()`]" reserved "${exec}")
if(reserved)
  string(REGEX REPLACE "([\\\"`$])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\n" "\\n" exec "${exec}")
string(REPLACE "\t" "\\t" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(TUMO_EXEC "${exec}")
# The man page's paths are quoted arguments of its macros; a backslash there is written \e.
string(REPLACE "\\" "\\e" TUMO_FULL_DATADIR "${full_DATADIR}")

# One work folder per destination, so that installs to several prefixes at once do not meet.
string(MD5 key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(work "${TUMO_WORK_DIR}/${key}")
configure_file("${TUMO_DESKTOP_IN}" "${work}/${TUMO_ID}.desktop" @ONLY)
configure_file("${TUMO_SOURCE_DIR}/data/tumo.1.in" "${work}/tumo.1" @ONLY)
file(INSTALL DESTINATION "${full_DATADIR}/applications" TYPE FILE FILES "${work}/${TUMO_ID}.desktop")
file(INSTALL DESTINATION "${full_MANDIR}/man1" TYPE FILE FILES "${work}/tumo.1")
# The translated man pages (TUMO_MAN_DIR/LL/tumo.1.in for each of TUMO_LANGUAGES).
foreach(lang ${TUMO_LANGUAGES})
  configure_file("${TUMO_MAN_DIR}/${lang}/tumo.1.in" "${work}/${lang}/tumo.1" @ONLY)
  file(INSTALL DESTINATION "${full_MANDIR}/${lang}/man1" TYPE FILE FILES "${work}/${lang}/tumo.1")
endforeach()
file(REMOVE_RECURSE "${work}")
