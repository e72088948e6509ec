# The packages of the installation: a .tar.gz of the host suite folder, to unpack where its user
# works, and a .deb that puts it in /opt/Quibel (see the README for why there).
set(CPACK_PACKAGE_NAME sorteval)
set(CPACK_PACKAGE_VENDOR "Dalmor de Azar")
set(CPACK_PACKAGE_CONTACT "Dalmor de Azar <mesadeayuda@dalmordeazar.com.ar>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Carga y presentación del régimen de información de comisiones de agencias de lotería")
set(CPACK_PACKAGE_DESCRIPTION
    "Sorteval (DALMOR DE AZAR) carga o importa los agentes oficiales de lotería y las
comisiones que se les pagaron, controla cada campo y genera la presentación con su
formulario. Trae la base de Quibel de demostración.")
set(CPACK_GENERATOR TGZ DEB)
# The programs without their debugging symbols: a tenth of their size.
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingByGenerator.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link, as dpkg-shlibdeps finds them on the machine that builds the
# package (their names differ between Debian releases), and what the program reads without
# linking it: Qt's Spanish texts and the reports' fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/deb/postinst
                                       ${CMAKE_CURRENT_LIST_DIR}/deb/postrm
                                       ${CMAKE_CURRENT_LIST_DIR}/deb/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
