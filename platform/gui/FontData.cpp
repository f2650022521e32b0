// Font design data and programs, read from the tables of the face the text services use.

#include "platform/gui/FontData.h"

#include <QtCore/QByteArray>

#include <cmath>
#include <vector>

#include "platform/gui/GraphicsPrivate.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Sfnt.h"

namespace {
constexpr int kEm = 1000;  // faces are realised at 1000 pixels, so pixels are thousandths

int Scale(double v, double upem) { return int(std::lround(v * kEm / upem)); }

// The face at a 1000-pixel em, realised as the text services realise it.
const QRawFont& RawOf(const TFontData& font, TFontFace*& keep) {
    TFontData d = font;
    d.Height = -kEm;
    keep = &FaceFor(d);
    return keep->Raw(keep->Raw(0).isValid() ? 0 : 1);
}

// The face whose program GetFontProgram gives: the one realised, or for one realised from a Type 1
// file (which has no tables to give) its family's OpenType face, the same design.
QRawFont ProgramFace(const TFontData& font) {
    TFontFace* face = nullptr;
    QRawFont raw = RawOf(font, face);
    if (raw.fontTable("head").isEmpty())
        if (QRawFont open = OpenTypeFaceOf(font, raw); open.isValid()) raw = open;
    return raw;
}

TFontDesignData DesignOf(const QRawFont& raw, const TFontData& font) {
    TFontDesignData r;
    r.FamilyName = FontFamilyName(raw.familyName().toStdString());
    const double upem = raw.unitsPerEm() > 0 ? raw.unitsPerEm() : 2048;
    const QByteArray headTable = raw.fontTable("head"), os2Table = raw.fontTable("OS/2"),
                     postTable = raw.fontTable("post");
    const std::string_view head(headTable.constData(), size_t(headTable.size())),
        os2(os2Table.constData(), size_t(os2Table.size())), post(postTable.constData(), size_t(postTable.size()));
    // Bit 1 of the first code-page range is code page 1250. A face without the field (old
    // OS/2 versions) is trusted to cover it when it maps "ř".
    const bool hasRange = os2.size() >= 86;
    const bool covers1250 = hasRange ? (SfntU32(os2, 78) & 2u) != 0 : raw.supportsCharacter(QChar(0x0159));
    r.Charset = covers1250 ? EASTEUROPE_CHARSET : ANSI_CHARSET;
    r.CodePage = covers1250 ? 1250 : 1252;
    int weight = os2.size() >= 6 ? SfntU16(os2, 4) : 400;
    if (weight <= 0) weight = 400;
    if (font.Style.Contains(fsBold) && weight < 600) weight = 700;
    r.Weight = weight;
    double winAsc = SfntU16(os2, 74), winDesc = SfntU16(os2, 76);
    double typoAsc = SfntS16(os2, 68), typoDesc = SfntS16(os2, 70);
    if (os2.size() < 78) {
        winAsc = typoAsc = raw.ascent() * upem / kEm;
        winDesc = raw.descent() * upem / kEm;
        typoDesc = -winDesc;
    }
    r.Height = Scale(winAsc + winDesc, upem);
    r.Ascent = Scale(typoAsc, upem);
    r.Descent = Scale(typoDesc, upem);
    if (head.size() >= 54) {
        r.BoxLeft = Scale(SfntS16(head, 36), upem);
        r.BoxBottom = Scale(SfntS16(head, 38), upem);
        r.BoxRight = Scale(SfntS16(head, 40), upem);
        r.BoxTop = Scale(SfntS16(head, 42), upem);
    }
    if (post.size() >= 8) r.ItalicAngle = int32_t(SfntU32(post, 4)) / 65536.0;
    if (r.ItalicAngle == 0 && font.Style.Contains(fsItalic) && !(SfntU16(os2, 62) & 1)) r.ItalicAngle = -12;
    return r;
}
}  // namespace

TFontDesignData GetFontDesignData(const TFontData& font) {
    TFontFace* face = nullptr;
    return DesignOf(RawOf(font, face), font);
}

TFontDesignData GetFontProgramDesignData(const TFontData& font) {
    TFontFace* face = nullptr;
    RawOf(font, face);
    std::optional<TFontDesignData>& read = face->ProgramDesign;
    if (!read) read = DesignOf(ProgramFace(font), font);
    return *read;
}

int GetFontDesignWidth(const TFontData& font, char32_t c) {
    TFontFace* face = nullptr;
    const QRawFont& raw = RawOf(font, face);
    std::unordered_map<char32_t, int>& widths = face->DesignWidths;
    if (auto known = widths.find(c); known != widths.end()) return known->second;
    QList<quint32> idx = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
    quint32 glyph = idx.isEmpty() ? 0 : idx[0];
    QPointF adv;
    raw.advancesForGlyphIndexes(&glyph, &adv, 1, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
    return widths.emplace(c, int(std::lround(adv.x()))).first->second;
}

std::string GetFontProgram(const TFontData& font) {
    const QRawFont raw = ProgramFace(font);
    // Qt gives tables by tag, not the file: these are the tables a program for printing and
    // viewing needs (those a face lacks are left out), in tag order.
    static const char* const kTags[] = {"CFF ", "OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head", "hhea", "hmtx",
        "loca", "maxp", "name", "post", "prep"};
    std::vector<TSfntTable> tables;
    for (const char* tag : kTags) {
        QByteArray data = raw.fontTable(tag);
        if (!data.isEmpty()) tables.push_back({tag, std::string(data.constData(), size_t(data.size()))});
    }
    auto has = [&](const char* tag) { return SfntFind(tables, tag) != nullptr; };
    if (!has("head") || !((has("glyf") && has("loca")) || (has("CFF ") && has("cmap")))) return {};
    return SfntBuild(tables);
}
