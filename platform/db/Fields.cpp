// The concrete field classes.

#include "platform/db/DBConsts.h"
#include "platform/db/Fields.h"

#include <memory>

#include "platform/classes/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

// Each registration lists the class's published properties with their accessors and streamed
// defaults. The defaults agree with what the base constructors set: Size 20 for text, 16 for bytes
// and 0 for blobs, and Currency off with Precision 15 for floats.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TStringField, TField, { p.Prop("Size", &Self::Size, &Self::SetSize).Default(20); })
KAROMIL_IMPLEMENT_CLASS(TWideStringField, TStringField)
KAROMIL_IMPLEMENT_CLASS(TGuidField, TStringField)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TNumericField, TField, {
    p.Prop("DisplayFormat", &Self::DisplayFormat);
    p.Prop("EditFormat", &Self::EditFormat);
})
KAROMIL_IMPLEMENT_CLASS(TIntegerField, TNumericField)
KAROMIL_IMPLEMENT_CLASS(TSmallintField, TIntegerField)
KAROMIL_IMPLEMENT_CLASS(TWordField, TIntegerField)
KAROMIL_IMPLEMENT_CLASS(TAutoIncField, TIntegerField)
KAROMIL_IMPLEMENT_CLASS(TLargeintField, TNumericField)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TFloatField, TNumericField, {
    p.Prop("Currency", &Self::Currency).Default(0);
    p.Prop("Precision", &Self::Precision).Default(15);
})
KAROMIL_IMPLEMENT_CLASS(TCurrencyField, TFloatField)
KAROMIL_IMPLEMENT_CLASS(TBCDField, TFloatField)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(
    TBooleanField, TField, { p.Prop("DisplayValues", &Self::DisplayValues, &Self::SetDisplayValues); })
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TDateTimeField, TField, { p.Prop("DisplayFormat", &Self::DisplayFormat); })
KAROMIL_IMPLEMENT_CLASS(TDateField, TDateTimeField)
KAROMIL_IMPLEMENT_CLASS(TTimeField, TDateTimeField)
KAROMIL_IMPLEMENT_CLASS(TBinaryField, TField)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(
    TBytesField, TBinaryField, { p.Prop("Size", &Self::Size, &Self::SetSize).Default(16); })
KAROMIL_IMPLEMENT_CLASS(TVarBytesField, TBytesField)
KAROMIL_IMPLEMENT_CLASS(TIDispatchField, TField)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TBlobField, TField, { p.Prop("Size", &Self::Size, &Self::SetSize).Default(0); })
KAROMIL_IMPLEMENT_CLASS(TMemoField, TBlobField)
KAROMIL_IMPLEMENT_CLASS(TGraphicField, TBlobField)

// --- text -------------------------------------------------------------------------------------

TStringField::TStringField(TComponent* owner) : TField(owner) {
    SetDataType(ftString);
    // Matches the registered Size default of 20, so a freshly made string field streams no Size.
    SetSize(20);
}

// A Null field and an empty string both read as empty text here; IsNull is the only way to tell
// them apart.
std::string TStringField::GetAsString() const {
    Variant v;
    return GetData(&v) ? VarToStr(v) : std::string();
}

void TStringField::SetAsString(const std::string& value) {
    // The cut counts UTF-8 characters, not bytes, and a Size of 0 means no limit. For example,
    // Size 3 and "héllo" (5 characters) store "hél", which is 4 bytes.
    Variant v(Size() > 0 && Utf8Length(value) > Size() ? Utf8Copy(value, 1, Size()) : value);
    SetData(&v);
}

