# The Debian package corvane_<version>_<arch>.deb, made by `make deb` (CPack's
# DEB generator) into CORVANE_DIST_DIR: this build's command with its
# completion and manual page, the Python module where Debian's python3
# finds it, the headers, the static libraries and the CMake package, and
# libcorvane.so from the shared build named by CORVANE_DEB_SHARED_BUILD.
set(CORVANE_DIST_DIR ${PROJECT_BINARY_DIR}/dist CACHE PATH "Where the release packages are made")
set(CORVANE_DEB_SHARED_BUILD "" CACHE PATH
    "A build with BUILD_SHARED_LIBS=ON whose libcorvane.so the Debian package holds too")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Corvane authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "INI files as a tree of objects, edited line by line")
set(CPACK_PACKAGE_DESCRIPTION [=[
Corvane reads INI files exactly as the Windows private-profile functions do,
and writes them changing only the lines concerned, atomically and without
lost updates.
.
This package holds the corvane command (get, set, del, sections, keys and
dump, also in pipelines over standard input and output) with its bash
completion and manual page, the C++ interface corvane::IniFile (headers,
static and shared libraries, a CMake package and corvane.pc), and the Python
module corvane for the system's python3.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_OUTPUT_FILE_PREFIX ${CORVANE_DIST_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries' packages come from dpkg-shlibdeps; libcorvane.so.1 gets
# the shlibs file that tells other packages' dpkg-shlibdeps of it, and
# maintainer scripts that run ldconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The module is built for one interpreter's version, as Debian's own are.
if(CORVANE_PYTHON)
  execute_process(COMMAND ${CORVANE_PYTHON} -c
                          "import sys; print('%d.%d %d.%d' % (*sys.version_info[:2], sys.version_info[0], sys.version_info[1] + 1))"
                  OUTPUT_VARIABLE python_versions OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE " " ";" python_versions ${python_versions})
  list(GET python_versions 0 python_version)
  list(GET python_versions 1 python_next)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3 (>= ${python_version}~), python3 (<< ${python_next})")
endif()
# /usr/share/doc/corvane: the copyright in Debian's form, the changelog,
# and the pages the manual page names, as a user of the package reads them.
set(CORVANE_DEB_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/corvane)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
list(FILTER license_lines INCLUDE REGEX "^Copyright \\(c\\) ")
string(REGEX REPLACE "^Copyright \\(c\\) " "" CORVANE_COPYRIGHT "${license_lines}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" license "${license}")
string(STRIP "${license}" license)
# Each line indented by one blank, an empty one as " .".
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " CORVANE_LICENSE_TEXT " ${license}")
set(deb_doc ${PROJECT_BINARY_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${deb_doc}/copyright @ONLY)
add_custom_command(OUTPUT ${deb_doc}/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/CHANGELOG.md > ${deb_doc}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  COMMENT "Compressing the changelog for the Debian package")
add_custom_target(corvane_deb_changelog ALL DEPENDS ${deb_doc}/changelog.gz)
install(FILES ${deb_doc}/copyright ${deb_doc}/changelog.gz
              ${PROJECT_SOURCE_DIR}/docs/cli.md ${PROJECT_SOURCE_DIR}/docs/cpp.md
              ${PROJECT_SOURCE_DIR}/docs/python.md ${PROJECT_SOURCE_DIR}/docs/store.md
        DESTINATION ${CORVANE_DEB_DOC_DIR})

# postinst runs ldconfig (CPack's own would, without a postinst of ours)
# and byte-compiles the Python module; prerm removes its bytecode.
if(CORVANE_PYTHON_DIR)
  set(CORVANE_DEB_PYTHON_PACKAGE ${CPACK_PACKAGING_INSTALL_PREFIX}/${CORVANE_PYTHON_DIR}/corvane)
  foreach(script postinst prerm)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/${script}.in ${deb_doc}/${script} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${deb_doc}/${script})
  endforeach()
endif()

# The shared build first: each installs corvane.pc, and the static build's
# names every library a static link needs, while -lcorvane still links
# the shared library where both are installed.
if(CORVANE_DEB_SHARED_BUILD)
  set(CPACK_INSTALL_CMAKE_PROJECTS
      "${CORVANE_DEB_SHARED_BUILD};Corvane;ALL;/;${PROJECT_BINARY_DIR};Corvane;ALL;/")
endif()
include(CPack)
