# cmake --install: the headers under include/orv (the include root of both libraries), the vcl and
# orv libraries, orvConfig.cmake with the targets orv::vcl and orv::orv, and orv.pc for pkg-config.
include(CMakePackageConfigHelpers)

install(TARGETS vcl orv EXPORT orvTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/vcl DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orv
        FILES_MATCHING PATTERN "*.h")
foreach(dir ${ORV_SOURCE_DIRS})
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orv
            FILES_MATCHING PATTERN "*.h")
  endif()
endforeach()

set(ORV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/orv)
install(EXPORT orvTargets NAMESPACE orv:: DESTINATION ${ORV_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/orvConfig.cmake INSTALL_DESTINATION ${ORV_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/orvConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/orvConfig.cmake ${PROJECT_BINARY_DIR}/orvConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/orvDependencies.cmake
        DESTINATION ${ORV_CMAKE_DIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/orv.pc.in ${PROJECT_BINARY_DIR}/orv.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/orv.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