// Parses whatever text is stored, so a Null field is parsed as empty text.
int32_t TStringField::GetAsInteger() const { return StrToInt(GetAsString()); }
double TStringField::GetAsFloat() const { return StrToFloat(GetAsString()); }
void TStringField::SetAsFloat(double value) { SetAsString(FloatToStr(value)); }
// Only the first character decides. "Yes", "true" and "T" read as true, while "1", "N" and empty
// text read as false. This pairs with SetAsBoolean, which writes "T" or "F".
bool TStringField::GetAsBoolean() const {
    std::string s = GetAsString();
    return !s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y');
}
// Both directions go through the text conversions of the rtl, so a value round-trips only if
// DateTimeToStr's output is readable by StrToDateTime.
TDateTime TStringField::GetAsDateTime() const { return StrToDateTime(GetAsString()); }
void TStringField::SetAsDateTime(TDateTime value) { SetAsString(DateTimeToStr(value)); }

// The edit mask shapes only the display text; the edit text is always the stored string as it is.
void TStringField::GetText(std::string& text, bool displayText) const {
    text = GetAsString();
    if (displayText && !EditMask().empty()) text = FormatMaskText(EditMask(), text);
}

TWideStringField::TWideStringField(TComponent* owner) : TStringField(owner) { SetDataType(ftWideString); }

TGuidField::TGuidField(TComponent* owner) : TStringField(owner) {
    SetDataType(ftGuid);
    // 38 characters is room for a GUID in its braced text form.
    SetSize(38);
}

// --- integers ---------------------------------------------------------------------------------

TNumericField::TNumericField(TComponent* owner) : TField(owner) { FAlignment = taRightJustify; }

namespace {
// What a person may type into a number: a letter is refused as it is typed, not at Post.
constexpr const char32_t* kIntegerChars = U"+-0123456789";

// Display text always uses DisplayFormat. Edit text uses EditFormat and falls back to
// DisplayFormat when EditFormat is empty. An empty result tells the callers to use plain
// conversion.
std::string NumberFormat(const TNumericField* f, bool displayText) {
    return displayText || f->EditFormat.empty() ? f->DisplayFormat : f->EditFormat;
}

// Integer text of either width: blank means Null; anything else must parse whole.
// Returns false when the caller should clear the field.
bool ParseIntegerText(const TField* f, const std::string& value, int64_t& n) {
    // Surrounding blanks are ignored, so " 42 " parses as 42 and "   " counts as blank.
    std::string s = Trim(value);
    if (s.empty()) return false;
    // The error quotes the untrimmed text the caller gave, together with the field's display name.
    if (!TryStrToInt64(s, n)) DatabaseErrorFmt(DBConsts::SInvalidInteger, {value, f->DisplayName()});
    return true;
}

void IntegerText(const TNumericField* f, bool displayText, int64_t value, std::string& text) {
    std::string fmt = NumberFormat(f, displayText);
    // With a format, the value is passed to FormatFloat as a double; without one, it is written as
    // plain decimal digits.
    text = fmt.empty() ? IntToStr(value) : FormatFloat(fmt, double(value));
}
}  // namespace

TIntegerField::TIntegerField(TComponent* owner) : TIntegerField(owner, ftInteger, INT32_MIN, INT32_MAX) {}

// FTypeMin and FTypeMax hold the storage type's own limits, which CheckRange uses whenever
// MinValue and MaxValue are both 0.
TIntegerField::TIntegerField(TComponent* owner, TFieldType type, int64_t lo, int64_t hi)
    : TNumericField(owner), FTypeMin(lo), FTypeMax(hi) {
    SetDataType(type);
    // Restricts typing to signs and digits, as kIntegerChars says.
    SetValidChars(kIntegerChars);
}

TSmallintField::TSmallintField(TComponent* owner) : TIntegerField(owner, ftSmallint, -32768, 32767) {}
TWordField::TWordField(TComponent* owner) : TIntegerField(owner, ftWord, 0, 65535) {}
TAutoIncField::TAutoIncField(TComponent* owner) : TIntegerField(owner, ftAutoInc, INT32_MIN, INT32_MAX) {}

