# Installs KEPT_SOURCE into KEPT_FOLDER of the installation with KEPT_PERMISSIONS, unless a file
# of its name is there already. Run by install(CODE) for the files that are their user's once
# installed; file(INSTALL) adds DESTDIR itself, the test for the file must add it.
get_filename_component(name "${KEPT_SOURCE}" NAME)
set(folder "${CMAKE_INSTALL_PREFIX}")
if(NOT KEPT_FOLDER STREQUAL ".")
    string(APPEND folder "/${KEPT_FOLDER}")
endif()
if(EXISTS "$ENV{DESTDIR}${folder}/${name}")
    message(STATUS "Kept: $ENV{DESTDIR}${folder}/${name}")
else()
    file(INSTALL DESTINATION "${folder}" TYPE FILE PERMISSIONS ${KEPT_PERMISSIONS}
         FILES "${KEPT_SOURCE}")
endif()
