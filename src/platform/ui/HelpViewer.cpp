#include "platform/ui/HelpViewer.h"

#include "platform/Interaction.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace sorteval {

namespace {

const char* const TopicProperty = "helpTopic";
constexpr int ContentsTopic = 3;

QString& helpFolder() {
    static QString folder;
    return folder;
}

// F1 anywhere opens the topic of the nearest widget, from the focus outwards, that has one.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget()) {
            const QVariant topic = w->property(TopicProperty);
            if (topic.isValid()) {
                showHelpTopic(topic.toInt());
                return true;
            }
        }
        return false;
    }
};

QTextBrowser* viewer() {
    static QPointer<QTextBrowser> browser;
    if (!browser) {
        browser = new QTextBrowser;
        browser->setObjectName(QStringLiteral("Ayuda"));
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setWindowTitle(QStringLiteral("Ayuda de DALMOR"));
        browser->setOpenLinks(true);
        browser->resize(640, 520);
    }
    return browser;
}

} // namespace

QString helpPagePath(int topic) {
    return helpFolder() + QStringLiteral("ayuda-%1.html").arg(topic);
}

void showHelpTopic(int topic) {
    QString page = helpPagePath(topic);
    if (!QFileInfo::exists(page))
        page = helpPagePath(ContentsTopic);
    if (!QFileInfo::exists(page)) {
        interaction().message(MessageIcon::Warning, QStringLiteral("Ayuda de DALMOR"),
                              QStringLiteral("No se encuentran las páginas de ayuda en ") +
                                  helpFolder(),
                              MessageButtons::Ok);
        return;
    }
    QTextBrowser* browser = viewer();
    browser->setSource(QUrl::fromLocalFile(page));
    browser->show();
    browser->raise();
    browser->activateWindow();
}

void setHelpTopic(QWidget* widget, int topic) {
    static QPointer<HelpKeyFilter> filter;
    if (!filter) {
        filter = new HelpKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
    widget->setProperty(TopicProperty, topic);
}

void setHelpFolder(const QString& folder) {
    helpFolder() = folder;
}

} // namespace sorteval
