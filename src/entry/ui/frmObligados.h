#pragma once

#include "entry/Obligados.h"
#include "entry/ui/EntryWindow.h"

#include <QList>
#include <QString>

#include <utility>

class QComboBox;
class QLineEdit;

namespace sorteval {

class ControlCuit;
struct TableColumn;

// The informed subjects (lottery agents) of the current period: add, modify, delete one or
// all, and the commissions of the selected agent. Shown modally by the main menu.
class frmObligados : public EntryWindow {
    Q_OBJECT
public:
    explicit frmObligados(QWidget* parent = nullptr);
    ~frmObligados() override;

private:
    void buildFrame();
    // A text box of the frame as long as the column of Obligados it is stored in and shown
    // from.
    QLineEdit* addColumnField(const QString& name, const TableColumn& columna);
    void Form_Load();

    void MuevoDatos() override;
    bool checkAllFields() override;
    std::optional<qint64> storeRow(std::int16_t currentOperation) override;
    void deleteRow() override;
    void deleteAllRows() override;
    QString importRecordKind() const override;
    QString totalsText() const override;

    void btnDetallar_Click();
    SubjectEntry subjectFromFrame() const;

    void txtApyn_GotFocus();
    void txtCuit_LostFocus();
    void makeUpperCase(QLineEdit* box);

    QString provinceCode() const;

    PeriodSubjects m_subjects;
    QString CuitElegida;
    // Each text box of the frame with the grid column it shows.
    QList<std::pair<QLineEdit*, QString>> m_gridColumnOf;

    ControlCuit* txtCuit = nullptr;
    QLineEdit* txtApyn = nullptr;
    QLineEdit* txtCalle = nullptr;
    QLineEdit* txtNro = nullptr;
    QLineEdit* txtPiso = nullptr;
    QLineEdit* txtDpto = nullptr;
    QLineEdit* txtSector = nullptr;
    QLineEdit* txtTorre = nullptr;
    QLineEdit* txtManzana = nullptr;
    QLineEdit* txtCodPos = nullptr;
    QLineEdit* txtLocalidad = nullptr;
    QLineEdit* txtPartido = nullptr;
    QComboBox* cmbProvincias = nullptr;
};

} // namespace sorteval
