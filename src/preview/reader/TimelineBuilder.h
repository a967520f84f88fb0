#pragma once

#include "preview/reader/RealPixTag.h"
#include "preview/reader/RealPixTimeline.h"

#include <cstddef>
#include <map>
#include <vector>

// Builds the timeline one element at a time, in document order, as the
// parser reads them; Finish checks what needs the whole script (targets
// declared later, the clip's end). Elements before the head wait for it: the
// time format it names applies to every other element.
class TimelineBuilder {
public:
    explicit TimelineBuilder(RealPixTimeline& timeline) : m_timeline(timeline) {}

    // An element below the root; parent is the element it stands inside
    // (empty for one directly below <imfl>).
    void Add(RealPixTag tag, const std::string& parent);
    void Finish();

private:
    struct EffectSyntax;

    void Read(const RealPixTag& tag);
    void ReadHead(const RealPixTag& tag);
    void ReadImage(const RealPixTag& tag);
    void ReadEffect(const RealPixTag& tag, const EffectSyntax& syntax);
    void CheckTargets();
    void CheckEnd(int headDuration);
    void Warn(int line, const std::string& message);
    static const std::vector<EffectSyntax>& GetEffectSyntax();

    RealPixTimeline& m_timeline;
    bool m_hasHead = false;
    std::vector<RealPixTag> m_beforeHead;
    std::map<int, std::size_t> m_declaredAt; // handle -> effects read before its declaration
};
