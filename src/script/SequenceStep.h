#pragma once

// What the script writes for one record, decided from its kind and its
// neighbours' kinds alone. The element's target follows from the element:
// a zero wipe shows the record itself, a fade in, cross fade or wipe shows
// the next record, an animate runs the previous one, a fill uses the
// record's colour and a fade out the next record's colour or the background.
enum class ScriptElement { None, ZeroWipe, Fill, FadeIn, FadeOut, CrossFade, Wipe, Animate };

struct SequenceStep {
    ScriptElement element = ScriptElement::None;
    bool toBackground = false; // a fade out with no colour after it
    int message = 0;           // report entry, 0 for none
    bool countedAsError = false;
};

// prev is the kind before the record (63 before the first), next the kind
// after it (the end mark 0 after the last).
SequenceStep DecideSequenceStep(int prev, int kind, int next, bool first);
