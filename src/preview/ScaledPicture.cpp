#include "preview/ScaledPicture.h"

#include "base/ui/CoreText.h"

#include <QFile>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// No chunk may claim more than this; text and unknown chunks are skipped.
constexpr png_alloc_size_t kMaxPngChunk = png_alloc_size_t{8} << 20;
constexpr png_uint_32 kMaxPngSide = 1'000'000;
// Past this many pixels a PNG would take minutes to read through, however
// small it is shrunk: Qt's reader refuses it, saying why.
constexpr qint64 kMaxShrunkPngPixels = qint64{256} << 20;

struct PngFailure {
    char message[200] = "";
};

void PngError(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Sums of the source pixels falling into each picture pixel of one row of
// the shrunk picture, premultiplied by alpha.
class RowBand {
public:
    RowBand(int sourceWidth, int width) : m_columns(std::size_t(sourceWidth)), m_sums(std::size_t(width) * 4)
    {
        for (int x = 0; x < sourceWidth; ++x)
            m_columns[std::size_t(x)] = int(qint64(x) * width / sourceWidth);
        m_counts.assign(std::size_t(width), 0);
        for (int column : m_columns)
            ++m_counts[std::size_t(column)];
    }

    void Add(const png_byte* rgba)
    {
        for (std::size_t x = 0; x < m_columns.size(); ++x, rgba += 4) {
            std::uint64_t* sum = &m_sums[std::size_t(m_columns[x]) * 4];
            const unsigned alpha = rgba[3];
            sum[0] += rgba[0] * alpha;
            sum[1] += rgba[1] * alpha;
            sum[2] += rgba[2] * alpha;
            sum[3] += alpha;
        }
        ++m_rows;
    }

    // Writes the averages into line and starts the next band.
    void Flush(QRgb* line, bool opaque)
    {
        for (std::size_t x = 0; x < m_counts.size(); ++x) {
            std::uint64_t* sum = &m_sums[x * 4];
            const std::uint64_t count = std::uint64_t(m_counts[x]) * std::uint64_t(m_rows);
            const auto channel = [count](std::uint64_t value) {
                return int((value + count * 255 / 2) / (count * 255));
            };
            const int alpha = int((sum[3] + count / 2) / count);
            line[x] = opaque ? qRgb(channel(sum[0]), channel(sum[1]), channel(sum[2]))
                             : qRgba(channel(sum[0]), channel(sum[1]), channel(sum[2]), alpha);
            sum[0] = sum[1] = sum[2] = sum[3] = 0;
        }
        m_rows = 0;
    }

private:
    std::vector<int> m_columns; // the picture column of each source column
    std::vector<int> m_counts;  // source columns in each picture column
    std::vector<std::uint64_t> m_sums;
    int m_rows = 0;
};

// libpng reads through Qt's file, which opens any name on every system.
void ReadFromFile(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<QFile*>(png_get_io_ptr(png));
    if (file->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "the file ends before the picture does");
}

// The PNG at path shrunk to wanted, read one row at a time. False (image
// untouched) for an interlaced PNG, whose rows come in passes: Qt's reader
// takes it. On a damaged file, false with problem set.
bool ReadShrunkPng(const QString& path, const QSize& wanted, QImage& image, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    PngFailure failure;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    std::vector<png_byte> row;
    std::unique_ptr<RowBand> band;
    QImage shrunk;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (problem)
            *problem = FromCoreText(failure.message);
        return true;
    }
    png_set_read_fn(png, &file, ReadFromFile);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_chunk_malloc_max(png, kMaxPngChunk);
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int width = int(png_get_image_width(png, info));
    const int height = int(png_get_image_height(png, info));
    const int type = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool opaque = (type & PNG_COLOR_MASK_ALPHA) == 0 && !transparency;
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png); // palette to RGB, grey to 8 bits, transparency to alpha
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    row.resize(png_get_rowbytes(png, info));
    if (row.size() != std::size_t(width) * 4)
        png_error(png, "unexpected row layout");
    shrunk = QImage(wanted, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (shrunk.isNull())
        png_error(png, "out of memory");
    band = std::make_unique<RowBand>(width, wanted.width());
    int line = 0;
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        band->Add(row.data());
        const int next = y + 1 < height ? int(qint64(y + 1) * wanted.height() / height) : wanted.height();
        if (next != line) {
            band->Flush(reinterpret_cast<QRgb*>(shrunk.scanLine(line)), opaque);
            line = next;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    image = std::move(shrunk);
    return true;
}

// Why Qt's reader gave no picture.
QString DescribeFailure(const QImageReader& reader, const QSize& natural)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (limit > 0 && natural.isValid() && qint64(natural.width()) * natural.height() * 4 > limit)
        return QStringLiteral("it is %1 x %2 pixels, more than the decoder's %3 MB allow")
            .arg(natural.width())
            .arg(natural.height())
            .arg(QImageReader::allocationLimit());
    return reader.errorString();
}

} // namespace

QImage ReadScaledPicture(QImageReader& reader, const QSize& wanted, QString* problem)
{
    const QSize natural = reader.size();
    const bool shrinks = wanted.isValid() && !wanted.isEmpty() && natural.isValid() &&
                         (wanted.width() < natural.width() || wanted.height() < natural.height());
    QImage image;
    // Each pixel of the shrunk PNG averages one source pixel or more.
    const bool smaller = shrinks && wanted.width() <= natural.width() && wanted.height() <= natural.height() &&
                         qint64(natural.width()) * natural.height() <= kMaxShrunkPngPixels;
    if (smaller && reader.format() == "png" && !reader.fileName().isEmpty()) {
        QString failure;
        if (ReadShrunkPng(reader.fileName(), wanted, image, &failure)) {
            if (image.isNull() && problem)
                *problem = failure;
            return image;
        }
    }
    if (shrinks)
        reader.setScaledSize(wanted);
    image = reader.read();
    if (image.isNull() && problem)
        *problem = DescribeFailure(reader, natural);
    return image;
}
