/*
 * Prints a list model as a paged table, working in the device's own units. SetList supplies the
 * model and the screen widths of its columns; Begin then measures the fonts on the target device
 * and derives the bands, the scale and the page count, which the drawing methods only read. Print
 * runs Begin and walks the pages, while a caller that uses PrintPage directly has to call Begin
 * first. Headings and rows take their horizontal positions from the same CellSpans, which keeps
 * them in line with each other.
 */
#include "list/ListCtrlPrinter.h"

#include "base/Version.h"
#include "list/RecordListModel.h"

#include <QAbstractItemModel>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// The text every font is measured with: its width / 52 is the font's
// character width.
constexpr const char* kMeasureText = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
constexpr int kMeasureLength = 52;
// Further columns are dropped by SetList.
constexpr int kMostColumns = 100;
constexpr int kLongestCaption = 1024;

// The image a cell reports, as a picture of the given height and its width
// in proportion; null when there is none.
QPixmap CellImage(const QVariant& decoration, int height)
{
    // scaledToHeight and the icon's size need a height of at least 1.
    if (height <= 0)
        return QPixmap();
    if (decoration.userType() == QMetaType::QIcon) {
        const QIcon icon = decoration.value<QIcon>();
        // The box is 16 times as wide as high, so for ordinary shapes the height is the limit and
        // a wide icon keeps its proportions.
        return icon.isNull() ? QPixmap() : icon.pixmap(icon.actualSize(QSize(height * 16, height)));
    }
    QImage image;
    if (decoration.userType() == QMetaType::QPixmap)
        image = decoration.value<QPixmap>().toImage();
    else if (decoration.userType() == QMetaType::QImage)
        image = decoration.value<QImage>();
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image.scaledToHeight(height, Qt::SmoothTransformation));
}

} // namespace

