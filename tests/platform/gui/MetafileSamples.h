#pragma once
// Small metafiles written record by record, for the tests and the fuzz corpus: a placeable WMF
// and an EMF of 100 x 50 pixels (at 96 per inch), each with filled shapes at known places, and
// damaged variants that the decoders refuse.

#include <cstdint>
#include <string>

namespace metafile_samples {

inline std::string Le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(char((v >> (8 * i)) & 255));
    return s;
}
inline std::string W(int v) { return Le(uint32_t(uint16_t(int16_t(v))), 2); }
inline std::string D(int v) { return Le(uint32_t(v), 4); }

// One WMF record: its size in 16-bit words, its function and its parameters (16-bit words).
inline std::string WmfRecord(int function, std::initializer_list<int> words, uint32_t sizeWords = 0) {
    std::string r = D(int(sizeWords ? sizeWords : uint32_t(3 + words.size()))) + W(function);
    for (int w : words) r += W(w);
    return r;
}

// A placeable WMF, 1500 x 750 twips (100 x 50 pixels): a red rectangle at pixels (10, 10) to
// (46, 40) and a blue triangle with its corners at (53, 40), (90, 40) and (72, 10). With
// damaged set, the rectangle's record claims a size far beyond the file.
inline std::string SampleWmf(bool damaged = false) {
    std::string body;
    body += WmfRecord(0x020B, {0, 0});  // window origin (y, x)
    body += WmfRecord(0x020C, {750, 1500});  // window extent (y, x)
    body += WmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0});  // solid red brush (object 0)
    body += WmfRecord(0x012D, {0});  // selected
    body += WmfRecord(0x041B, {600, 700, 150, 150}, damaged ? 0x100000u : 0u);  // rectangle: b, r, t, l
    body += WmfRecord(0x02FC, {0, 0x0000, 0x00FF, 0});  // solid blue brush (object 1)
    body += WmfRecord(0x012D, {1});
    body += WmfRecord(0x0324, {3, 800, 600, 1350, 600, 1075, 150});  // polygon: count, x/y pairs
    body += WmfRecord(0x0000, {});  // end
    std::string header = Le(0x9AC6CDD7u, 4) + W(0) + W(0) + W(0) + W(1500) + W(750) + W(1440) + D(0);
    uint16_t sum = 0;
    for (size_t i = 0; i < header.size(); i += 2) sum ^= uint16_t(uint8_t(header[i]) | uint8_t(header[i + 1]) << 8);
    header += Le(sum, 2);
    const uint32_t words = uint32_t(9 + body.size() / 2);
    header += W(1) + W(9) + W(0x300) + D(int(words)) + W(2) + D(10) + W(0);
    return header + body;
}

// An EMF whose frame is 26.46 x 13.23 mm (100 x 50 pixels): a green rectangle at pixels
// (10, 10) to (90, 40). With damaged set, the rectangle's record claims a size beyond the file.
inline std::string SampleEmf(bool damaged = false) {
    std::string records;
    records += D(39) + D(24) + D(1) + D(0) + D(0x0000FF00) + D(0);  // solid green brush, handle 1
    records += D(37) + D(12) + D(1);  // selected
    records += D(43) + D(damaged ? 2400 : 24) + D(10) + D(10) + D(90) + D(40);  // rectangle
    records += D(14) + D(20) + D(0) + D(16) + D(20);  // end
    const int total = int(88 + records.size());
    std::string h = D(1) + D(88) + D(0) + D(0) + D(99) + D(49);  // bounds in device pixels
    h += D(0) + D(0) + D(2646) + D(1323);  // frame in hundredths of a millimetre
    h += D(0x464D4520) + D(0x10000) + D(total) + D(4) + W(2) + W(0) + D(0) + D(0) + D(0);
    h += D(1024) + D(768) + D(271) + D(203);  // reference device: pixels and millimetres
    return h + records;
}

}  // namespace metafile_samples