// A nonzero MinValue or MaxValue replaces the type's range instead of narrowing it. For example, a
// smallint field with both at 0 accepts -32768..32767, while with MinValue 1 and MaxValue 10 the
// value 11 raises.
void TIntegerField::CheckRange(int64_t value) const {
    int64_t lo = FTypeMin, hi = FTypeMax;
    if (MinValue != 0 || MaxValue != 0) {
        lo = MinValue;
        hi = MaxValue;
    }
    if (value < lo || value > hi) DatabaseErrorFmt(DBConsts::SFieldRangeInt, {value, DisplayName(), lo, hi});
}

// Null reads as 0, so a caller cannot tell Null from a stored zero through this accessor.
int32_t TIntegerField::GetAsInteger() const {
    Variant v;
    return GetData(&v) ? v.AsInteger() : 0;
}

std::string TIntegerField::GetAsString() const {
    Variant v;
    return GetData(&v) ? IntToStr(v.AsInteger()) : std::string();
}

void TIntegerField::SetAsInteger(int32_t value) {
    // The check comes before SetData, so an out-of-range value leaves the stored value unchanged.
    CheckRange(value);
    Variant v(value);
    SetData(&v);
}

void TIntegerField::SetAsLargeInt(int64_t value) {
    // The check runs on the full 64-bit value before narrowing. A value such as 3000000000
    // therefore raises instead of wrapping to a negative int32.
    CheckRange(value);
    SetAsInteger(int32_t(value));
}

// The value is rounded first, so the range check applies to the rounded integer.
void TIntegerField::SetAsFloat(double value) { SetAsLargeInt(Round(value)); }

void TIntegerField::SetAsString(const std::string& value) {
    int64_t n;
    // Blank text clears the field to Null, while unparsable text raises inside ParseIntegerText.
    if (ParseIntegerText(this, value, n)) SetAsLargeInt(n);
    else Clear();
}

Variant TIntegerField::GetAsVariant() const {
    Variant v;
    // Always hands back a 32-bit integer variant, whatever variant type the dataset stored, or
    // Null when there is no data.
    return GetData(&v) ? Variant(v.AsInteger()) : Variant::Null();
}

void TIntegerField::GetText(std::string& text, bool displayText) const {
    Variant v;
    // A Null field shows as empty text in both display and edit modes.
    if (!GetData(&v)) {
        text.clear();
        return;
    }
    IntegerText(this, displayText, v.AsInteger(), text);
}

TLargeintField::TLargeintField(TComponent* owner) : TNumericField(owner) {
    SetDataType(ftLargeint);
    // Shares the integer typing set with TIntegerField, but has no range check of its own.
    SetValidChars(kIntegerChars);
}

int64_t TLargeintField::GetAsLargeInt() const {
    Variant v;
    return GetData(&v) ? v.AsInt64() : 0;
}

int32_t TLargeintField::GetAsInteger() const {
    int64_t v = GetAsLargeInt();
    // Refuses to narrow: a value outside the int32 range, such as 5000000000, raises an access
    // error instead of truncating.
    if (v < INT32_MIN || v > INT32_MAX) AccessError("Integer");
    return int32_t(v);
}

std::string TLargeintField::GetAsString() const {
    Variant v;
    return GetData(&v) ? IntToStr(v.AsInt64()) : std::string();
}

// Unlike TIntegerField, stores any 64-bit value without a range check.
void TLargeintField::SetAsLargeInt(int64_t value) {
    Variant v(value);
    SetData(&v);
}

void TLargeintField::SetAsFloat(double value) { SetAsLargeInt(Round(value)); }

void TLargeintField::SetAsString(const std::string& value) {
    int64_t n;
    // Same blank-clears and bad-text-raises rules as TIntegerField::SetAsString.
    if (ParseIntegerText(this, value, n)) SetAsLargeInt(n);
    else Clear();
}

Variant TLargeintField::GetAsVariant() const {
    Variant v;
    return GetData(&v) ? Variant(v.AsInt64()) : Variant::Null();
}

