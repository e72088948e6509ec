/*
 * Shows a modal reminder that the user cannot dismiss, then ends the program. The constructor
 * starts the timer, whose ticks add up in m_ticks until Timer1_Timer calls Sale. Sale sets
 * m_leaving, the flag that reject and closeEvent check before they let the dialog go.
 */
#include "app/ui/FrmSalida.h"

#include "app/ui/CentroYMuestro.h"
#include "app/ui/Timer1.h"
#include "platform/ui/Twips.h"
#include "session/ProgramEnd.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>

namespace sorteval {

namespace {

// With 10 added per 100 ms tick, 150 is reached on tick 15, after about 1.5 seconds.
constexpr int CloseCount = 150;

} // namespace

FrmSalida::FrmSalida(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("FrmSalida"));
    setWindowTitle(QStringLiteral("Cerrando el sistema ..."));
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    auto* text = new QLabel(QStringLiteral("Recuerde realizar periodicamente copia de seguridad "
                                           "de sus datos. Aguarde mientras se cierra el sistema."),
                            this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    text->setMinimumWidth(twipsToPixels(4800));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Sized first, because centerOnScreen works from the window's current rectangle.
    adjustSize();
    centerOnScreen(this);
    m_ticks = 0;
    m_timer1 = buildTimer1(this, [this] { Timer1_Timer(); });
}

void FrmSalida::Timer1_Timer() {
    m_ticks += TickCount;
    if (m_ticks >= CloseCount)
        Sale();
}

void FrmSalida::Sale() {
    if (m_leaving)
        return;
    // Set before accept, so that a close or reject during the leaving is no longer refused and a
    // second call returns above.
    m_leaving = true;
    m_timer1->stop();
    accept();
    endProgram(0);
}

// Escape arrives here and is dropped until Sale has begun.
void FrmSalida::reject() {
    if (m_leaving)
        QDialog::reject();
}

void FrmSalida::closeEvent(QCloseEvent* event) {
    if (m_leaving)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace sorteval