QFont PrinterFont(int points, bool bold)
{
    // Looked up once per process; a font installed later is not noticed.
    static const bool hasArial = QFontDatabase::hasFamily(QStringLiteral("Arial"));
    QFont font(hasArial ? QStringLiteral("Arial") : QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

QString CListCtrlPrinter::ProgramHeaderText()
{
    // The number packs the version above bit 16, the next part in bits 8 to 15 and the build in
    // the low byte: 0x0001097B reads as 1.9, build 123.
    const std::uint32_t number = GetProgramVersionNumber();
    return QStringLiteral("%1, ver. %2.%3 (build %4)")
        .arg(QLatin1String(kApplicationName))
        .arg(number >> 16)
        .arg((number >> 8) & 255u)
        .arg(number & 255u);
}

// The model is kept as a bare pointer and not owned, so it has to live until the last page is
// drawn. A null model is allowed and prints a page with header and footer only.
void CListCtrlPrinter::SetList(const QAbstractItemModel* model, std::vector<Column> columns, double screenCharWidth)
{
    m_model = model;
    if (columns.size() > std::size_t{kMostColumns})
        columns.resize(kMostColumns);
    m_columns = std::move(columns);
    // Begin divides by this width, so zero or a negative value becomes 1.
    m_screenCharWidth = screenCharWidth > 0 ? screenCharWidth : 1;
}

void CListCtrlPrinter::Prepare()
{
    m_layout = Layout{};
    m_headerFont = m_footerFont = m_headingFont = m_rowFont = MeasuredFont{};
}

CListCtrlPrinter::MeasuredFont CListCtrlPrinter::Measure(const QFont& font, QPaintDevice& device) const
{
    // Measured against the device, because the same point size takes more units on a printer than
    // on a screen.
    const QFontMetricsF metrics(font, &device);
    MeasuredFont measured;
    measured.font = font;
    measured.charWidth = metrics.horizontalAdvance(QLatin1String(kMeasureText)) / kMeasureLength;
    // Rounded up so that lines do not overlap, and at least 1 because Begin divides by the row's
    // line height.
    measured.lineHeight = std::max(1, int(std::ceil(metrics.height())));
    return measured;
}

void CListCtrlPrinter::Begin(QPaintDevice& device)
{
    m_headerFont = Measure(PrinterFont(12, true), device);
    m_footerFont = Measure(PrinterFont(10, false), device);
    m_headingFont = Measure(PrinterFont(9, true), device);
    m_rowFont = Measure(PrinterFont(10, false), device);

    Layout& layout = m_layout;
    layout.headerLineHeight = m_headerFont.lineHeight;
    layout.footerLineHeight = m_footerFont.lineHeight;
    layout.headingLineHeight = m_headingFont.lineHeight;
    layout.rowLineHeight = m_rowFont.lineHeight;
    layout.page = QRect(0, 0, device.width(), device.height());
    // The margins are device units, so their size on paper depends on the device's resolution.
    layout.content = layout.page.adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
    const QRect& content = layout.content;
    layout.headerBand = QRect(content.left(), content.top(), content.width(), layout.headerLineHeight * kHeaderLines);
    const int footerHeight = layout.footerLineHeight * kFooterLines;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 here and the - 1 where
    // the body ends above the footer.
    layout.footerBand = QRect(content.left(), content.bottom() + 1 - footerHeight, content.width(), footerHeight);
    layout.body = QRect(QPoint(content.left(), layout.headerBand.bottom() + 1),
                        QPoint(content.right(), layout.footerBand.top() - 1));
    // Device units per screen pixel, taken from the character widths so that a column holds about
    // as much text as on the screen. With 60 units against 6 pixels the scale is 10, and a column
    // of 80 pixels prints 800 units wide.
    layout.scale = m_rowFont.charWidth / m_screenCharWidth;
    // The row count is taken once here; rows added to the model later are not printed until Begin
    // runs again.
    layout.itemCount = m_model ? m_model->rowCount() : 0;
    const int rowLine = layout.rowLineHeight;
    // Two lines are set aside, one for the headings and an empty one below them. A body of 1000
    // units with lines of 30 holds (1000 - 60) / 30 = 31 rows. At least one row is assumed even on
    // a tiny page, which keeps the division below valid.
    layout.rowsPerPage = std::max(1, (layout.body.height() - 2 * rowLine) / rowLine);
    // Rounds up: 70 rows at 31 a page give (70 + 30) / 31 = 3 pages. An empty list still has one
    // page.
    layout.pageCount = std::max(1, (layout.itemCount + layout.rowsPerPage - 1) / layout.rowsPerPage);
}

bool CListCtrlPrinter::Print(QPagedPaintDevice& device, int first, int last)
{
    Begin(device);
    // Clamping needs the page count, so it follows Begin. Of 3 pages, a request for 2 to 0 prints
    // 2 and 3, and one for 5 to 1 prints page 3 alone, since last is never below first.
    first = std::clamp(first, 1, m_layout.pageCount);
    last = last <= 0 ? m_layout.pageCount : std::clamp(last, first, m_layout.pageCount);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = first; page <= last; ++page) {
        // The device already stands on its first page when painting begins, so a new one is asked
        // for only between pages.
        if (page > first && !device.newPage())
            return false;
        PrintPage(painter, page);
    }
    return painter.end();
}

void CListCtrlPrinter::PrintPage(QPainter& painter, int page) const
{
    // Saved and restored around the page, so fonts and pens set here do not leak into the caller's
    // painter.
    painter.save();
    PrintHeader(painter);
    PrintHeadings(painter);
    PrintRows(painter, page);
    PrintFooter(painter, page);
    painter.restore();
}

void CListCtrlPrinter::PrintHeader(QPainter& painter) const
{
    const QRect& band = m_layout.headerBand;
    const int line = m_layout.headerLineHeight;
    // The bar lies in the middle of the band's second line, below the texts: with lines of 40
    // units it starts 60 below the top.
    painter.fillRect(QRect(band.left(), band.top() + line * 3 / 2, band.width(), kBarHeight), Qt::black);
    painter.setFont(m_headerFont.font);
    painter.setPen(Qt::black);
    const QRect firstLine(band.left(), band.top(), band.width(), line);
    painter.drawText(firstLine, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_headerText);
    painter.drawText(firstLine, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_titleText);
}

void CListCtrlPrinter::PrintFooter(QPainter& painter, int page) const
{
    const QRect& band = m_layout.footerBand;
    painter.fillRect(QRect(band.left(), band.top() + m_layout.headerLineHeight / 2, band.width(), kBarHeight),
                     Qt::black);
    painter.setFont(m_footerFont.font);
    painter.setPen(Qt::black);
    const int line = m_layout.footerLineHeight;
    // The page number stands in the last line of the band.
    const QRect lastLine(band.left(), band.top() + line * (kFooterLines - 1), band.width(), line);
    painter.drawText(lastLine, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     QStringLiteral("Page %1 of %2").arg(page).arg(m_layout.pageCount));
}

std::vector<QRect> CListCtrlPrinter::CellSpans(int top, int height) const
{
    std::vector<QRect> spans;
    const QRect& body = m_layout.body;
    const double scale = m_layout.scale;
    // The left boundary of the current column, counted from the body's left edge in device units.
    int before = 0;
    for (const Column& column : m_columns) {
        const int width = int(column.width * scale);
        const int left = body.left() + before + int(kCellIndent * scale);
        // A column that runs over the body is cut at its right edge; columns are not moved to
        // another page.
        const int right = std::min(body.left() + before + width, body.right());
        // When nothing is left after the indent, the right end falls one before the left, which
        // gives a width of 0 that PrintCell skips. At scale 10 with the body at 200, a first
        // column of 80 pixels spans 350 to 999.
        spans.emplace_back(QPoint(left, top), QPoint(std::max(left, right) - 1, top + height - 1));
        before += width;
    }
    return spans;
}

Qt::Alignment CListCtrlPrinter::ColumnAlignment(int section) const
{
    const QVariant alignment = m_model->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole);
    // Only the horizontal part of the model's alignment counts. A column that names none is set to
    // the left, and the text is centred vertically in its line in either case.
    const Qt::Alignment horizontal =
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
    return (horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter;
}

void CListCtrlPrinter::PrintHeadings(QPainter& painter) const
{
    if (!m_model)
        return;
    painter.setFont(m_headingFont.font);
    painter.setPen(Qt::black);
    // The headings take the height of a row line, since Begin reserves the space above the rows in
    // row lines.
    const std::vector<QRect> spans = CellSpans(m_layout.body.top(), m_layout.rowLineHeight);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const int section = m_columns[i].section;
        const QString caption =
            m_model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString().left(kLongestCaption);
        painter.save();
        // Clipping keeps a long caption out of the next column.
        painter.setClipRect(spans[i]);
        painter.drawText(spans[i], int(ColumnAlignment(section)) | Qt::TextSingleLine, caption);
        painter.restore();
    }
}

