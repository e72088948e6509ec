#include "filing/ui/FrmCreacion.h"

#include "filing/ui/DibujoBarra.h"
#include "platform/Interaction.h"
#include "platform/ui/AsignoIconos.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace sorteval {

FrmCreacion::FrmCreacion(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , Label1(new QLabel(QStringLiteral("Generando archivo, por favor aguarde un momento..."), this))
    , m_barra(new PercentageBar(this)) {
    setObjectName(QStringLiteral("FrmCreacion"));
    setHelpTopic(this, GenerationHelpTopic);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(m_barra, 0, Qt::AlignHCenter);
    Cfg_Barra();
    // The design's size, or what the texts need where the font is larger.
    const QSize design(twipsToPixels(4680), twipsToPixels(1020));
    setFixedSize(design.expandedTo(sizeHint()));
}

FrmCreacion::~FrmCreacion() = default;

void FrmCreacion::Cfg_Barra() {
    m_barra->setFixedSize(twipsToPixels(4452), twipsToPixels(375));
    m_barra->label()->clear();
    m_barra->shape()->resize(0, m_barra->height());
}

void FrmCreacion::Inicializo() {
    AsignoIconos(this);
    interaction().setBusyPointer(false);
    exec();
}

void FrmCreacion::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the window is up, after the show has finished.
    if (!std::exchange(m_started, true))
        QTimer::singleShot(0, this, &FrmCreacion::Form_Activate);
}

void FrmCreacion::Form_Activate() {
    FilingOptions options;
    options.progress = [this](double percentage) { showProgress(percentage); };
    m_resultado = GeneroPresentacion({pCantSuj, pCantCom, pTtalCom}, options);
    done(m_resultado.ok ? Accepted : Rejected);
}

void FrmCreacion::showProgress(double percentage) {
    if (percentage < 100 && m_sinceDrawn.isValid() && m_sinceDrawn.elapsed() < DrawEveryMs)
        return;
    m_sinceDrawn.start();
    DibujoBarra(percentage, this);
    // The window system's own events (a window moved over this one) are served; the user's
    // input waits for the end of the writing.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmCreacion::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void FrmCreacion::reject() {}

} // namespace sorteval
