/*
 * Converts between record times in milliseconds and view pixels, using the zoom, the scroll offset
 * and the rows' start times. Drawing goes from time to x; hit testing goes from x back to time, or
 * compares edge positions, with a binary search to pick the row. A trial duration enters through
 * StartOf and DurationOf, so blocks, searches and the total width follow it. Size and zoom changes
 * end in SetScroll, which keeps the offset valid.
 */
#include "editor/TimelineGeometry.h"

#include "model/RecordKind.h"
#include "model/RecordRows.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// The widest presentation a scroll bar (an int) still spans.
constexpr double kMostPixels = double(INT_MAX / 2);

// The smallest index in first..end for which test holds (end when none),
// test being false, then true, along the rows.
template <typename Test> int FirstWhere(int first, int end, Test test)
{
    while (first < end) {
        const int middle = first + (end - first) / 2;
        if (test(middle))
            end = middle;
        else
            first = middle + 1;
    }
    return first;
}

} // namespace

TimelineGeometry::TimelineGeometry(const RecordRows& rows) : m_rows(rows) {}

bool TimelineGeometry::IsEffectKind(int kind)
{
    return IsFadeKind(kind) || IsWipeKind(kind) || IsAnimateKind(kind);
}

void TimelineGeometry::SetViewSize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    SetScroll(m_scroll);
}

void TimelineGeometry::SetZoom(double pixelsPerSecond)
{
    // The floor of 1000 ms keeps an empty list from dividing by zero. The pixel limit matters for
    // very long totals: 5,000,000,000 ms allows about 214.7 pixels per second.
    const double total = double(std::max<long long>(TotalDuration(), 1000));
    const double most = std::min(kMaxZoom, kMostPixels * 1000.0 / total);
    // The lower bound gives way if the limit falls under kMinZoom, as std::clamp needs ordered
    // bounds.
    m_zoom = std::clamp(pixelsPerSecond, std::min(kMinZoom, most), most);
    SetScroll(m_scroll);
}

void TimelineGeometry::ZoomAround(double factor, int x)
{
    // Taken before the zoom changes. At zoom 40, scroll 200 and x 100 the time is 7500 ms;
    // doubling the zoom puts it at pixel 600, so the scroll becomes 500, if MaxScroll allows.
    const double time = (double(x) + m_scroll) * 1000.0 / m_zoom;
    SetZoom(m_zoom * factor);
    SetScroll(int(std::llround(time * m_zoom / 1000.0)) - x);
}

void TimelineGeometry::SetScroll(int pixels)
{
    m_scroll = std::clamp(pixels, 0, MaxScroll());
}

int TimelineGeometry::MaxScroll() const
{
    return int(std::clamp<long long>(ContentWidth() - m_width, 0, INT_MAX));
}

long long TimelineGeometry::ContentWidth() const
{
    return Pixels(TotalDuration()) + kEndRoom;
}

void TimelineGeometry::SetTrial(int row, int ms)
{
    m_trialRow = row;
    m_trialMs = ms;
}

void TimelineGeometry::ClearTrial()
{
    m_trialRow = -1;
    m_trialMs = 0;
}

int TimelineGeometry::RecordCount() const
{
    return m_rows.GetRecordCount();
}

long long TimelineGeometry::StartOf(int row) const
{
    const long long start = m_rows.GetStartTime(row);
    // The trial row keeps its start and later rows shift by the difference: 4500 tried on a row of
    // 3000 moves them 1500 ms. The end mark moves too, which is how TotalDuration includes the
    // trial.
    if (m_trialRow >= 0 && row > m_trialRow)
        return start + m_trialMs - m_rows.GetRowDuration(m_trialRow);
    return start;
}

int TimelineGeometry::DurationOf(int row) const
{
    return row == m_trialRow ? m_trialMs : m_rows.GetRowDuration(row);
}

long long TimelineGeometry::TotalDuration() const
{
    return StartOf(RecordCount());
}

long long TimelineGeometry::Pixels(long long ms) const
{
    return std::llround(double(ms) * m_zoom / 1000.0);
}

int TimelineGeometry::XOfTime(long long ms) const
{
    // Half the int range on each side, so that right - left in BlockRectFrom can't overflow.
    return int(std::clamp<long long>(Pixels(ms) - m_scroll, INT_MIN / 2, INT_MAX / 2));
}

