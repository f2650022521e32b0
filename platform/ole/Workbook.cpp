/*
 * Holds a one-sheet workbook in memory and writes it as an .xlsx file through the xlsxwriter
 * library, which is opened with dlopen on first use. The setters check each position against
 * MaxCols and MaxRows. Cells go into FCells under Key(col, row), and equal styles share one index
 * in FStyles; merges, widths, heights, page breaks and pictures are kept beside them. SaveAs hands
 * a temporary file name to WriteTo, which replays the stored state into the writer in this order:
 * page setup, merges, cells, pictures (encoded by EncodePng), selection, close. TFormatCache
 * builds each writer format once per distinct style and border combination.
 */
#include "platform/ole/Workbook.h"

#include <dlfcn.h>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <xlsxwriter.h>
#include <zlib.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/SaveTemp.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace {

// --- the workbook writer, loaded on first use ---------------------------------------------------
// Linked in, the writer and the zip and crypto libraries it needs would be loaded and bound at
// every start of the program, though only an Excel export uses them.

#define KAROMIL_LXW_FUNCTIONS(X)         \
    X(format_set_align)                  \
    X(format_set_bg_color)               \
    X(format_set_bold)                   \
    X(format_set_bottom)                 \
    X(format_set_font_color)             \
    X(format_set_font_name)              \
    X(format_set_font_size)              \
    X(format_set_italic)                 \
    X(format_set_left)                   \
    X(format_set_pattern)                \
    X(format_set_right)                  \
    X(format_set_rotation)               \
    X(format_set_text_wrap)              \
    X(format_set_top)                    \
    X(format_set_underline)              \
    X(lxw_strerror)                      \
    X(lxw_workbook_free)                 \
    X(workbook_add_format)               \
    X(workbook_add_worksheet)            \
    X(workbook_close)                    \
    X(workbook_new)                      \
    X(worksheet_insert_image_buffer_opt) \
    X(worksheet_merge_range)             \
    X(worksheet_set_column)              \
    X(worksheet_set_h_pagebreaks)        \
    X(worksheet_set_landscape)           \
    X(worksheet_set_margins)             \
    X(worksheet_set_portrait)            \
    X(worksheet_set_row)                 \
    X(worksheet_set_selection)           \
    X(worksheet_write_blank)             \
    X(worksheet_write_number)            \
    X(worksheet_write_string)

// One pointer per function in the list, typed by decltype of the header's own declaration, so
// every call through it has the signature the header gives.
struct TLxwApi {
#define KAROMIL_LXW_POINTER(f) decltype(&::f) f = nullptr;
    KAROMIL_LXW_FUNCTIONS(KAROMIL_LXW_POINTER)
#undef KAROMIL_LXW_POINTER
};

