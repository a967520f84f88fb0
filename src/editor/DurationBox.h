#pragma once

#include <optional>

class QDialog;
class QFormLayout;
class QLineEdit;

// What the dialogs that take one duration in seconds share (Set Duration,
// Transitions Between Pictures).

// The box's duration in milliseconds; nothing when it is refused, after a
// warning that says why, with the box focused and its text selected.
std::optional<int> ReadDurationBox(QLineEdit& box);
// Lays the dialog out: the form, then OK and Cancel, at a fixed size.
void LayOutWithOkCancel(QDialog& dialog, QFormLayout* form);
