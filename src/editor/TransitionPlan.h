#pragma once

#include <vector>

class RecordRows;

// Where Transitions Between Pictures puts its effects: above every picture
// row of scope (record rows in list order) whose nearest picture above it
// is in scope too, when no effect (a fade, wipe, push or animation) stands
// between the two. The rows are in list order, as the rows are now.
std::vector<int> MissingTransitions(const RecordRows& rows, const std::vector<int>& scope);

// Whether a row of this kind is an effect: a fade, wipe, push or animation.
bool IsEffectKind(int kind);
