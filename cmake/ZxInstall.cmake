# Installation: the three shared libraries, the public headers under include/zxavel, a CMake
# package (find_package(zxavel) gives zx::avel, zx::kernel and zx::kernel_occ) and a pkg-config
# file. A host project needs:
#   find_package(zxavel REQUIRED)
#   add_executable(host host.cpp)
#   target_link_libraries(host PRIVATE zx::avel zx::kernel_occ)
include(CMakePackageConfigHelpers)

set(ZX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/zxavel)

# The installed libraries find each other next to themselves.
set_target_properties(zxkernel zxkernel_occ zxavel PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(zxkernel PROPERTIES EXPORT_NAME kernel)
set_target_properties(zxkernel_occ PROPERTIES EXPORT_NAME kernel_occ)
set_target_properties(zxavel PROPERTIES EXPORT_NAME avel)
set_target_properties(zx_datamodel_headers PROPERTIES EXPORT_NAME datamodel_headers)

install(TARGETS zxkernel zxkernel_occ zxavel zx_datamodel_headers
  EXPORT zxavelTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Headers: the kernel's and the data model's (zx/...), then those of the foundation and of each
# analysis, in folders named as in the source tree.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/kernel/include/zx ${PROJECT_SOURCE_DIR}/foundation/datamodel/include/zx
  DESTINATION ${ZX_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")
foreach(subsystem foundation collision solidintersect distance hlr section compare properties pipe)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${subsystem})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${subsystem}/
      DESTINATION ${ZX_INSTALL_INCLUDEDIR}/${subsystem}
      FILES_MATCHING PATTERN "*.h"
      PATTERN "datamodel" EXCLUDE)
  endif()
endforeach()

install(EXPORT zxavelTargets NAMESPACE zx:: FILE zxavelTargets.cmake DESTINATION ${ZX_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zxavelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zxavelConfig.cmake
  INSTALL_DESTINATION ${ZX_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zxavelConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zxavelConfig.cmake ${PROJECT_BINARY_DIR}/zxavelConfigVersion.cmake
  DESTINATION ${ZX_INSTALL_CMAKEDIR})

# The pkg-config file names its prefix relative to its own folder, so an installed tree can move.
file(RELATIVE_PATH ZX_PC_PREFIX_FROM_PCDIR /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/zxavel.pc.in ${PROJECT_BINARY_DIR}/zxavel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zxavel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
