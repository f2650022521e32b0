// Typed dates and edit masks: what a person types into a date field or a masked edit, and the
// formats the settings and templates carry. The first byte picks the reader; the text before
// the first line break is the format or mask, the rest what was typed. A bad text is an
// EConvertError or a false from the Try form, never anything else.

#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "platform/gui/Mask.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace {
void Split(const std::string& in, std::string& head, std::string& rest) {
    const size_t nl = in.find('\n');
    head = in.substr(0, nl);
    rest = nl == std::string::npos ? std::string() : in.substr(nl + 1);
}

void Dates(const std::string& format, const std::string& typed, uint8_t mode) {
    TFormatSettings fs = TFormatSettings::Czech();
    if (mode & 1) fs.ShortDateFormat = format;
    if (mode & 2) fs.ShortTimeFormat = fs.LongTimeFormat = format;
    if (mode & 4) fs.DateSeparator = U'/';
    if (mode & 8) fs.TimeAMString = fs.TimePMString = "";
    TDateTime d = 0;
    if (TryStrToDate(typed, d, fs)) (void)FormatDateTime(fs.ShortDateFormat, d, fs);
    if (TryStrToTime(typed, d, fs)) (void)TimeToStr(d, fs);
    if (TryStrToDateTime(typed, d, fs)) {
        (void)DateTimeToStr(d, fs);
        (void)FormatDateTime(format, d, fs);
    }
    try {
        (void)StrToDateTime(typed, fs);
    } catch (const EConvertError&) {
        // Not a date: the documented answer.
    }
}

void Masks(const std::string& mask, const std::string& typed) {
    (void)FormatMaskText(mask, typed);
    try {
        TEditMaskPicture picture(mask);
        const std::u32string value = Utf8ToU32(typed);
        const std::u32string shown = picture.Layout(value);
        (void)picture.Value(shown);
        (void)picture.FirstMissing(shown);
        (void)picture.Value(value);
        (void)picture.FirstMissing(value);
        for (size_t i = 0; i < picture.Positions.size() && i < value.size(); ++i) {
            (void)picture.Accepts(i, value[i]);
            (void)picture.Cased(i, value[i]);
        }
    } catch (const Exception&) {
        // A mask the picture refuses.
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string head, rest;
    Split(FuzzText(data + 1, size - 1), head, rest);
    const uint8_t mode = data[0];
    if (mode & 0x80) {
        Masks(head, rest);
    } else {
        Dates(head, rest, mode);
        // A date typed without a format of its own.
        TDateTime d = 0;
        (void)TryStrToDate(head, d, TFormatSettings::Czech());
    }
    return 0;
}