// The writer's functions; raises when the library or one of them is missing (no workbook can
// be written then, and nothing else depends on it).
const TLxwApi& Lxw() {
    // If the lambda throws, the static is left uninitialised, so the next call to Lxw tries to
    // load the library again.
    static const TLxwApi api = [] {
        TLxwApi a;
        // RTLD_NOW binds every symbol when the library is opened, so a missing dependency fails
        // here, before any file is written.
        void* lib = dlopen(KAROMIL_XLSXWRITER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::string why = "Sešit Excel nelze zapsat: chybí knihovna pro zápis sešitů (";
            why.append(dlerror()).append(").");
            throw EWriteError(why);
        }
// The name is stringised into the message, so the first missing function is the one reported.
#define KAROMIL_LXW_RESOLVE(f)                             \
    a.f = reinterpret_cast<decltype(a.f)>(dlsym(lib, #f)); \
    if (!a.f) throw EWriteError("Sešit Excel nelze zapsat: knihovna pro zápis sešitů nemá funkci " #f ".");
        KAROMIL_LXW_FUNCTIONS(KAROMIL_LXW_RESOLVE)
#undef KAROMIL_LXW_RESOLVE
        return a;
    }();
    return api;
}

// Reports 1-based positions: col 0 with row -1 reads as "(1, 0)".
void CheckCell(int col, int row) {
    if (col < 0 || col >= TWorkbook::MaxCols || row < 0 || row >= TWorkbook::MaxRows)
        throw EOleError(
            "Cell (" + std::to_string(col + 1) + ", " + std::to_string(row + 1) + ") lies outside the sheet");
}

// Once the range is known to be non-empty, checking the first and last corners puts every cell
// between them inside the sheet.
void CheckRange(const TSheetRange& r) {
    if (r.Cols < 1 || r.Rows < 1) throw EOleError("Empty cell range");
    CheckCell(r.Col, r.Row);
    CheckCell(r.LastCol(), r.LastRow());
}

// The first `limit` characters of a UTF-8 text (a cut never splits a character).
std::string CutToCharacters(const std::string& text, size_t limit) {
    // Counts only the bytes that start a character, skipping continuation bytes (10xxxxxx). For
    // "aé b" with limit 2, the cut falls at the space (byte 3) and gives "aé".
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((uint8_t(text[i]) & 0xC0) == 0x80) continue;
        if (chars == limit) return text.substr(0, i);
        ++chars;
    }
    return text;
}

}  // namespace

// Linear search, so a style added twice gets the index it got the first time, and indices already
// handed out never change.
int TWorkbook::AddStyle(const TSheetStyle& style) {
    for (size_t i = 0; i < FStyles.size(); ++i)
        if (FStyles[i] == style) return int(i);
    FStyles.push_back(style);
    return int(FStyles.size() - 1);
}

// Inserts an empty cell on the first access to a position.
TSheetCell& TWorkbook::At(int col, int row) {
    CheckCell(col, row);
    return FCells[Key(col, row)];
}

void TWorkbook::SetText(int col, int row, const std::string& text) {
    TSheetCell& c = At(col, row);
    c.Kind = TSheetCell::ckText;
    // Longer text keeps only its first MaxTextLength characters.
    c.Text = CutToCharacters(text, MaxTextLength);
}

void TWorkbook::SetNumber(int col, int row, double value) {
    TSheetCell& c = At(col, row);
    // NaN and infinities are stored as blank cells, so WriteTo writes them as blanks; the value is
    // still kept in Number.
    c.Kind = std::isfinite(value) ? TSheetCell::ckNumber : TSheetCell::ckBlank;
    c.Number = value;
    c.Text.clear();
}

void TWorkbook::ApplyStyle(const TSheetRange& range, int style) {
    CheckRange(range);
    // -1 means "no style": TFormatCache treats any negative style as unstyled.
    if (style < -1 || style >= StyleCount()) throw EOleError("Unknown cell style " + std::to_string(style));
    // Creates a cell at every position of the range, including ones never written to.
    for (int r = range.Row; r <= range.LastRow(); ++r)
        for (int c = range.Col; c <= range.LastCol(); ++c) FCells[Key(c, r)].Style = style;
}

// Only cells on the edge of the range get bits. For a 2×2 range with all sides, the top-left cell
// gets left and top, and the bottom-right gets right and bottom.
void TWorkbook::ApplyBorders(const TSheetRange& range, uint8_t sides) {
    CheckRange(range);
    for (int r = range.Row; r <= range.LastRow(); ++r)
        for (int c = range.Col; c <= range.LastCol(); ++c) {
            uint8_t bits = 0;
            if (c == range.Col) bits |= sides & sbLeft;
            if (c == range.LastCol()) bits |= sides & sbRight;
            if (r == range.Row) bits |= sides & sbTop;
            if (r == range.LastRow()) bits |= sides & sbBottom;
            // ORed in, so borders from earlier calls stay.
            if (bits) FCells[Key(c, r)].Borders |= bits;
        }
}

void TWorkbook::Merge(const TSheetRange& range) {
    CheckRange(range);
    // A single cell needs no merge and is dropped silently.
    if (range.Cols == 1 && range.Rows == 1) return;
    for (const TSheetRange& m : FMerges)
        if (m.Overlaps(range)) throw EOleError("Merged cell ranges overlap");
    FMerges.push_back(range);
}

void TWorkbook::SetColumnWidth(int col, double width) {
    // Row 0 is passed only to reuse the bounds check for the column.
    CheckCell(col, 0);
    FColumnWidths[col] = width;
}

void TWorkbook::SetRowHeight(int row, double points) {
    CheckCell(0, row);
    FRowHeights[row] = points;
}

void TWorkbook::SetMargins(double left, double right, double top, double bottom) {
    // Given in millimetres; WriteTo converts them to inches, and any negative value is passed to
    // the writer as -1.
    FMargins[0] = left;
    FMargins[1] = right;
    FMargins[2] = top;
    FMargins[3] = bottom;
}

void TWorkbook::AddPageBreak(int row) {
    CheckCell(0, row);
    if (row == 0) return;  // the first row always begins a page
    // A row added twice keeps one break.
    for (int b : FPageBreaks)
        if (b == row) return;
    FPageBreaks.push_back(row);
}

void TWorkbook::AddPicture(TSheetPicture picture) {
    CheckCell(picture.Col, picture.Row);
    // Argb must hold exactly Width × Height pixels, row by row.
    if (picture.Width <= 0 || picture.Height <= 0 ||
        picture.Argb.size() != size_t(picture.Width) * size_t(picture.Height))
        throw EOleError("Picture without pixels");
    FPictures.push_back(std::move(picture));
}

void TWorkbook::Select(int col, int row) {
    CheckCell(col, row);
    FSelCol = col;
    FSelRow = row;
}

const TSheetCell* TWorkbook::Cell(int col, int row) const {
    // Looks the cell up without inserting, unlike At; nullptr for a position never touched.
    auto it = FCells.find(Key(col, row));
    return it == FCells.end() ? nullptr : &it->second;
}

double TWorkbook::ColumnWidth(int col) const {
    auto it = FColumnWidths.find(col);
    // 0 for a column whose width was never set; WriteTo sets only the stored ones.
    return it == FColumnWidths.end() ? 0 : it->second;
}

double TWorkbook::RowHeight(int row) const {
    auto it = FRowHeights.find(row);
    return it == FRowHeights.end() ? 0 : it->second;
}

void TWorkbook::SaveAs(const std::string& fileName) const {
    // Written beside the file and renamed onto it: a failed or killed export never leaves half
    // a workbook under the name, and a later save into the folder removes what a killed one left.
    SaveFileSafely(fileName, [&](TSaveTempFile& tmp) { WriteTo(tmp.Name(), fileName); });
}

namespace {

// The top byte is dropped: 0xFF0000 stays 0xFF0000, and 0x000000 becomes LXW_COLOR_BLACK.
lxw_color_t ToLxwColor(uint32_t rgb) {
    // The writer takes 0 for "no colour"; black has its own value.
    rgb &= 0xFFFFFF;
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// Keeps a reference to the style vector and raw formats owned by the workbook, so it must not
// outlive either.
class TFormatCache {
public:
    TFormatCache(lxw_workbook* wb, const std::vector<TSheetStyle>& styles, bool wrap)
        : FBook(wb), FStyles(styles), FWrap(wrap) {}

    lxw_format* Get(int style, uint8_t borders) {
        // nullptr leaves the cell on the writer's default format.
        if (style < 0 && borders == 0 && !FWrap) return nullptr;
        // Style -1 uses keys 0–15, and style 2 with borders 5 uses key 53. The key stays unique
        // only while borders is below 16.
        const int key = (style + 1) * 16 + borders;
        auto it = FFormats.find(key);
        if (it != FFormats.end()) return it->second;
        lxw_format* f = Lxw().workbook_add_format(FBook);
        if (!f) throw EOutOfMemory("Out of memory");
        if (style >= 0) {
            const TSheetStyle& s = FStyles[size_t(style)];
            Lxw().format_set_font_name(f, s.FontName.c_str());
            Lxw().format_set_font_size(f, s.FontSize);
            if (s.Bold) Lxw().format_set_bold(f);
            if (s.Italic) Lxw().format_set_italic(f);
            if (s.Underline) Lxw().format_set_underline(f, LXW_UNDERLINE_SINGLE);
            Lxw().format_set_font_color(f, ToLxwColor(s.FontColor));
            if (s.Filled) {
                Lxw().format_set_pattern(f, LXW_PATTERN_SOLID);
                Lxw().format_set_bg_color(f, ToLxwColor(s.FillColor));
            }
            // Clamped to the range -90…90, so 120 becomes 90.
            if (s.Rotation != 0) Lxw().format_set_rotation(f, int16_t(std::max(-90, std::min(90, s.Rotation))));
            switch (s.HAlign) {
            case shLeft: Lxw().format_set_align(f, LXW_ALIGN_LEFT); break;
            case shCenter: Lxw().format_set_align(f, LXW_ALIGN_CENTER); break;
            case shRight: Lxw().format_set_align(f, LXW_ALIGN_RIGHT); break;
            case shJustify: Lxw().format_set_align(f, LXW_ALIGN_JUSTIFY); break;
            case shGeneral: break;
            }
            switch (s.VAlign) {
            case svTop: Lxw().format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
            case svCenter: Lxw().format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
            case svBottom: Lxw().format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
            case svDefault: break;
            }
        }
        if (borders & sbLeft) Lxw().format_set_left(f, LXW_BORDER_THIN);
        if (borders & sbRight) Lxw().format_set_right(f, LXW_BORDER_THIN);
        if (borders & sbTop) Lxw().format_set_top(f, LXW_BORDER_THIN);
        if (borders & sbBottom) Lxw().format_set_bottom(f, LXW_BORDER_THIN);
        // FWrap adds wrapping to every format built, so it applies to every cell that has a
        // format.
        if (FWrap) Lxw().format_set_text_wrap(f);
        FFormats[key] = f;
        return f;
    }

private:
    lxw_workbook* FBook;
    const std::vector<TSheetStyle>& FStyles;
    bool FWrap;
    std::map<int, lxw_format*> FFormats;
};

}  // namespace

// fileName is the path actually written (the temporary file); shownName is the path named in error
// messages.
void TWorkbook::WriteTo(const std::string& fileName, const std::string& shownName) const {
    // errno is read before anything else can change it. File-system failures report it, or EIO
    // when it is 0.
    auto fail = [&](lxw_error err) {
        // The writer's own words ("Zip generic error ZIP_ERRNO") mean nothing to the user: a
        // failure of the file system says the system's reason, a full disk that it is full.
        const int sysErr = errno;
        if (err == LXW_ERROR_CREATING_XLSX_FILE || err == LXW_ERROR_CREATING_TMPFILE ||
            err == LXW_ERROR_ZIP_FILE_OPERATION || err == LXW_ERROR_ZIP_FILE_ADD || err == LXW_ERROR_ZIP_CLOSE)
            throw EWriteError(FileNotSavedMessage(shownName, sysErr != 0 ? sysErr : EIO));
        throw EWriteError("Cannot write file \"" + shownName + "\". " + Lxw().lxw_strerror(err));
    };
    // Cleared so a stale errno from earlier work is not reported as the reason for a failed open.
    errno = 0;
    lxw_workbook* wb = Lxw().workbook_new(fileName.c_str());
    if (!wb) throw EFCreateError(FileNotSavedMessage(shownName, errno != 0 ? errno : EIO));
    // Keeps the scope guard from freeing a workbook that workbook_close has already freed.
    bool closed = false;
    auto freeBook = OnScopeExit([&] {
        if (!closed) Lxw().lxw_workbook_free(wb);
    });
    lxw_worksheet* ws = Lxw().workbook_add_worksheet(wb, nullptr);
    if (!ws) fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    TFormatCache formats(wb, FStyles, FWrapText);

    // Millimetres to inches: 25.4 mm gives 1.
    Lxw().worksheet_set_margins(ws, FMargins[0] < 0 ? -1 : FMargins[0] / 25.4,
        FMargins[1] < 0 ? -1 : FMargins[1] / 25.4, FMargins[2] < 0 ? -1 : FMargins[2] / 25.4,
        FMargins[3] < 0 ? -1 : FMargins[3] / 25.4);
    if (FLandscape) Lxw().worksheet_set_landscape(ws);
    else Lxw().worksheet_set_portrait(ws);
    for (const auto& [col, width] : FColumnWidths)
        if (lxw_error e = Lxw().worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), width, nullptr)) fail(e);
    for (const auto& [row, height] : FRowHeights)
        if (lxw_error e = Lxw().worksheet_set_row(ws, lxw_row_t(row), height, nullptr)) fail(e);

    if (!FPageBreaks.empty()) {
        // Sorted into ascending order. The writer takes the array ending in 0, which works as a
        // terminator because AddPageBreak never stores row 0.
        std::vector<lxw_row_t> breaks(FPageBreaks.begin(), FPageBreaks.end());
        std::sort(breaks.begin(), breaks.end());
        // The format holds no more; later pages then break where the printer decides.
        if (breaks.size() > size_t(MaxPageBreaks)) breaks.resize(size_t(MaxPageBreaks));
        breaks.push_back(0);
        if (lxw_error e = Lxw().worksheet_set_h_pagebreaks(ws, breaks.data())) fail(e);
    }

    // Merges first (the writer fills the range with blanks), then every cell with its own look.
    for (const TSheetRange& m : FMerges) {
        // The merged range takes its first cell's look; the cell loop below then writes the stored
        // cells again with their own formats.
        const TSheetCell* first = Cell(m.Col, m.Row);
        lxw_format* f = first ? formats.Get(first->Style, first->Borders) : formats.Get(-1, 0);
        if (lxw_error e = Lxw().worksheet_merge_range(
                ws, lxw_row_t(m.Row), lxw_col_t(m.Col), lxw_row_t(m.LastRow()), lxw_col_t(m.LastCol()), "", f))
            fail(e);
    }
    for (const auto& [key, cell] : FCells) {
        // Row in the high 32 bits of the key, column in the low 32.
        const auto row = lxw_row_t(key >> 32);
        const auto col = lxw_col_t(key & 0xFFFFFFFFu);
        lxw_format* f = formats.Get(cell.Style, cell.Borders);
        lxw_error e = LXW_NO_ERROR;
        switch (cell.Kind) {
        case TSheetCell::ckText:
            // Empty text is written as a blank, so the cell keeps its format.
            e = cell.Text.empty() ? Lxw().worksheet_write_blank(ws, row, col, f)
                                  : Lxw().worksheet_write_string(ws, row, col, cell.Text.c_str(), f);
            break;
        case TSheetCell::ckNumber: e = Lxw().worksheet_write_number(ws, row, col, cell.Number, f); break;
        case TSheetCell::ckBlank: e = Lxw().worksheet_write_blank(ws, row, col, f); break;
        }
        if (e) fail(e);
    }

    // Each encoded PNG stays alive in pngs until the function returns.
    std::vector<std::string> pngs;
    pngs.reserve(FPictures.size());
    for (const TSheetPicture& p : FPictures) {
        pngs.push_back(EncodePng(p.Width, p.Height, p.Argb));
        lxw_image_options opt{};
        opt.x_offset = p.OffsetX;
        opt.y_offset = p.OffsetY;
        opt.x_scale = p.ScaleX;
        opt.y_scale = p.ScaleY;
        // The writer takes a non-const char*; the empty string is only read.
        opt.description = const_cast<char*>("");
        if (lxw_error e = Lxw().worksheet_insert_image_buffer_opt(ws, lxw_row_t(p.Row), lxw_col_t(p.Col),
                reinterpret_cast<const unsigned char*>(pngs.back().data()), pngs.back().size(), &opt))
            fail(e);
    }
    // Selects a single cell (0, 0 unless Select was called, per the members' defaults).
    Lxw().worksheet_set_selection(ws, lxw_row_t(FSelRow), lxw_col_t(FSelCol), lxw_row_t(FSelRow), lxw_col_t(FSelCol));

    closed = true;  // workbook_close frees the workbook whatever it answers
    if (lxw_error e = Lxw().workbook_close(wb)) fail(e);
}

