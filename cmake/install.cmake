# What `cmake --install` puts under the prefix, and the Debian package built from it.
include(GNUInstallDirs)

install(TARGETS veltaro-lookup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES doc/veltaro-lookup.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET veltaro)
    install(TARGETS veltaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(TARGETS veltaro_preview LIBRARY DESTINATION ${VELTARO_PREVIEW_INSTALL_DIR})
    install(FILES data/org.veltaro.Veltaro.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/org.veltaro.Veltaro.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltaro)
set(CPACK_PACKAGE_VENDOR "Veltaro")
set(CPACK_PACKAGE_CONTACT "Veltaro developers <developers@veltaro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn Quran and hadith citations into links")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://veltaro.invalid")
# The libraries actually linked, found by dpkg-shlibdeps, plus what is only loaded at run
# time: the recognition data and the accessibility bus.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tesseract-ocr-eng, tesseract-ocr-ara, at-spi2-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
