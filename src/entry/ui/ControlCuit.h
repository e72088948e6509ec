#pragma once

#include <QLineEdit>

namespace sorteval {

// The CUIT entry box: shows "##-########-#" while typing and gives the plain digits. When the
// user leaves it after typing a CUIT whose check digit fails (or an incomplete one), it shows
// "CUIT Inválida" in the error box and takes the focus back with the digits kept, so the user
// corrects the one that is wrong. A CUIT put in by the program is not judged again.
class ControlCuit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit ControlCuit(QWidget* parent = nullptr);

    // The digits without separators; empty when there are none. Hides QLineEdit::text(),
    // which gives the shown form.
    QString text() const;
    // Digits with or without separators; an empty text clears the box.
    void setText(const QString& cuit);

    // False, with "CUIT Inválida" shown, while the box holds a typed CUIT that does not
    // verify: an accept must not store what leaving the box refused.
    bool verifyCuit();

signals:
    // Each time the box is left with a CUIT it accepts (or none).
    void lostFocus();

protected:
    // Entered empty, by the keyboard or a click anywhere in the mask, the caret starts at the
    // first digit so that what is typed fills the mask from the left.
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void caretToStartIfEmpty();
};

} // namespace sorteval
