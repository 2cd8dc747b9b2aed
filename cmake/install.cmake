# The installed package: the consumer's headers, the library as the exported
# target Corvane::corvane, a CMake package configuration and corvane.pc.
# A static build installs the static libraries, a shared one (BUILD_SHARED_LIBS)
# libcorvane.so; each kind has its own targets file, so that both kinds can
# be installed into one prefix, as the Debian package does.
include(CMakePackageConfigHelpers)

set(CORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Corvane)
if(CORVANE_LIBRARY_TYPE STREQUAL "SHARED_LIBRARY")
  set(kind shared)
  # The core and the store are inside it.
  set(CORVANE_LIBRARIES corvane)
else()
  set(kind static)
  # The libraries Corvane::corvane needs, in the order a static link takes them.
  set(CORVANE_LIBRARIES corvane corvane_posix corvane_inifile corvane_core)
endif()

install(TARGETS ${CORVANE_LIBRARIES} EXPORT CorvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# A consumer includes corvane/ini.hpp alone; the tree, the index and the
# store stay inside the libraries.
install(FILES ${PROJECT_SOURCE_DIR}/include/corvane/ini.hpp
              ${PROJECT_SOURCE_DIR}/include/corvane/error.hpp
              ${PROJECT_SOURCE_DIR}/include/corvane/dialect.hpp
              ${PROJECT_BINARY_DIR}/include/corvane/version.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/corvane)
install(EXPORT CorvaneTargets NAMESPACE Corvane:: FILE CorvaneTargets-${kind}.cmake
        DESTINATION ${CORVANE_CMAKE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/CorvaneConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake
                              INSTALL_DESTINATION ${CORVANE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake
              ${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
        DESTINATION ${CORVANE_CMAKE_DIR})

# corvane.pc finds the prefix from its own place, so that the prefix given
# to cmake --install holds. It names the libraries of its build's kind: a
# static link needs all four, and where both kinds are installed -lcorvane
# links the shared one, so that the static build's file serves both.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH CORVANE_PC_PREFIX /${pc_dir} /)
string(REGEX REPLACE "/$" "" CORVANE_PC_PREFIX "${CORVANE_PC_PREFIX}")
list(TRANSFORM CORVANE_LIBRARIES PREPEND -l OUTPUT_VARIABLE CORVANE_PC_LIBS)
list(JOIN CORVANE_PC_LIBS " " CORVANE_PC_LIBS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/corvane.pc.in ${PROJECT_BINARY_DIR}/corvane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/corvane.pc DESTINATION ${pc_dir})
