#pragma once

#include "data/QueryModel.h"
#include "entry/ui/mdlRutinasUi.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMimeData;
class QTableView;

namespace sorteval {

class ModeMachine;

// What the two entry windows share: a dialog without close, minimise or maximise box (BtnSale
// is the way out; a window manager that draws a close box anyway gets BtnSale's effect from
// it while BtnSale is shown, nothing otherwise, and a minimised window comes back at once), the
// informant line above the grid Planilla, the input frame Frame1 below it, the right-hand bar whose
// buttons drive the mode machine, and the loading steps that report a failure and go on.
//
// A window derives from it, fills Frame1 with its fields and calls buildWindow, then loadData from
// its Form_Load; it keeps only its fields, its checks and what it writes.
class EntryWindow : public QDialog {
    Q_OBJECT
public:
    ~EntryWindow() override;

    // Opens the import window of the kind (RecordKind) modally over the entry window, with the
    // file already chosen when one is given (dropped on the window). The import sits above the
    // entry windows, so the layer that has it hands it in; until then btnImportar stays greyed.
    using ImportOpener =
        std::function<void(QWidget* ventana, const QString& pTreg, const QString& archivo)>;
    void setImportOpener(ImportOpener abro);
    const ImportOpener& importOpener() const { return m_importacion; }

protected:
    // The questions BtnEliminar and BtnTodos ask before deleting.
    struct DeleteQuestions {
        QString eliminar;
        QString eliminarTodos;
    };
    // temaDeAyuda: the help page F1 opens anywhere in the window.
    EntryWindow(const QString& name, const QString& caption, DeleteQuestions preguntas,
                int temaDeAyuda, QWidget* parent);

    // Lays out the informant line, the grid with its columns, the frame (filled by the window)
    // and the bar. Adding and modifying start on primerCampo; the bar's buttons follow
    // ultimoCampo in the focus order; btnDetallar is there only when detallar is given.
    void buildWindow(QList<GridColumnLayout> columnas, QWidget* primerCampo, QWidget* ultimoCampo,
                     std::function<void()> detallar = {});

    // The loading steps after the busy status: the informant line, the list filled from the
    // SELECT on the tables database, the grid's query on the local database, the mode machine;
    // then idle status and the frame disabled. A failing step is shown and loading goes on.
    void loadData(QComboBox* lista, const QString& seleccionLista, GridQuery consulta);

    // A text box of the frame with its name and maximum length.
    QLineEdit* addField(const QString& name, int maxLength);

    // What the search box finds for a text; nothing for a text with nothing to look for.
    using RowSearcher = std::function<std::optional<GridSearch>(const QString& text)>;
    // The search box txtBuscar beside the informant line (Ctrl+F reaches it): Enter, or F3
    // anywhere in the window, makes current the next row after the current one that matches,
    // round to the first. Only while browsing.
    void addSearchBox(RowSearcher buscar);

    // Runs accion each time the field is left for another control of the window.
    void onLeaving(QWidget* campo, std::function<void()> accion);
    // Runs accion each time the field is entered from another control of the window.
    void onEntering(QWidget* campo, std::function<void()> accion);

    // One field rule of the accept: false (the message shown, the focus on foco) when it fails.
    static bool checkField(int codigo, const QString& valor, QWidget* foco,
                           const QString& provincia = {});

    QueryModel* Data1() const { return m_data1; }
    // The grid's current data row; -1 when the grid has no rows or none is current.
    int chosenRow() const;

    QTableView* Planilla = nullptr;
    QGroupBox* Frame1 = nullptr;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A .txt or .prn file dropped on the window is imported as if its import button had been
    // pressed and the file chosen: only while browsing, so nothing being typed is lost.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Browse mode and the column walk that mirrors the current row; also after a child window.
    void Form_Activate();

private:
    virtual void MuevoDatos() = 0;
    // The rules of the accept, in order; false stops it where it failed.
    virtual bool checkAllFields() = 0;
    // Writes the row for currentOperation (Agregar or Modificar) and returns its rowid; nothing
    // when it was refused, with the message shown and the focus on the field to correct.
    virtual std::optional<qint64> storeRow(std::int16_t currentOperation) = 0;
    virtual void deleteRow() = 0;
    virtual void deleteAllRows() = 0;
    // The kind of import record the window's rows are: RecordKind::Sujetos or Comisiones.
    virtual QString importRecordKind() const = 0;
    // The figures shown under the grid, read again after every reload; empty shows none.
    virtual QString totalsText() const = 0;
    // "calculando…" under the grid until the figures are read, once the rows have been painted:
    // a period's figures add up every commission, which the rows on screen do not wait for.
    void updateTotals();
    void showTotals();

    // A click on a heading, or Ctrl+O on the grid for the current column: the rows sorted by a
    // sortable column, the same column again in the other direction; the first row current.
    void sortGrid(int columna);
    void prepareSorting();
    void findNext();

    void buildButtons(QWidget* ultimoCampo, std::function<void()> detallar);
    bool refreshRows();
    void setHeadings();

    void BtnAgregar_Click();
    void BtnModificar_Click();
    void BtnEliminar_Click();
    void BtnTodos_Click();
    void BtnSi_Click();
    // The end of delete and delete all: the rows go when the user confirmed, browse mode either
    // way.
    void finishDeletion(bool confirmado, const std::function<void()>& elimino);
    void BtnNo_Click();
    void BtnSale_Click();
    void btnImportar_Click();
    // The import window, then browsing again: the import may have replaced or added rows.
    void openImport(const QString& archivo);
    // The one local text file a drag brings, when the window can import it now; else empty.
    QString droppedImportFile(const QMimeData* datos) const;

    DeleteQuestions m_preguntas;
    QList<GridColumnLayout> m_columnas;
    QWidget* m_primerCampo = nullptr;
    std::unique_ptr<ModeMachine> m_modos;
    QueryModel* m_data1 = nullptr;
    // Shown by the program and not hidden since: a show now is no opening.
    bool m_opened = false;
    // The load has just read the rows: the activation that follows it at once shows them.
    bool m_filasDeLaCarga = false;
    // Where browsing goes back to after a reload: the row the user was on.
    int m_filaTrasConsulta = -1;
    // The rowid of the row just added or modified, which browsing goes back to; -1 for none.
    qint64 m_filaGrabada = -1;
    QLabel* lblInformante = nullptr;
    QLabel* lblTotales = nullptr;
    QLineEdit* txtBuscar = nullptr;
    QHBoxLayout* m_informantLine = nullptr;
    RowSearcher m_searcher;
    bool m_totalsPending = false;
    QHash<QObject*, std::function<void()>> m_alSalir;
    QHash<QObject*, std::function<void()>> m_alEntrar;
    ImportOpener m_importacion;
};

} // namespace sorteval
