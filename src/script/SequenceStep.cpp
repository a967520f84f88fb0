/*
 * Decides what one record writes by looking only at its own kind and the kinds on either side.
 * DecideSequenceStep picks the helper for the kind, and each helper returns an element plus an
 * optional report entry. An effect and the record after it are decided in separate calls, so their
 * rules must agree: what the effect draws, the picture or colour after it must not draw again.
 */
#include "script/SequenceStep.h"

#include "model/RecordKind.h"
#include "script/ScriptReport.h"

namespace {

using RecordKind::Animate;
using RecordKind::CrossFade;
using RecordKind::CustomColor;
using RecordKind::FadeIn;
using RecordKind::FadeOut;
using RecordKind::GifAnimation;

SequenceStep Step(ScriptElement element, int message = 0, bool error = false)
{
    return SequenceStep{element, false, message, error};
}

SequenceStep Picture(int prev)
{
    // Two pictures in a row: the second still gets an element, so it appears, but with a warning.
    if (IsPictureKind(prev))
        return Step(ScriptElement::ZeroWipe, ScriptMessage::MissingEffect);
    // The effect before the picture shows it.
    if (prev == FadeIn || prev == CrossFade || IsWipeKind(prev))
        return Step(ScriptElement::None);
    return Step(ScriptElement::ZeroWipe);
}

SequenceStep Color(int prev, int kind)
{
    // A fade out (or, for palette colours, a cross fade) already drew it.
    if (prev == FadeOut || (kind != CustomColor && prev == CrossFade))
        return Step(ScriptElement::None);
    return Step(ScriptElement::Fill);
}

SequenceStep FadeInStep(int prev, int next, bool first)
{
    const int message = ScriptMessage::FadeIn;
    if (IsPictureKind(next)) {
        // A fade in belongs at the start or after a colour. For picture, fade in, picture the
        // middle record becomes a cross fade with a warning, and the last picture then writes
        // nothing.
        if (first || IsColorKind(prev))
            return Step(ScriptElement::FadeIn);
        return Step(IsPictureKind(prev) ? ScriptElement::CrossFade : ScriptElement::FadeIn, message);
    }
    if (IsColorKind(next))
        return Step(ScriptElement::FadeOut, message, true);
    return Step(ScriptElement::None, message, true);
}

SequenceStep FadeOutStep(int prev, int next, bool okBefore)
{
    const int message = ScriptMessage::FadeOut;
    if (IsColorKind(next))
        return okBefore ? Step(ScriptElement::FadeOut) : Step(ScriptElement::FadeOut, message);
    // With no colour to fade to, an entry is made in every case; only a picture before it keeps
    // that a warning.
    SequenceStep step = Step(ScriptElement::FadeOut, message, !IsPictureKind(prev));
    step.toBackground = true;
    return step;
}

SequenceStep CrossFadeStep(int next, bool okBefore)
{
    const int message = ScriptMessage::CrossFade;
    // Without a usable record before it there is nothing to fade from, so a fade in takes its
    // place with a warning.
    if (IsPictureKind(next))
        return okBefore ? Step(ScriptElement::CrossFade) : Step(ScriptElement::FadeIn, message);
    if (IsColorKind(next))
        return Step(ScriptElement::FadeOut, message, true);
    return Step(ScriptElement::None, message, true);
}

SequenceStep WipeStep(int next, bool okBefore)
{
    if (IsPictureKind(next))
        return okBefore ? Step(ScriptElement::Wipe) : Step(ScriptElement::Wipe, ScriptMessage::Wipe);
    return Step(ScriptElement::None, ScriptMessage::Wipe, true);
}

} // namespace

SequenceStep DecideSequenceStep(int prev, int kind, int next, bool first)
{
    // What a fade out, cross fade or wipe may follow. A fade in ignores this and applies its own
    // test, since it expects a colour before it.
    const bool okBefore = first || IsPictureKind(prev) || prev == Animate;
    if (IsPictureKind(kind))
        return Picture(prev);
    if (IsColorKind(kind))
        return Color(prev, kind);
    if (kind == FadeIn)
        return FadeInStep(prev, next, first);
    if (kind == FadeOut)
        return FadeOutStep(prev, next, okBefore);
    if (kind == CrossFade)
        return CrossFadeStep(next, okBefore);
    if (IsWipeKind(kind))
        return WipeStep(next, okBefore);
    if (kind == Animate) {
        if (prev == GifAnimation)
            return Step(ScriptElement::Animate);
        return Step(ScriptElement::None, ScriptMessage::Animate, true);
    }
    // Kinds with no rule above write nothing and report nothing.
    return Step(ScriptElement::None);
}
