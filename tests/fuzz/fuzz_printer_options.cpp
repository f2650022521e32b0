// The printer option text CUPS reports: media sizes (PWG name, localised name, size and margins
// in hundredths of a millimetre) and media-source keywords with their names, as a printer or
// its PPD may give them. One line each: "m<TAB>media<TAB>name<TAB>width<TAB>length<TAB>left<TAB>
// bottom<TAB>right<TAB>top" or "s<TAB>keyword<TAB>name". The mappings make the paper and bin
// lists, and each paper and bin is mapped back for a job.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/printing/CupsMapping.h"

namespace {
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    size_t p = 0;
    for (;;) {
        const size_t t = line.find('\t', p);
        out.push_back(line.substr(p, t == std::string::npos ? std::string::npos : t - p));
        if (t == std::string::npos) return out;
        p = t + 1;
    }
}

// The number as CUPS hands it over: an int, whatever the text.
int Number(const std::vector<std::string>& f, size_t i) {
    if (i >= f.size()) return 0;
    long long v = 0;
    bool negative = false;
    size_t k = 0;
    if (k < f[i].size() && f[i][k] == '-') negative = true, ++k;
    for (; k < f[i].size() && f[i][k] >= '0' && f[i][k] <= '9'; ++k) v = (v * 10 + (f[i][k] - '0')) % 4294967296LL;
    return int(uint32_t(negative ? -v : v));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzText(data, size);
    std::vector<TCupsSize> sizes;
    std::vector<std::pair<std::string, std::string>> sources;
    size_t p = 0;
    while (p <= text.size()) {
        const size_t nl = text.find('\n', p);
        const std::string line = text.substr(p, nl == std::string::npos ? std::string::npos : nl - p);
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "m") {
            TCupsSize s;
            s.Media = f.size() > 1 ? f[1] : "";
            s.Name = f.size() > 2 ? f[2] : "";
            s.Width = Number(f, 3);
            s.Length = Number(f, 4);
            s.Left = Number(f, 5);
            s.Bottom = Number(f, 6);
            s.Right = Number(f, 7);
            s.Top = Number(f, 8);
            sizes.push_back(s);
        } else if (f[0] == "s") {
            sources.emplace_back(f.size() > 1 ? f[1] : "", f.size() > 2 ? f[2] : "");
        }
        if (nl == std::string::npos) break;
        p = nl + 1;
    }
    for (const TCupsSize& s : sizes) (void)WindowsPaperCodeForSize(s.Width, s.Length);
    for (const auto& s : sources) (void)WindowsBinForKeyword(s.first);
    const std::vector<TPaperSpec> papers = PapersFromCupsSizes(sizes);
    for (const TPaperSpec& paper : papers) (void)CupsMediaForPaper(paper);
    const std::vector<TBinSpec> bins = BinsFromCupsSources(sources);
    for (const TBinSpec& bin : bins) (void)CupsSourceForBin(bins, bin.Number);
    for (int d = 0; d < 4; ++d) (void)CupsSidesForDuplex(d);
    return 0;
}
