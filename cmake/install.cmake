# Installation: the terra program (component runtime), and the engine library,
# its public headers and the package files of find_package(terra) (component
# development). A consumer then writes
#   find_package(terra REQUIRED)
#   target_link_libraries(app PRIVATE terra::core)
include(CMakePackageConfigHelpers)

set(TERRA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/terra)

install(TARGETS terra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(TARGETS terra_core EXPORT terraTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(DIRECTORY include/terra DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
        FILES_MATCHING PATTERN "*.hpp")
install(EXPORT terraTargets NAMESPACE terra:: DESTINATION ${TERRA_CMAKE_DIR} COMPONENT development)

configure_package_config_file(cmake/terraConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/terraConfig.cmake
                              INSTALL_DESTINATION ${TERRA_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/terraConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/terraConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/terraConfigVersion.cmake
        DESTINATION ${TERRA_CMAKE_DIR} COMPONENT development)
