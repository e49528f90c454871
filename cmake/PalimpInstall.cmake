# The installed package: find_package(Palimp CONFIG REQUIRED) gives Palimp::undo_edit,
# which brings the MFC, Win32 and display layers with it.
include(CMakePackageConfigHelpers)

set(PALIMP_EXPORTED_TARGETS palimp_display palimp_win32 palimp_mfc palimp_undo_edit)
if(TARGET palimp_mfc_entry)
    list(APPEND PALIMP_EXPORTED_TARGETS palimp_mfc_entry)
endif()
install(TARGETS ${PALIMP_EXPORTED_TARGETS} EXPORT PalimpTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT PalimpTargets NAMESPACE Palimp::
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Palimp)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PalimpConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/PalimpConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Palimp)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/PalimpConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/PalimpConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/PalimpConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Palimp)
