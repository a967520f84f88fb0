#pragma once

#include <QPoint>
#include <QRect>

#include <string>
#include <utility>

class RecordRows;

// Where the timeline puts things: time runs left to right at a zoom in
// pixels per second, from a scroll offset in pixels; below a ruler, one
// block per record, its left edge at the record's start and its width its
// duration. A picture's or a colour's block fills the lane; an effect's is a
// band across its middle, the span over which it runs between the blocks it
// joins. The end mark has no block. Everything here reads the rows' start
// times (GetStartTime) and durations as they are asked for: the blocks in
// view are found by binary search over the start times, so nothing walks
// every row. While an edge is dragged, one row may show a trial duration in
// place of its own, and the blocks after it move with it.
class TimelineGeometry {
public:
    static constexpr int kRulerHeight = 20;
    static constexpr int kLaneTop = kRulerHeight + 4;
    static constexpr int kLaneBottomMargin = 4;
    // How far from a block's right edge a press still takes the edge.
    static constexpr int kEdgeGrip = 4;
    // Room after the last block, for its edge to be taken and dragged on.
    static constexpr int kEndRoom = 80;
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 400.0;
    static constexpr double kDefaultZoom = 40.0;
    // A dragged duration: the record dialogs' limits, in tenths of a second.
    static constexpr int kMinDuration = 100;
    static constexpr int kMaxDuration = 120000;
    static constexpr int kDurationStep = 100;

    explicit TimelineGeometry(const RecordRows& rows);

    // The kinds drawn as a band between blocks: fades, wipes, pushes, animate.
    static bool IsEffectKind(int kind);

    // The view's size in pixels; the lane is what the ruler leaves.
    void SetViewSize(int width, int height);
    int ViewWidth() const { return m_width; }
    int ViewHeight() const { return m_height; }

    double Zoom() const { return m_zoom; }
    // Clamped to kMinZoom..kMaxZoom, and low enough that the whole
    // presentation fits a scroll bar's range.
    void SetZoom(double pixelsPerSecond);
    // Zooms by factor, keeping the time under view x where it is.
    void ZoomAround(double factor, int x);
    int Scroll() const { return m_scroll; }
    // Clamped to 0..MaxScroll().
    void SetScroll(int pixels);
    int MaxScroll() const;
    // The whole presentation in pixels, with the room after its end.
    long long ContentWidth() const;

    // A drag in progress: row shows ms as its duration.
    void SetTrial(int row, int ms);
    void ClearTrial();
    int TrialRow() const { return m_trialRow; }
    int TrialDuration() const { return m_trialMs; }

    // Start and duration of row as drawn (with the trial).
    long long StartOf(int row) const;
    int DurationOf(int row) const;
    long long TotalDuration() const;

    // View x of a time, and the time at view x (0 at the least).
    int XOfTime(long long ms) const;
    long long TimeAtX(int x) const;

    // The block of a record row in view coordinates.
    QRect BlockRect(int row) const;
    // The same for a row known to start at start (StartOf): what a walk
    // along the rows in view uses, adding up their durations as it goes.
    QRect BlockRectFrom(int row, long long start) const;
    // The record rows whose blocks meet the view: first and last, or
    // {0, -1} when none does.
    std::pair<int, int> VisibleRows() const;
    // The record row whose block is under pos, or -1.
    int BlockAt(QPoint pos) const;
    // The record row whose right edge is within kEdgeGrip of pos (in the
    // lane), or -1; of edges that meet there, the first row's.
    int EdgeAt(QPoint pos) const;
    // The duration row gets when its right edge is dragged to view x: to
    // the nearest tenth of a second, within the dialogs' limits.
    int DurationAtX(int row, int x) const;

    // The ruler: the time between two ticks, so that they stand at least
    // minSpacing pixels apart.
    long long TickStep(int minSpacing = 70) const;

private:
    int RecordCount() const;
    // The end of row (the start of the next), with the trial.
    long long EndOf(int row) const { return StartOf(row) + DurationOf(row); }
    long long Pixels(long long ms) const;

    const RecordRows& m_rows;
    int m_width = 0;
    int m_height = 0;
    double m_zoom = kDefaultZoom;
    int m_scroll = 0;
    int m_trialRow = -1;
    int m_trialMs = 0;
};

// A ruler label: minutes and seconds ("1:05"), with tenths when the ticks
// stand closer than a second ("0:02.5").
std::string FormatRulerTime(long long ms, long long step);
