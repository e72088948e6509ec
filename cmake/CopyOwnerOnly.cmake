# Copies SOURCE to TARGET readable and writable by its owner only: the file holds a password.
file(COPY_FILE ${SOURCE} ${TARGET} ONLY_IF_DIFFERENT)
file(CHMOD ${TARGET} PERMISSIONS OWNER_READ OWNER_WRITE)
