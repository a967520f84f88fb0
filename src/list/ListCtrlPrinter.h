#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

class QAbstractItemModel;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// Prints a list as a table: one printed row per list row, with the list's
// columns in their order, the column headings, the image a cell reports
// (for the record list, always the kind icon of the first column, never a
// thumbnail or badge the list shows in its place), a page header with the program's name
// and version on the left and the document's title on the right, and the
// footer "Page N of M". It draws with a QPainter on any paged device (a
// QPrinter, a QPdfWriter, the preview's printer) and needs no widgets: the
// list is a model, with the widths its columns have on the screen.
class CListCtrlPrinter {
public:
    // A column as the screen shows it: the model's column and its width in
    // screen pixels.
    struct Column {
        int section;
        int width;
    };
    // The layout Begin computes, in device units of the printer.
    struct Layout {
        int rowsPerPage = 0;
        int pageCount = 0;
        int itemCount = 0;
        int headerLineHeight = 0;
        int footerLineHeight = 0;
        int headingLineHeight = 0;
        int rowLineHeight = 0;
        double scale = 0;
        QRect page, content, headerBand, footerBand, body;
    };

    static constexpr int kLeftMargin = 200;
    static constexpr int kTopMargin = 150;
    static constexpr int kRightMargin = 200;
    static constexpr int kBottomMargin = 150;
    static constexpr int kHeaderLines = 2;
    static constexpr int kFooterLines = 2;
    static constexpr int kBarHeight = 5;
    static constexpr int kCellIndent = 15; // screen pixels between a column's boundary and its text

    // "Slidewright, ver. 1.9 (build 123)" for this program.
    static QString ProgramHeaderText();

    // The list to print: its columns in the order shown, and the average
    // character width of the list's font on the screen.
    void SetList(const QAbstractItemModel* model, std::vector<Column> columns, double screenCharWidth);
    void SetHeaderText(const QString& text) { m_headerText = text; }
    void SetTitleText(const QString& text) { m_titleText = text; }
    const QString& TitleText() const { return m_titleText; }

    // Forgets the layout of the last print.
    void Prepare();
    // Measures the fonts on the device and lays the pages out.
    void Begin(QPaintDevice& device);
    const Layout& GetLayout() const { return m_layout; }
    // Draws page (1-based): header, headings and rows, footer.
    void PrintPage(QPainter& painter, int page) const;
    // Begin, then pages first to last (clamped to the page count; 0 for the
    // last page), each on a new page of the device. False when the device
    // cannot be painted on.
    bool Print(QPagedPaintDevice& device, int first = 1, int last = 0);

private:
    struct MeasuredFont {
        QFont font;
        double charWidth = 0;
        int lineHeight = 0;
    };
    MeasuredFont Measure(const QFont& font, QPaintDevice& device) const;
    void PrintHeader(QPainter& painter) const;
    void PrintHeadings(QPainter& painter) const;
    void PrintRows(QPainter& painter, int page) const;
    void PrintFooter(QPainter& painter, int page) const;
    // The cells' spans across the body, in column order.
    std::vector<QRect> CellSpans(int top, int height) const;
    void PrintCell(QPainter& painter, const QRect& cell, int row, int section) const;
    Qt::Alignment ColumnAlignment(int section) const;

    const QAbstractItemModel* m_model = nullptr;
    std::vector<Column> m_columns;
    double m_screenCharWidth = 1;
    QString m_headerText;
    QString m_titleText;
    MeasuredFont m_headerFont, m_footerFont, m_headingFont, m_rowFont;
    Layout m_layout;
};

// The printer's fonts: Arial where it is installed, else the platform's
// sans-serif family, in the given points and weight.
QFont PrinterFont(int points, bool bold);
