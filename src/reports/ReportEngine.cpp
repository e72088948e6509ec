/*
 * Runs a report from the settings kept on the engine and delivers it to a preview, a printer or a
 * PDF file. RunReport refuses a run inside another and turns exceptions into codes, while run does
 * the work in order: settings, definition, formulas, data, layout, delivery. Failures pass through
 * fail, which keeps the last error. Settings last from run to run, but a print request and a
 * pending setting error are used up by the run that takes them.
 */
#include "reports/ReportEngine.h"

#include "data/Database.h"
#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "reports/LaidOutReport.h"
#include "reports/ReportCodes.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportFormulas.h"
#include "reports/ReportRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <new>
#include <utility>

#include <sys/stat.h>

namespace sorteval {

namespace {

// A printout lets the window events run this often, so the program repaints and answers.
constexpr int EventsEveryMs = 40;

// Which file the name gives now. A restore puts another file under the data file's name, and
// a connection kept from before would go on reading the file it replaced.
QString identityOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // An inode number is unique only within its device, so both are needed to tell files apart.
    return QString::number(info.st_dev) + u':' + QString::number(info.st_ino);
}

// Returns a reference to the pointer so that installReportEngine can assign through it. Being
// local, it is initialised on first use, whatever the order of static construction elsewhere.
ReportEngine*& installed() {
    static ReportEngine* engine = nullptr;
    return engine;
}

} // namespace

ReportEngine& Listado() {
    static ReportEngine standalone;
    return installed() ? *installed() : standalone;
}

void installReportEngine(ReportEngine* engine) {
    installed() = engine;
}

void ReportEngine::setDataFile(int slot, const QString& path) {
    if (slot != 0) {
        // A setter has no result to return, so the error waits here until run reports it. The path
        // set before stays as it was, and a later valid call does not clear the error.
        m_settingError = ReportCode::ArchivoDeDatosFueraDeRango;
        return;
    }
    m_dataFile = path;
}

void ReportEngine::setFormula(int slot, const QString& text) {
    if (slot < 0 || slot >= FormulaSlots) {
        m_settingError = ReportCode::FormulaDesconocida;
        return;
    }
    m_formulas[std::size_t(slot)] = text;
}

QString ReportEngine::Formula(int slot) const {
    return slot >= 0 && slot < FormulaSlots ? m_formulas[std::size_t(slot)] : QString();
}

// Returns the code so that a caller can record and return in one statement. The engine's codes, up
// to 20999, fit a qint16.
qint16 ReportEngine::fail(int code) {
    m_lastError = reportFailure(code);
    return qint16(code);
}

qint16 ReportEngine::RunReport() {
    // The print dialog's request is this run's whatever it gives, never a later run's.
    const std::optional<PrintRequest> request =
        m_destination == Impresora ? std::exchange(m_printRequest, std::nullopt) : std::nullopt;
    // A printout lets window events run, and one of them may ask for another report. The nested
    // call must leave before touching m_running, which still belongs to the outer run.
    if (m_running)
        return fail(m_runningDestination == Ventana ? ReportCode::TrabajoYaIniciado
                                                    : ReportCode::ImprimiendoOtroTrabajo);
    m_running = true;
    // Kept apart from m_destination, which an event handler may change while this run is still
    // going.
    m_runningDestination = m_destination;
    qint16 result = 0;
    try {
        result = run(request.value_or(PrintRequest{}));
    } catch (const std::bad_alloc&) {
        result = fail(ReportCode::SinMemoria);
    } catch (const DbError&) {
        result = fail(ReportCode::BaseConProblemas);
    } catch (...) {
        result = fail(ReportCode::ErrorInterno);
    }
    // Reached after a failure too, since the last handler takes whatever the others leave. If the
    // flag stayed set, each later run would be refused.
    m_running = false;
    return result;
}

// Slots are read in order, so when two assign the same name the later one wins. A name the report
// does not declare stops the run, which is why formulas left over from another report must be
// cleared.
int ReportEngine::readFormulas(const ReportDefinition& definition,
                               QHash<QString, QString>& values) const {
    for (const QString& text : m_formulas) {
        if (text.trimmed().isEmpty())
            continue;
        const ParsedFormula formula = readFormula(text);
        if (formula.error != 0)
            return formula.error;
        if (!definition.formulas.contains(formula.name))
            return ReportCode::FormulaDesconocida;
        values.insert(formula.name, formula.value);
    }
    return 0;
}

int ReportEngine::openData(std::shared_ptr<Database>& data) {
    const QString connect =
        m_connectText.isEmpty() ? QStringLiteral(";PWD=") + m_reportPassword : m_connectText;
    // A change in the path, the connect text or the file behind the path changes the key and so
    // forces a new connection.
    const QString key = m_dataFile + u'\n' + connect + u'\n' + identityOf(m_dataFile);
    if (!m_data || key != m_dataKey) {
        // Dropped before opening: if the opening fails, m_data stays null and the next run tries
        // again, even though m_dataKey still holds the old key.
        m_data.reset();
        if (!QFileInfo(m_dataFile).isFile())
            return ReportCode::BaseConProblemas;
        try {
            m_data = std::make_shared<Database>(Database::open(m_dataFile, connect));
        } catch (const DbError& failure) {
            return failure.number() == DbErrorNumber::WrongPassword
                       ? ReportCode::ContrasenaIncorrecta
                       : ReportCode::BaseConProblemas;
        }
        m_dataKey = key;
    }
    data = m_data;
    return 0;
}

