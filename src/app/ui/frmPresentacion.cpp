/*
 * Shows the splash, slides one label across it and then hands control to the callback given at
 * construction. The timer's ticks raise m_ticks, and runActivationStep decides from that counter
 * whether to move the label or to leave through Sale. The same step also runs when the window
 * becomes active, without raising the counter. m_gone makes the leaving happen once.
 */
#include "app/ui/frmPresentacion.h"

#include "app/ui/CentroYMuestro.h"
#include "app/ui/Timer1.h"
#include "platform/ui/Twips.h"
#include "session/Version.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace sorteval {

namespace {

constexpr int WidthTwips = 7800;
constexpr int HeightTwips = 4500;
constexpr int Label4StartTwips = 4680;
constexpr int Label4StopTwips = 2400;
// From 4680 the label moves while it is above 2400, so it takes 23 steps and rests at 2380, just
// past the stop value.
constexpr int Label4StepTwips = 100;
constexpr int Label4TopTwips = 3240;
// At 10 per tick, 500 is reached on tick 50, about five seconds after the start.
constexpr int CloseCount = 500;

} // namespace

frmPresentacion::frmPresentacion(std::function<void()> next, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_next(std::move(next)) {
    setObjectName(QStringLiteral("frmPresentacion"));
    setFixedSize(twipsToPixels(WidthTwips), twipsToPixels(HeightTwips));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(colours);

    // The same text twice, 30 twips apart: the darker one is created first, so it lies beneath and
    // looks like a shadow.
    addLabel("Label2", QStringLiteral("DALMOR DE AZAR"), 390, 390, 24, true,
             QColor(0x60, 0x60, 0x60));
    addLabel("Label1", QStringLiteral("DALMOR DE AZAR"), 360, 360, 24, true,
             QColor(0xf0, 0xf0, 0xf0));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(twipsToPixels(360), twipsToPixels(1260), twipsToPixels(WidthTwips - 720), 2);
    addLabel("Label5", QStringLiteral("Sorteval"), 360, 1440, 20, true, QColor(0x00, 0x00, 0x80));
    m_label3 = addLabel("Label3", QString(), 360, 2340, 10, false, Qt::black);
    m_label4 = addLabel("Label4", QStringLiteral("Cargando contribuyente ..."), Label4StartTwips,
                        Label4TopTwips, 10, true, Qt::black);
    m_label6 = addLabel("Label6", QStringLiteral("*** VERSION BETA ***"), 360, 3780, 10, true,
                        Qt::darkRed);

    // Comes last because it uses labels 3, 4 and 6, which must exist by now.
    Form_Load();
}

QLabel* frmPresentacion::addLabel(const char* name, const QString& text, int leftTwips,
                                  int topTwips, int pointSize, bool bold, const QColor& color) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    // Done after the font is set, so that the label's size fits the text as it will be drawn.
    label->adjustSize();
    label->move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    return label;
}

void frmPresentacion::Form_Load() {
    m_ticks = 0;
    m_label4Left = Label4StartTwips;
    m_label4->move(twipsToPixels(m_label4Left), m_label4->y());
    m_label4->setVisible(true);
    m_label3->setText(VersionLabel());
    m_label3->adjustSize();
    // The trailing space counts: a version label ending in "BETA" without it leaves the notice
    // hidden.
    m_label6->setVisible(VersionLabel().endsWith(QLatin1String("BETA ")));
    centerOnScreen(this);
    m_timer1 = buildTimer1(this, [this] { Timer1_Timer(); });
}

void frmPresentacion::Timer1_Timer() {
    m_ticks += TickCount;
    runActivationStep();
}

void frmPresentacion::runActivationStep() {
    if (m_ticks >= CloseCount) {
        Sale();
        return;
    }
    // The first tick brings the counter to 10 and moves nothing; the slide begins on the second,
    // at 20.
    if (m_ticks > TickCount && m_label4Left > Label4StopTwips) {
        m_label4Left -= Label4StepTwips;
        m_label4->move(twipsToPixels(m_label4Left), m_label4->y());
    }
}

void frmPresentacion::Sale() {
    if (m_gone)
        return;
    // Set before hide, since hiding can change the activation and changeEvent must not run another
    // step then.
    m_gone = true;
    m_timer1->stop();
    hide();
    // Deletion waits for the event loop, because this runs inside the window's own timer or event
    // handler and m_next is still needed below.
    deleteLater();
    if (m_next)
        m_next();
}

void frmPresentacion::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_gone)
        runActivationStep();
}

} // namespace sorteval