void TLargeintField::GetText(std::string& text, bool displayText) const {
    Variant v;
    if (!GetData(&v)) {
        text.clear();
        return;
    }
    IntegerText(this, displayText, v.AsInt64(), text);
}

// --- floats -----------------------------------------------------------------------------------

TFloatField::TFloatField(TComponent* owner) : TFloatField(owner, ftFloat) {}
// The decimal separator is the one in force when the field is made, as the typed text is read
// with it.
TFloatField::TFloatField(TComponent* owner, TFieldType type) : TNumericField(owner) {
    SetDataType(type);
    // Besides signs and digits, typing allows E and e for an exponent, and the separator as
    // captured at this moment.
    SetValidChars(std::u32string(kIntegerChars) + U"Ee" + FormatSettings().DecimalSeparator);
}

// Currency switches GetText to the currency formats.
TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency) { Currency = true; }
// A higher Precision gives more significant digits in general-format text than the default of 15.
TBCDField::TBCDField(TComponent* owner) : TFloatField(owner, ftBCD) { Precision = 18; }

double TFloatField::GetAsFloat() const {
    Variant v;
    return GetData(&v) ? v.AsDouble() : 0.0;
}

// Rounds instead of truncating, so 2.7 reads as 3.
int32_t TFloatField::GetAsInteger() const { return int32_t(Round(GetAsFloat())); }

std::string TFloatField::GetAsString() const {
    Variant v;
    // FloatToStr ignores Precision, DisplayFormat and Currency; those only affect GetText.
    return GetData(&v) ? FloatToStr(v.AsDouble()) : std::string();
}

void TFloatField::SetAsFloat(double value) {
    // If both limits are 0 the check is off. With MinValue 0 and MaxValue 100, for example, 150
    // raises and nothing is stored. The message shows all three numbers as text.
    if ((MinValue != 0 || MaxValue != 0) && (value < MinValue || value > MaxValue))
        DatabaseErrorFmt(
            DBConsts::SFieldRangeFloat, {FloatToStr(value), DisplayName(), FloatToStr(MinValue), FloatToStr(MaxValue)});
    Variant v(value);
    SetData(&v);
}

void TFloatField::SetAsString(const std::string& value) {
    std::string s = Trim(value);
    // Blank text means Null, not 0.
    if (s.empty()) {
        Clear();
        return;
    }
    double d;
    // Parsed with the current FormatSettings, so the same decimal separator applies as the one
    // allowed while typing.
    if (!TryStrToFloat(s, d, FormatSettings())) DatabaseErrorFmt(DBConsts::SInvalidFloat, {value, DisplayName()});
    // Goes through SetAsFloat so that the MinValue/MaxValue check applies to typed text as well.
    SetAsFloat(d);
}

Variant TFloatField::GetAsVariant() const {
    Variant v;
    return GetData(&v) ? Variant(v.AsDouble()) : Variant::Null();
}

void TFloatField::GetText(std::string& text, bool displayText) const {
    Variant v;
    if (!GetData(&v)) {
        text.clear();
        return;
    }
    double d = v.AsDouble();
    std::string fmt = NumberFormat(this, displayText);
    // The order of choices is an explicit format first, then the currency styles, then general.
    // Currency display text carries the currency symbol (ffCurrency), while edit text is plain
    // fixed-point; both use CurrencyDecimals digits. General format uses Precision significant
    // digits, so 1234.5 reads as "1234.5".
    if (!fmt.empty()) text = FormatFloat(fmt, d);
    else if (Currency)
        text = displayText ? FloatToStrF(d, ffCurrency, Precision, FormatSettings().CurrencyDecimals)
                           : FloatToStrF(d, ffFixed, Precision, FormatSettings().CurrencyDecimals);
    else text = FloatToStrF(d, ffGeneral, Precision, 0);
}

// --- Boolean ----------------------------------------------------------------------------------

