#pragma once

class QEvent;
class QFocusEvent;
class QLineEdit;

namespace sorteval {

// Digits only: any other typed character is refused with the warning "Este campo permite
// únicamente el ingreso de números." and never reaches the box. A paste or drop that would
// bring anything but digits is refused whole, without a message.
void installDigitFilter(QLineEdit* box);

// The amount key filter on every typed character, with the session's separators, and the
// amount formatting when the box is left. A paste or drop that would leave anything but an
// amount that fits the box (digits, one decimal separator, no more decimals than `decimals`,
// no more integer digits than the filter allows) is refused whole. A refused key beeps and
// says why in the status line, until the box is left.
void installAmountFilter(QLineEdit* box, int decimals);

// Whether a focus change is the user moving between controls: a message box, another
// application or a list's popup taking the focus for a moment, or handing it back, is none.
bool movesBetweenControls(const QFocusEvent* event);

// Whether an event is the focus leaving a field for another control (movesBetweenControls).
bool leavesTheField(const QEvent* event);

} // namespace sorteval
