#include "preview/DisplayLink.h"

std::string FindDisplayLink(const RealPixTimeline& timeline, int ms)
{
    const RealPixEffect* last = nullptr;
    for (const RealPixEffect& effect : timeline.effects) {
        // Effects run in document order, but a later one may start earlier.
        if (effect.start <= ms && effect.start <= timeline.head.duration && (!last || effect.start >= last->start))
            last = &effect;
    }
    return last && !last->url.empty() ? last->url : timeline.head.url;
}