namespace {

// The length field counts only the data, while the CRC covers the type and the data. IEND comes
// out as 0 0 0 0, "IEND", then its CRC.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    auto put32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(char((v >> s) & 0xFF));
    };
    // Big-endian, as PNG requires.
    put32(uint32_t(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    put32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), uInt(out.size() - start))));
}

}  // namespace

// Converts ARGB pixels into RGBA rows, each led by a filter byte, then deflates them. A 2×1
// picture gives 1 × (2 × 4 + 1) = 9 raw bytes.
std::string EncodePng(int width, int height, const std::vector<uint32_t>& argb) {
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height))
        throw EOleError("Picture without pixels");
    std::string raw;
    raw.reserve(size_t(height) * (size_t(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[size_t(y) * size_t(width) + size_t(x)];
            // Byte order R, G, B, then alpha taken from the top byte.
            raw.push_back(char((p >> 16) & 0xFF));
            raw.push_back(char((p >> 8) & 0xFF));
            raw.push_back(char(p & 0xFF));
            raw.push_back(char((p >> 24) & 0xFF));
        }
    }
    // compressBound gives the worst-case size, and compress2 updates packedSize to the real length
    // before the resize.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            uLong(raw.size()), Z_BEST_SPEED) != Z_OK)
        throw EOutOfMemory("Out of memory");
    packed.resize(packedSize);

    // The IHDR data is 13 bytes: width and height, each big-endian, then five single-byte fields.
    std::string header;
    for (uint32_t v : {uint32_t(width), uint32_t(height)})
        for (int s = 24; s >= 0; s -= 8) header.push_back(char((v >> s) & 0xFF));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}
