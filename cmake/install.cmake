# What `cmake --install` puts under the prefix, and the Debian package built from it.
include(GNUInstallDirs)

configure_file(doc/veltaro-lookup.1.in ${PROJECT_BINARY_DIR}/veltaro-lookup.1 @ONLY)
install(TARGETS veltaro-lookup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/veltaro-lookup.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian's machine-readable copyright file, in the package's documentation folder.
install(FILES data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veltaro)

if(TARGET veltaro)
    install(TARGETS veltaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(TARGETS veltaro_preview LIBRARY DESTINATION ${VELTARO_PREVIEW_INSTALL_DIR})
    # KWin grants its screenshots to the program that a desktop entry names by its absolute
    # path, so Exec is written at install time, under the prefix given then.
    install(CODE "
        set(VELTARO_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/veltaro\")
        configure_file(\"${PROJECT_SOURCE_DIR}/data/org.veltaro.Veltaro.desktop.in\"
                       \"${PROJECT_BINARY_DIR}/org.veltaro.Veltaro.desktop\" @ONLY)")
    install(FILES ${PROJECT_BINARY_DIR}/org.veltaro.Veltaro.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/org.veltaro.Veltaro.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltaro)
set(CPACK_PACKAGE_VENDOR "Veltaro")
set(CPACK_PACKAGE_CONTACT "Veltaro developers <developers@veltaro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn Quran and hadith citations into links")
set(CPACK_PACKAGE_DESCRIPTION "\
Veltaro reads the citation you select or point at in any application when you
press its shortcut, checks it against the standard numbering of the Quran and of
six hadith collections, and shows a popup with a preview of the page and its
links. veltaro-lookup does the same on the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The debugging information of a RelWithDebInfo build stays out of the package.
set(CPACK_STRIP_FILES ON)
# The libraries actually linked, the preview plugin's included, come from dpkg-shlibdeps.
# Added by hand is what is only loaded at run time: the SVG icon engine, the Qt Quick modules
# of the page preview's web view, the recognition data and the accessibility bus.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, qml6-module-qtwebengine, qml6-module-qtquick, qml6-module-qtqml-workerscript, \
tesseract-ocr-eng, tesseract-ocr-ara, tesseract-ocr-script-arab, at-spi2-core")
# Links open in the browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