long long TimelineGeometry::TimeAtX(int x) const
{
    return std::max<long long>(std::llround((double(x) + m_scroll) * 1000.0 / m_zoom), 0);
}

QRect TimelineGeometry::BlockRect(int row) const
{
    return BlockRectFrom(row, StartOf(row));
}

QRect TimelineGeometry::BlockRectFrom(int row, long long start) const
{
    const int left = XOfTime(start);
    // Rounding the end as a time, not adding a rounded width, makes this edge equal the next
    // block's left edge.
    const int right = XOfTime(start + DurationOf(row));
    const int laneHeight = std::max(m_height - kLaneTop - kLaneBottomMargin, 8);
    if (IsEffectKind(m_rows.GetRowKind(row)))
        return QRect(left, kLaneTop + laneHeight / 4, std::max(right - left, 0), laneHeight / 2);
    return QRect(left, kLaneTop, std::max(right - left, 0), laneHeight);
}

std::pair<int, int> TimelineGeometry::VisibleRows() const
{
    const int count = RecordCount();
    const long long left = TimeAtX(0);
    const long long right = TimeAtX(m_width);
    // The first block ending at or after the view's left edge, the last
    // starting at or before its right edge.
    const int first = FirstWhere(0, count, [&](int row) { return EndOf(row) >= left; });
    const int end = FirstWhere(first, count, [&](int row) { return StartOf(row) > right; });
    if (first >= end)
        return {0, -1};
    return {first, end - 1};
}

int TimelineGeometry::BlockAt(QPoint pos) const
{
    if (pos.y() < kLaneTop)
        return -1;
    const long long time = TimeAtX(pos.x());
    const int count = RecordCount();
    // The first block ending after the time holds it, unless it starts later.
    const int row = FirstWhere(0, count, [&](int r) { return EndOf(r) > time; });
    // One pixel more on the right absorbs rounding: at zoom 400, unscrolled, a first block of 1001
    // ms has its right edge at x 400, and pixel 400 reads as 1000 ms, still inside it.
    if (row >= count || !BlockRect(row).adjusted(0, 0, 1, 0).contains(pos))
        return -1;
    return row;
}

int TimelineGeometry::EdgeAt(QPoint pos) const
{
    if (pos.y() < kLaneTop || pos.y() >= m_height)
        return -1;
    const int count = RecordCount();
    const int row = FirstWhere(0, count, [&](int r) { return XOfTime(EndOf(r)) >= pos.x() - kEdgeGrip; });
    // The search stops at the first edge no more than the grip left of pos; this drops it if it
    // lies beyond the grip on the right.
    if (row >= count || XOfTime(EndOf(row)) > pos.x() + kEdgeGrip)
        return -1;
    return row;
}

int TimelineGeometry::DurationAtX(int row, int x) const
{
    const long long ms = TimeAtX(x) - m_rows.GetStartTime(row);
    // Half a step added before dividing rounds to the nearest: 1234 ms gives 1200, 1250 gives
    // 1300.
    const long long tenths = (std::max<long long>(ms, 0) + kDurationStep / 2) / kDurationStep;
    return int(std::clamp<long long>(tenths * kDurationStep, kMinDuration, kMaxDuration));
}

long long TimelineGeometry::TickStep(int minSpacing) const
{
    static const long long kSteps[] = {100,     200,     500,     1000,     2000,     5000,    10000,
                                       15000,   30000,   60000,   120000,   300000,   600000,  900000,
                                       1800000, 3600000, 7200000, 18000000, 36000000, 86400000};
    for (long long step : kSteps) {
        // At zoom 40 with 70 pixels asked, 1000 ms spans 40 and is passed over; 2000 ms spans 80
        // and is taken.
        if (double(step) * m_zoom / 1000.0 >= minSpacing)
            return step;
    }
    return kSteps[std::size(kSteps) - 1];
}

std::string FormatRulerTime(long long ms, long long step)
{
    // Minutes aren't wrapped into hours: 3,725,000 ms reads 62:05.
    const long long minutes = ms / 60000;
    const long long seconds = ms / 1000 % 60;
    char text[48];
    if (step < 1000)
        std::snprintf(text, sizeof text, "%lld:%02lld.%lld", minutes, seconds, ms / 100 % 10);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", minutes, seconds);
    return text;
}
