#pragma once

#include "editor/RecordDialog.h"

// Edit Animate Effect: the duration of an animation.
class AnimateDialog : public RecordDialog {
    Q_OBJECT

public:
    AnimateDialog(int duration, QWidget* parent);
};