std::shared_ptr<ReportRows> ReportEngine::rowsFor(const ReportDefinition& definition) {
    if (!m_handedRows || m_handedRows->table().compare(definition.source, Qt::CaseInsensitive) != 0)
        return nullptr;
    if (!definition.order.isEmpty()) {
        // Handed rows come in their stored order only, so a report that asks for its own order
        // reads the table. It must be complete before run checks that the table exists.
        m_handedRows->complete();
        return nullptr;
    }
    return m_handedRows;
}

// The failure code covers a missing device, a refused start, a failed page and a failed end, so
// one routine serves both printer and PDF.
int ReportEngine::sendTo(const LaidOutReport& report, PagePrinter* device, int failure,
                         const PrintRequest& request) {
    if (!device)
        return failure;
    const QString name = QFileInfo(m_reportFile).completeBaseName();
    if (!device->begin(name, report.pageSize(), qMax<int>(1, request.copies)))
        return failure;
    bool printed = true;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const auto send = [&](const DrawnPage& page) {
        printed = device->printPage(page);
        if (printed && sinceEvents.elapsed() >= EventsEveryMs) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        return printed;
    };
    if (request.pages.isEmpty())
        report.forEachPage(send);
    // Only the pages asked for are laid out: page 3 of thousands reads its own rows alone.
    for (const auto& [first, last] : request.pages) {
        // Ranges count from 1 and include both ends, while indexes count from 0. On a report of 3
        // pages, the range 2 to 4 gives indexes 1 and 2, which are pages 2 and 3.
        for (int index = qMax(first, 1) - 1; printed && index < qMin(last, report.pageCount());
             ++index)
            send(report.page(index));
    }
    // end comes first in the test so that the device is closed even after a page has failed.
    return device->end() && printed ? 0 : failure;
}

qint16 ReportEngine::run(const PrintRequest& request) {
    // Taking the error clears it, so a bad slot fails one run and not those after it.
    if (m_settingError != 0)
        return fail(std::exchange(m_settingError, 0));
    if (m_destination < Ventana || m_destination > Archivo)
        return fail(ReportCode::DestinoInvalido);
    if (!m_selectionFormula.trimmed().isEmpty())
        return fail(ReportCode::FormulaMalEscrita);
    const DefinitionReading read = readDefinition(m_reportFile);
    if (!read.definicion)
        return fail(read.error);
    QHash<QString, QString> values;
    if (const int error = readFormulas(*read.definicion, values))
        return fail(error);
    std::shared_ptr<Database> data;
    std::shared_ptr<ReportRows> handed;
    if (read.definicion->hasRows())
        handed = rowsFor(*read.definicion);
    const std::optional<ReportChart>& chart = read.definicion->chart;
    // A chart needs the data file even when the listing's rows were handed over; a plain form
    // opens no data at all.
    if (chart || (read.definicion->hasRows() && !handed)) {
        if (const int error = openData(data))
            return fail(error);
        // Checked before the layout so that a missing table gets its own code, not the general one
        // for database errors.
        if ((read.definicion->hasRows() && !handed &&
             !data->tableExists(read.definicion->source)) ||
            (chart && !data->tableExists(chart->source)))
            return fail(ReportCode::TablaInexistente);
    }
    // The moves empty values, data and handed, so nothing below may use them. The report is shared
    // because a preview receives it as a shared pointer.
    auto report = std::make_shared<const LaidOutReport>(
        *read.definicion, std::move(values), std::move(data), std::move(handed), clock().now());
    int result = 0;
    if (m_destination == Ventana) {
        if (!m_previewParent)
            return fail(ReportCode::VentanaInvalida);
        m_previewParent->showReport(report, m_previewTitle, m_preview);
    } else if (m_destination == Impresora) {
        std::shared_ptr<PagePrinter> printer = request.device;
        // The queue set up in the print dialog comes first; the local pointer keeps the device
        // alive while sendTo works with a bare one.
        if (!printer)
            printer = interaction().pagePrinter();
        result = printer
                     ? sendTo(*report, printer.get(), ReportCode::ImpresoraNoEncontrada, request)
                     : ReportCode::SinImpresora;
    } else {
        result = m_printFileName.isEmpty()
                     ? ReportCode::ErrorAlEscribirArchivo
                     : sendTo(*report, interaction().pdfFile(m_printFileName).get(),
                              ReportCode::ErrorAlEscribirArchivo);
    }
    if (result != 0)
        return fail(result);
    m_lastError = {};
    return 0;
}

} // namespace sorteval
