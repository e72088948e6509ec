#pragma once

#include "platform/Failure.h"
#include "platform/Interaction.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>

namespace sorteval {

class Database;
class LaidOutReport;
class ReportRows;
struct ReportDefinition;

// Where a report run to the screen is drawn: the viewer's preview.
class ReportPreview {
public:
    virtual ~ReportPreview() = default;
    // Shows the report in area (pixels of the viewer), in place of what it showed before.
    virtual void showReport(std::shared_ptr<const LaidOutReport> report, const QString& title,
                            const QRect& area) = 0;
};

// The report engine: one instance for the whole program (Listado, owned by the main window).
// Its settings persist from one run to the next; whoever runs a report sets what it relies on
// just before RunReport and clears the formulas it used afterwards. RunReport never throws:
// every failure is a result code, kept with its text as the last error.
class ReportEngine {
public:
    static constexpr int FormulaSlots = 26;
    enum DestinationKind { Ventana = 0, Impresora = 1, Archivo = 2 };

    void setReportFile(const QString& path) { m_reportFile = path; }
    QString ReportFile() const { return m_reportFile; }
    // Only slot 0 exists; another slot makes the next run fail.
    void setDataFile(int slot, const QString& path);
    QString DataFile(int slot) const { return slot == 0 ? m_dataFile : QString(); }
    // ";PWD=" and the data file's password.
    void setConnectText(const QString& text) { m_connectText = text; }
    // Opens the data file when the connect text is empty.
    void setReportPassword(const QString& password) { m_reportPassword = password; }
    void setDestination(int destination) { m_destination = destination; }
    int Destination() const { return m_destination; }
    // Slots 0 to 25; an empty text clears a slot. Another slot makes the next run fail.
    void setFormula(int slot, const QString& text);
    QString Formula(int slot) const;
    void setSelectionFormula(const QString& text) { m_selectionFormula = text; }
    QString SelectionFormula() const { return m_selectionFormula; }
    void setPreviewParent(ReportPreview* preview) { m_previewParent = preview; }
    ReportPreview* PreviewParent() const { return m_previewParent; }
    void setPreviewTitle(const QString& title) { m_previewTitle = title; }
    void setPreviewLeft(qint16 value) { m_preview.moveLeft(value); }
    void setPreviewTop(qint16 value) { m_preview.moveTop(value); }
    void setPreviewWidth(qint16 value) { m_preview.setWidth(value); }
    void setPreviewHeight(qint16 value) { m_preview.setHeight(value); }
    // What the print dialog asked (its queue as set up there, copies and pages) for the next
    // run with destination 1, which takes it whatever it gives; without one that run prints
    // every page once on the system's default queue.
    void setPrintRequest(std::optional<PrintRequest> request) {
        m_printRequest = std::move(request);
    }
    // The file a run with destination 2 writes (a PDF).
    void setPrintFileName(const QString& path) { m_printFileName = path; }
    QString PrintFileName() const { return m_printFileName; }
    // Rows handed for their table before it is made (a listing's working table); a run of a
    // report on that table reads them, or has the table made whole first. Nothing when null.
    void setHandedRows(std::shared_ptr<ReportRows> rows) { m_handedRows = std::move(rows); }

    // Produces the report at the destination: 0 success, otherwise an engine code.
    qint16 RunReport();
    int LastErrorNumber() const { return m_lastError.number; }
    QString LastErrorText() const { return m_lastError.description; }
    // The last error as a failure (reportFailure of its code); number 0 after a success.
    const Failure& lastFailure() const { return m_lastError; }
    // True while a run is producing its report (a printout lets the window events run).
    bool running() const { return m_running; }

private:
    qint16 run(const PrintRequest& request);
    qint16 fail(int code);
    int readFormulas(const ReportDefinition& definition, QHash<QString, QString>& values) const;
    int openData(std::shared_ptr<Database>& data);
    // The handed rows for a report on their table, in their stored order; null otherwise, when
    // the report reads the table (made whole first if it is theirs). Throws DbError.
    std::shared_ptr<ReportRows> rowsFor(const ReportDefinition& definition);
    // The request's copies of the report's pages in its ranges (from 1), or of all of them
    // when it names none; its device is not looked at.
    int sendTo(const LaidOutReport& report, PagePrinter* device, int failure,
               const PrintRequest& request = {});

    QString m_reportFile;
    QString m_dataFile;
    QString m_connectText;
    QString m_reportPassword;
    int m_destination = Ventana;
    std::array<QString, FormulaSlots> m_formulas;
    QString m_selectionFormula;
    ReportPreview* m_previewParent = nullptr;
    QString m_previewTitle;
    QRect m_preview;
    QString m_printFileName;
    std::optional<PrintRequest> m_printRequest;
    int m_settingError = 0;
    Failure m_lastError;
    bool m_running = false;
    int m_runningDestination = Ventana;
    // The data file stays open between runs while its name, its connect text and the file the
    // name gives stay the same.
    std::shared_ptr<Database> m_data;
    QString m_dataKey;
    std::shared_ptr<ReportRows> m_handedRows;
};

// The program's one engine: the main window's Listado once it has installed it.
ReportEngine& Listado();
// Not owning; nullptr goes back to the engine of a run without main window (the batch command
// and the tests that install none).
void installReportEngine(ReportEngine* engine);

} // namespace sorteval
