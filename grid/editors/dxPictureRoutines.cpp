#include "grid/editors/dxPictureRoutines.h"

#include <cstring>
#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TMemoryStreamReadOnly, TCustomMemoryStream)

namespace {
constexpr size_t kHeaderSize = 8;

uint32_t ReadLE(const std::string& s, size_t at, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(s[at + i])) << (8 * i);
    return v;
}

// Where the graphic starts in the BLOB string: after a header whose size matches, else at 0.
size_t GraphicStart(const std::string& s) {
    if (s.size() < kHeaderSize) return 0;
    const bool header = ReadLE(s, 0, 2) == 1 && ReadLE(s, 2, 2) == 0x0100 && ReadLE(s, 4, 4) + kHeaderSize == s.size();
    return header ? kHeaderSize : 0;
}
}  // namespace

bool dxIsPictureEmpty(const TPicture* picture) { return !picture || picture->Empty(); }

void dxLoadPictureFromValue(TPicture* picture, TGraphicClass graphicClass, const Variant& value) {
    if (!value.IsString() || value.RawString().size() < kHeaderSize) {
        picture->Assign(nullptr);
        return;
    }
    const std::string& bytes = value.RawString();
    TMemoryStreamReadOnly stream;
    stream.SetData(bytes.data(), int64_t(bytes.size()));
    stream.SetPosition(int64_t(GraphicStart(bytes)));
    try {
        if (graphicClass && graphicClass->InheritsFrom(TGraphic::StaticClass())) {
            std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(graphicClass->Create()));
            graphic->LoadFromStream(&stream);
            picture->SetGraphic(graphic.get());
        } else {
            // The kind is told by the first bytes, so a JPEG or an icon loads as well as a bitmap.
            picture->LoadFromStream(&stream);
        }
    } catch (const Exception&) {
        // Sound: a damaged value leaves an empty picture behind, not the previous one.
        picture->Assign(nullptr);
        throw;
    }
}

bool dxLoadPictureForPaint(TPicture* picture, TGraphicClass graphicClass, const Variant& value) {
    try {
        dxLoadPictureFromValue(picture, graphicClass, value);
        return true;
    } catch (const EInvalidGraphic&) {
        // Recovered: painting shows an empty picture; only an explicit load reports the damage.
    } catch (const EReadError&) {
        // Recovered as above: the graphic's bytes ended early.
    }
    picture->Assign(nullptr);
    return false;
}

std::string dxPictureToString(const TPicture* picture) {
    if (dxIsPictureEmpty(picture)) return {};
    TMemoryStream stream;
    picture->GetGraphic()->SaveToStream(&stream);
    return std::string(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
}

TRect dxFitRect(const TRect& bounds, int width, int height) {
    TRect r = bounds;
    const int bw = bounds.Width(), bh = bounds.Height();
    if (width <= 0 || height <= 0 || bw <= 0 || bh <= 0) {
        r.Right = r.Left;
        r.Bottom = r.Top;
        return r;
    }
    // bw / bh >= width / height, compared without rounding.
    if (int64_t(bw) * height >= int64_t(width) * bh) r.Right = r.Left + int(int64_t(width) * bh / height);
    else r.Bottom = r.Top + int(int64_t(height) * bw / width);
    return r;
}

void dxApplyGraphicTransparency(TPicture* picture, TdxGraphicEditTransparency transparency) {
    if (transparency == gtDefault || dxIsPictureEmpty(picture)) return;
    TRollback<TNotifyEvent> quiet(picture->OnChange, TNotifyEvent());
    picture->GetGraphic()->SetTransparent(transparency == gtTransparent);
}