TBooleanField::TBooleanField(TComponent* owner) : TField(owner) { SetDataType(ftBoolean); }

void TBooleanField::SetDisplayValues(const std::string& values) {
    FDisplayValues = values;
    // Splits at the first ';' only. "Yes;No" gives "Yes"/"No", "Y" gives "Y" and an empty false
    // text, and ";No" gives an empty true text.
    size_t sc = values.find(';');
    if (sc == std::string::npos) {
        FTrue = values;
        FFalse.clear();
    } else {
        FTrue = values.substr(0, sc);
        FFalse = values.substr(sc + 1);
    }
    // An empty value restores "True"/"False" for the texts, although FDisplayValues itself stays
    // empty.
    if (values.empty()) {
        FTrue = "True";
        FFalse = "False";
    }
    // GetAsString and GetDefaultWidth both depend on the texts just set.
    PropertyChanged(true);
}

bool TBooleanField::GetAsBoolean() const {
    Variant v;
    // Null reads as false.
    return GetData(&v) && v.AsBoolean();
}

void TBooleanField::SetAsBoolean(bool value) {
    Variant v(value);
    SetData(&v);
}

std::string TBooleanField::GetAsString() const {
    Variant v;
    if (!GetData(&v)) return {};
    // With an empty false text, a stored false shows as empty text, the same as Null.
    return v.AsBoolean() ? FTrue : FFalse;
}

void TBooleanField::SetAsString(const std::string& value) {
    if (value.empty()) {
        Clear();
        return;
    }
    // Matches are case-insensitive prefixes: the value is compared with the first n characters of
    // each text. With the defaults, "t" and "TR" set true and "f" sets false, while "Truely"
    // raises. FFalse is tried first, so a prefix shared by both texts sets false.
    int64_t n = Utf8Length(value);
    if (AnsiSameText(value, Utf8Copy(FFalse, 1, n))) SetAsBoolean(false);
    else if (AnsiSameText(value, Utf8Copy(FTrue, 1, n))) SetAsBoolean(true);
    else DatabaseErrorFmt(DBConsts::SInvalidBoolean, {value, DisplayName()});
}

Variant TBooleanField::GetAsVariant() const {
    Variant v;
    if (!GetData(&v)) return Variant::Null();
    // A dataset hands a Boolean over as one mostly: taken as it is, without the conversion.
    return Variant(v.VarType() == varBoolean ? v.RawInt() != 0 : v.AsBoolean());
}

// Display and edit text are the same string, namely the true or false text.
void TBooleanField::GetText(std::string& text, bool) const { text = GetAsString(); }

// The width is the longer of the two texts in characters; the defaults give 5, from "False".
int TBooleanField::GetDefaultWidth() const { return int(std::max(Utf8Length(FTrue), Utf8Length(FFalse))); }

// --- dates and times --------------------------------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* owner) : TDateTimeField(owner, ftDateTime) {}
TDateTimeField::TDateTimeField(TComponent* owner, TFieldType type) : TField(owner) { SetDataType(type); }
TDateField::TDateField(TComponent* owner) : TDateTimeField(owner, ftDate) {}
TTimeField::TTimeField(TComponent* owner) : TDateTimeField(owner, ftTime) {}

TDateTime TDateTimeField::GetAsDateTime() const {
    Variant v;
    // Null reads as TDateTime 0.
    if (!GetData(&v)) return 0;
    switch (DataType()) {
    // Storage forms differ by type. A date holds the day number as an integer, a time holds the
    // milliseconds of its day as an integer with the date taken as DateDelta, and a date-time
    // holds total milliseconds as a double.
    case ftDate: return TimeStampToDateTime(TTimeStamp{0, v.AsInteger()});
    case ftTime: return TimeStampToDateTime(TTimeStamp{v.AsInteger(), DateDelta});
    default: return TimeStampToDateTime(MSecsToTimeStamp(v.AsDouble()));
    }
}

