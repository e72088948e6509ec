#include "platform/ui/imgIconos.h"

#include <QApplication>
#include <QStyle>

namespace sorteval {

void IconStore::add(const QString& key, const QIcon& icon) {
    m_icons.insert(key, icon);
}

std::optional<QIcon> IconStore::find(const QString& key) const {
    const auto found = m_icons.constFind(key);
    if (found == m_icons.constEnd())
        return std::nullopt;
    return *found;
}

namespace {

struct IconSource {
    const char* key;
    const char* themeName;
    QStyle::StandardPixmap standard;
};

constexpr IconSource Sources[] = {
    {"Agregar", "list-add", QStyle::SP_FileDialogNewFolder},
    {"ET", "edit-clear-all", QStyle::SP_DialogDiscardButton},
    {"Eliminar Todos", "edit-clear-all", QStyle::SP_DialogDiscardButton},
    {"Todos", "edit-clear-all", QStyle::SP_DialogDiscardButton},
    {"Exportar", "document-export", QStyle::SP_DialogSaveButton},
    {"Guardar PDF", "document-save-as", QStyle::SP_DialogSaveButton},
    {"Modificar", "document-edit", QStyle::SP_FileDialogContentsView},
    {"Eliminar", "edit-delete", QStyle::SP_TrashIcon},
    {"Imprimir", "document-print", QStyle::SP_FileDialogDetailedView},
    {"Aceptar", "dialog-ok", QStyle::SP_DialogOkButton},
    {"Cancelar", "dialog-cancel", QStyle::SP_DialogCancelButton},
    {"Salir", "application-exit", QStyle::SP_DialogCloseButton},
    {"consultar", "edit-find", QStyle::SP_FileDialogInfoView},
    {"detallar", "view-list-details", QStyle::SP_FileDialogListView},
    {"Importar", "document-import", QStyle::SP_DialogOpenButton},
    {"Copiar", "edit-copy", QStyle::SP_FileLinkIcon},
    {"Generar", "document-new", QStyle::SP_FileIcon},
    {"Generar Disquete / Archivos", "media-floppy", QStyle::SP_DriveFDIcon},
    {"Imprimir Formulario", "document-print-preview", QStyle::SP_FileDialogDetailedView},
    {"backup", "document-save", QStyle::SP_DialogSaveButton},
    {"restore", "document-revert", QStyle::SP_BrowserReload},
    {"migrar", "go-next", QStyle::SP_ArrowForward},
    {"Logo", "applications-office", QStyle::SP_ComputerIcon},
    {"Disco", "drive-harddisk", QStyle::SP_DriveHDIcon},
    {"lt", "view-list-text", QStyle::SP_FileDialogListView},
};

IconStore buildStore() {
    IconStore store;
    QStyle* style = QApplication::style();
    for (const IconSource& source : Sources)
        store.add(QString::fromUtf8(source.key),
                  QIcon::fromTheme(QString::fromUtf8(source.themeName),
                                   style->standardIcon(source.standard)));
    return store;
}

} // namespace

const IconStore& imgIconos() {
    static const IconStore store = buildStore();
    return store;
}

} // namespace sorteval