void CListCtrlPrinter::PrintRows(QPainter& painter, int page) const
{
    if (!m_model)
        return;
    painter.setFont(m_rowFont.font);
    painter.setPen(Qt::black);
    const int perPage = m_layout.rowsPerPage;
    const int first = (page - 1) * perPage;
    const int end = std::min(first + perPage, m_layout.itemCount);
    for (int row = first; row < end; ++row) {
        // The + 2 skips the heading line and the empty line. With 31 rows a page, row 33 is the
        // third on page 2 and starts 4 lines below the body's top.
        const int top = m_layout.body.top() + (row % perPage + 2) * m_layout.rowLineHeight;
        const std::vector<QRect> spans = CellSpans(top, m_layout.rowLineHeight);
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            PrintCell(painter, spans[i], row, m_columns[i].section);
    }
}

void CListCtrlPrinter::PrintCell(QPainter& painter, const QRect& cell, int row, int section) const
{
    if (cell.width() <= 0)
        return;
    const QModelIndex index = m_model->index(row, section);
    QRect textRect = cell;
    painter.save();
    painter.setClipRect(cell);
    // The record list prints its kind icons, never the thumbnails or badges
    // it may show; another model prints the image it shows.
    QVariant decoration = m_model->data(index, CRecordListModel::KindIconRole);
    if (!decoration.isValid())
        decoration = m_model->data(index, Qt::DecorationRole);
    const QPixmap image = CellImage(decoration, cell.height());
    if (!image.isNull()) {
        // Scaled to the full cell height in proportion: an image of 32 by 16 in a cell 40 high is
        // drawn 80 wide. The clip cuts whatever passes the cell's edge.
        const QRect imageRect(cell.left(), cell.top(), image.width() * cell.height() / std::max(1, image.height()),
                              cell.height());
        painter.drawPixmap(imageRect, image);
        // The text starts half a character after the image; without an image it uses the whole
        // cell.
        textRect.setLeft(imageRect.right() + 1 + int(m_rowFont.charWidth / 2));
    }
    painter.drawText(textRect, int(ColumnAlignment(section)) | Qt::TextSingleLine,
                     m_model->data(index, Qt::DisplayRole).toString());
    painter.restore();
}