void TDateTimeField::SetAsDateTime(TDateTime value) {
    TTimeStamp ts = DateTimeToTimeStamp(value);
    Variant v;
    switch (DataType()) {
    // A date field keeps only the day number and a time field only the time of day, so the other
    // part of value is dropped on store.
    case ftDate: v = Variant(ts.Date); break;
    case ftTime: v = Variant(ts.Time); break;
    default: v = Variant(TimeStampToMSecs(ts)); break;
    }
    SetData(&v);
}

std::string TDateTimeField::GetAsString() const {
    std::string t;
    // The edit text is used, so AsString never applies DisplayFormat.
    GetText(t, false);
    return t;
}

void TDateTimeField::SetAsString(const std::string& value) {
    std::string s = Trim(value);
    if (s.empty()) {
        Clear();
        return;
    }
    // Each type has its own parser, so a time field refuses text that StrToTime cannot read, even
    // when it holds a full date and time.
    switch (DataType()) {
    case ftDate: SetAsDateTime(StrToDate(s)); break;
    case ftTime: SetAsDateTime(StrToTime(s)); break;
    default: SetAsDateTime(StrToDateTime(s)); break;
    }
}

Variant TDateTimeField::GetAsVariant() const {
    if (IsNull()) return Variant::Null();
    // Built as a date-typed variant, not a plain double.
    return Variant::FromDate(GetAsDateTime());
}

void TDateTimeField::GetText(std::string& text, bool displayText) const {
    if (IsNull()) {
        text.clear();
        return;
    }
    TDateTime d = GetAsDateTime();
    // DisplayFormat affects only the display text; edit text always uses the type's default
    // conversion.
    if (displayText && !DisplayFormat.empty()) text = FormatDateTime(DisplayFormat, d);
    else if (DataType() == ftDate) text = DateToStr(d);
    else if (DataType() == ftTime) text = TimeToStr(d);
    else text = DateTimeToStr(d);
}

// --- bytes ------------------------------------------------------------------------------------

TBinaryField::TBinaryField(TComponent* owner) : TField(owner) {}

std::string TBinaryField::GetAsString() const {
    Variant v;
    return GetData(&v) ? VarToStr(v) : std::string();
}

void TBinaryField::SetAsString(const std::string& value) {
    if (value.empty()) {
        Clear();
        return;
    }
    // The cut here counts bytes, unlike TStringField, which counts characters; a Size of 0 means
    // no limit.
    Variant v(Size() > 0 && value.size() > size_t(Size()) ? value.substr(0, size_t(Size())) : value);
    SetData(&v);
}

void TBinaryField::GetText(std::string& text, bool) const { text = GetAsString(); }

TBytesField::TBytesField(TComponent* owner) : TBinaryField(owner) {
    SetDataType(ftBytes);
    // Matches the registered default Size of 16.
    SetSize(16);
}

TVarBytesField::TVarBytesField(TComponent* owner) : TBytesField(owner) { SetDataType(ftVarBytes); }

TIDispatchField::TIDispatchField(TComponent* owner) : TField(owner) {
    SetDataType(ftIDispatch);
    // Made read-only at construction, so writes are refused from the start.
    SetReadOnly(true);
}

// --- blobs ------------------------------------------------------------------------------------

TBlobField::TBlobField(TComponent* owner) : TBlobField(owner, ftBlob) {}
TBlobField::TBlobField(TComponent* owner, TFieldType type) : TField(owner) { SetDataType(type); }
TMemoField::TMemoField(TComponent* owner) : TBlobField(owner, ftMemo) {}
TGraphicField::TGraphicField(TComponent* owner) : TBlobField(owner, ftGraphic) {}

