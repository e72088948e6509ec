# Read by cpack for each package: the .deb installs into the host suite's folder /opt/Quibel,
# the archive holds the folder's contents alone.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PACKAGING_INSTALL_PREFIX /opt/Quibel)
endif()
