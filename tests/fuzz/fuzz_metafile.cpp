// The metafile decoders (libwmf for WMF, libemf2svg for EMF, and Qt SVG after them) through
// TMetafile. The first byte chooses the kind (0: placeable WMF, 1: EMF, modulo 4); the rest are
// the records, to which the harness puts a header whose sizes agree, so the fuzzer spends its
// time in the records rather than in the header checks of our own loader. With 2 or 3 the rest
// is the whole file, headers included. What loads is drawn once,
// small, and saved back. Inputs are at most 64 KiB, so each one is decoded and drawn in bounded
// time; the run's length is bounded by tools/fuzz.sh.

#include <algorithm>

#include "FuzzSupport.h"
#include "platform/classes/Streams.h"
#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/rtl/Exceptions.h"

namespace {
std::string Le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(char((v >> (8 * i)) & 255));
    return s;
}

// A placeable WMF of 100 x 50 pixels around the records.
std::string Wmf(std::string records) {
    if (records.size() % 2) records.push_back('\0');
    std::string h = Le(0x9AC6CDD7u, 4) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(1500, 2) + Le(750, 2) + Le(1440, 2) +
        Le(0, 4) + Le(0, 2);
    h += Le(1, 2) + Le(9, 2) + Le(0x300, 2) + Le(uint32_t(9 + records.size() / 2), 4) + Le(8, 2) + Le(64, 4) + Le(0, 2);
    return h + records;
}

// An EMF of 100 x 50 pixels around the records.
std::string Emf(std::string records) {
    while (records.size() % 4) records.push_back('\0');
    std::string h = Le(1, 4) + Le(88, 4) + Le(0, 4) + Le(0, 4) + Le(99, 4) + Le(49, 4);
    h += Le(0, 4) + Le(0, 4) + Le(2646, 4) + Le(1323, 4);
    h += Le(0x464D4520u, 4) + Le(0x10000, 4) + Le(uint32_t(88 + records.size()), 4) + Le(8, 4) + Le(8, 2) + Le(0, 2) +
        Le(0, 4) + Le(0, 4) + Le(0, 4);
    h += Le(1024, 4) + Le(768, 4) + Le(271, 4) + Le(203, 4);
    return h + records;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnsureQtApplication();  // text in metafiles is drawn with fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    const std::string records = FuzzText(data + 1, size - 1);
    // 2 and 3: the input is the whole file, headers included.
    TStringStream stream(data[0] % 4 >= 2 ? records : data[0] % 2 ? Emf(records) : Wmf(records));
    TMetafile metafile;
    try {
        metafile.LoadFromStream(&stream);
    } catch (const Exception&) {
        return 0;
    }
    TBitmap bitmap(16, 16);
    bitmap.Canvas()->StretchDraw(Rect(0, 0, 16, 16), &metafile);
    TStringStream out;
    metafile.SaveToStream(&out);
    return 0;
}
