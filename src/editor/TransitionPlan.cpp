/*
 * Finds the neighbouring pictures with no effect between them in a single pass over the rows.
 */
#include "editor/TransitionPlan.h"

#include "model/RecordKind.h"
#include "model/RecordRows.h"

#include <algorithm>

bool IsEffectKind(int kind)
{
    return IsFadeKind(kind) || IsWipeKind(kind) || IsAnimateKind(kind);
}

// scope must be ascending and hold valid rows, as its ends bound the walk. With pictures at 0, 1
// and 3, an effect at 2 and the pictures in scope, the result is {1}.
std::vector<int> MissingTransitions(const RecordRows& rows, const std::vector<int>& scope)
{
    std::vector<int> above;
    if (scope.empty())
        return above;
    std::vector<bool> inScope(static_cast<std::size_t>(rows.GetRowCount()), false);
    for (int row : scope)
        inScope[static_cast<std::size_t>(row)] = true;
    int picture = -1; // the last picture row passed, while in scope
    bool effectSince = false;
    for (int row = scope.front(); row <= scope.back(); ++row) {
        const int kind = rows.GetRowKind(row);
        if (IsEffectKind(kind)) {
            effectSince = true;
        } else if (IsPictureKind(kind)) {
            const bool chosen = inScope[static_cast<std::size_t>(row)];
            if (chosen && picture >= 0 && !effectSince)
                above.push_back(row);
            // A picture outside the scope breaks the chain, so the next one has no partner.
            picture = chosen ? row : -1;
            effectSince = false;
        }
    }
    return above;
}