std::string TBlobField::GetAsString() const {
    // Raises when the field belongs to no dataset; every later step needs one.
    if (!DataSet()) DatabaseErrorFmt(DBConsts::SMissingDataSet, {DisplayName()});
    // One copy of the content where the dataset hands it over without a stream.
    if (Variant v; DataSet()->GetBlobValue(const_cast<TBlobField*>(this), v))
        return v.IsString() ? v.RawString() : std::string();
    // This is the fallback when the dataset has no direct value. A null stream gives empty text.
    std::unique_ptr<TStream> s(DataSet()->CreateBlobStream(const_cast<TBlobField*>(this), bmRead));
    std::string out;
    if (!s) return out;
    int64_t n = s->Size();
    if (n > 0) {
        out.resize(size_t(n));
        s->Seek(0, soFromBeginning);
        // Shrinks to the count actually read; a negative read result gives empty text.
        out.resize(size_t(std::max<int64_t>(0, s->Read(out.data(), n))));
    }
    return out;
}

void TBlobField::SetAsString(const std::string& value) {
    if (!DataSet()) DatabaseErrorFmt(DBConsts::SMissingDataSet, {DisplayName()});
    // The write stream is opened even for empty text, but only non-empty text is written into it.
    std::unique_ptr<TStream> s(DataSet()->CreateBlobStream(this, bmWrite));
    if (!value.empty()) s->WriteBuffer(value.data(), int64_t(value.size()));
}

Variant TBlobField::GetAsVariant() const {
    // Checked first, so Null becomes a Null variant and empty content becomes an empty string.
    if (IsNull()) return Variant::Null();
    return Variant(GetAsString());
}

int64_t TBlobField::BlobSize() const {
    // Without a dataset the size reads as 0 instead of raising, unlike GetAsString.
    if (!DataSet()) return 0;
    std::unique_ptr<TStream> s(DataSet()->CreateBlobStream(const_cast<TBlobField*>(this), bmRead));
    return s ? s->Size() : 0;
}

void TBlobField::LoadFromStream(TStream* stream) {
    std::unique_ptr<TStream> s(DataSet()->CreateBlobStream(this, bmWrite));
    // Rewound so the copy starts at the source's first byte, whatever position the caller left.
    stream->SetPosition(0);
    s->CopyFrom(stream, 0);
}

void TBlobField::SaveToStream(TStream* stream) const {
    std::unique_ptr<TStream> s(DataSet()->CreateBlobStream(const_cast<TBlobField*>(this), bmRead));
    // An empty or missing blob writes nothing, and the destination's position is not reset.
    if (s && s->Size() > 0) stream->CopyFrom(s.get(), 0);
}

void TBlobField::LoadFromFile(const std::string& fileName) {
    // Opened for reading, with other writers shut out while the content loads.
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&f);
}

void TBlobField::SaveToFile(const std::string& fileName) const {
    SaveStreamSafely(fileName, [this](TStream* s) { SaveToStream(s); });
}

void TBlobField::GetText(std::string& text, bool displayText) const {
    // Only a memo's edit text shows its content. Every other case shows the type name in
    // parentheses: upper-cased when the field holds data, as named when Null. A filled blob and an
    // empty one therefore look different in a grid.
    if (!displayText && DataType() == ftMemo) {
        text = GetAsString();
        return;
    }
    std::string name = FieldTypeName(DataType());
    text.assign(1, '(');
    text += IsNull() ? name : UpperCase(name);
    text += ')';
}

void TBlobField::Assign(TPersistent* source) {
    // A string list source puts its whole Text into the blob; any other source falls back to
    // TField::Assign.
    if (auto* s = dynamic_cast<TStrings*>(source)) {
        SetAsString(s->Text());
        return;
    }
    TField::Assign(source);
}

void TBlobField::AssignTo(TPersistent* dest) {
    // A string list destination receives the content as its Text; anything else goes to
    // TField::AssignTo.
    if (auto* s = dynamic_cast<TStrings*>(dest)) {
        s->SetText(GetAsString());
        return;
    }
    TField::AssignTo(dest);
}
