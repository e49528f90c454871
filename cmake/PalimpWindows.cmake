# The Windows build (MinGW-w64 i686): the MFC layer, the control, the resources and the
# program, linked against the system's own libraries. Our Win32 layer, the display layer and
# the libraries they need (ICU, FreeType, fontconfig, SDL2) are not part of it.
set(PALIMP_INCLUDE_INSTALL_DIR ${CMAKE_INSTALL_INCLUDEDIR}/palimp)

# A Unicode program for Windows XP (5.1) and later; the runtime is linked in statically,
# so that the program needs no DLL beside the system's.
add_compile_definitions(UNICODE _UNICODE WINVER=0x0501 _WIN32_WINNT=0x0501)
add_link_options(-static)

add_subdirectory(platform/mfc)
add_subdirectory(undo_edit)
add_subdirectory(resources)
add_subdirectory(demo_app)

if(PALIMP_BUILD_TESTS)
    enable_testing()
    add_subdirectory(tests/windows)
endif()
