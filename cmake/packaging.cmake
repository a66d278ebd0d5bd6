# Installing the program and building its Debian package:
#   cmake --install build --prefix /usr
#   cmake --build build --target package      (build/qinghefang-browser_<version>_amd64.deb)
# The package is checked by tests/package/check_package.sh (lintian among others).
include(GNUInstallDirs)

if(TARGET qinghefang-browser)
  install(TARGETS qinghefang-browser RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The desktop entry is named after the application's ID (src/app/main.cpp). It
# offers the program for web addresses and pages without making it the default.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/cn.qinghefang.Browser.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  if(size EQUAL 48)
    set(icon ${PROJECT_SOURCE_DIR}/resources/art/app-icon.png)
  else()
    set(icon ${PROJECT_SOURCE_DIR}/resources/art/app-icon-${size}.png)
  endif()
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME qinghefang-browser.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/art/app-icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME qinghefang-browser.svg)
if(EXISTS ${PROJECT_SOURCE_DIR}/resources/fonts.conf)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/fonts.conf
          DESTINATION ${CMAKE_INSTALL_DATADIR}/qinghefang-browser)
endif()

# What Debian wants beside the program: the machine-readable copyright file
# as it is, the changelog and the manual page gzipped (-n: no name or time
# inside, so the same text gives the same bytes), and the AppStream metainfo
# software centres list the program by.
set(pkg_gz ${PROJECT_BINARY_DIR}/packaging)
set(pkg_gz_files)
foreach(doc changelog qinghefang-browser.1)
  add_custom_command(
    OUTPUT ${pkg_gz}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_gz}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/packaging/${doc} ${pkg_gz}/${doc}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${doc}
    VERBATIM)
  list(APPEND pkg_gz_files ${pkg_gz}/${doc}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${pkg_gz_files})
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/qinghefang-browser)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${pkg_gz}/changelog.gz DESTINATION ${doc_dir})
install(FILES ${pkg_gz}/qinghefang-browser.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/cn.qinghefang.Browser.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qinghefang-browser)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "青禾坊教育社区")
set(CPACK_PACKAGE_CONTACT "青禾坊教育社区 <webmaster@qinghefang.cn>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dedicated web browser of the Qinghefang teachers' community")
# The long description; an empty line parts paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
    "青禾坊教育社区专用浏览器 is the web browser of the Qinghefang education
community of primary-school teachers: its forums, lesson-preparation boards,
compositions, personal pages and small apps.

The main window's menus hold the community's sections. Every page opens in a
page window of its own, with a tab for each page in the strip above the pages.
The session is kept at all times, so that after a crash the pages, their
history and unsent text come back. History, favourites and address completion
find Chinese text; downloads, printing, find in page and zoom kept for each
site are included.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.qinghefang.cn/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The web engine's own package brings its sandbox (bubblewrap) with it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, fonts-dejavu-core")
# Stripped: the symbols stay in the build folder's program.
set(CPACK_STRIP_FILES ON)
include(CPack)
