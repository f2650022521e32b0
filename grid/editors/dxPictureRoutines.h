#pragma once
// Pictures held in BLOB values, shared by the graphic editor, the BLOB editor and its popup.
//
// A picture travels as a BLOB string: the bytes its graphic writes to a stream. Some databases
// put an 8-byte header before a graphic (16-bit 1, 16-bit 0x0100, 32-bit size of the rest,
// little-endian); it is skipped when its size matches the string. Strings shorter than a
// header carry no picture. Pixels for geometry. GUI thread only.

#include <string>

#include "platform/classes/Streams.h"
#include "platform/gui/Bitmaps.h"
#include "platform/rtl/Variant.h"

// A memory stream that reads bytes someone else owns and keeps alive, without copying them;
// writing writes nothing.
class TMemoryStreamReadOnly : public TCustomMemoryStream {
    KAROMIL_CLASS(TMemoryStreamReadOnly, TCustomMemoryStream)
public:
    TMemoryStreamReadOnly() = default;
    void SetData(const void* data, int64_t size) { SetPointer(data, size); }
    int64_t Write(const void*, int64_t) override { return 0; }
};

// How a picture's own transparency is overridden when it is shown.
enum TdxGraphicEditTransparency { gtDefault, gtOpaque, gtTransparent };
KAROMIL_ENUM_TYPE(TdxGraphicEditTransparency, "gtDefault", "gtOpaque", "gtTransparent")

// True for no picture, no graphic or an empty graphic.
bool dxIsPictureEmpty(const TPicture* picture);

// The picture from a BLOB value: anything but a string, and a string shorter than 8 bytes,
// clear it. graphicClass (a TGraphic descendant) decides the graphic's kind; without one the
// kind is told by the first bytes. Undecodable bytes raise EInvalidGraphic and leave the
// picture empty.
void dxLoadPictureFromValue(TPicture* picture, TGraphicClass graphicClass, const Variant& value);
// The same for painting: undecodable bytes give an empty picture and false, never an
// exception, so that a damaged value cannot raise on every repaint.
bool dxLoadPictureForPaint(TPicture* picture, TGraphicClass graphicClass, const Variant& value);

// The bytes the picture's graphic writes to a stream; empty for no or an empty picture.
std::string dxPictureToString(const TPicture* picture);

// The largest rectangle of width x height's proportions inside bounds, anchored at bounds'
// top-left corner.
TRect dxFitRect(const TRect& bounds, int width, int height);

// Sets the graphic's Transparent by the override (nothing for gtDefault or no graphic) without
// firing the picture's change notification.
void dxApplyGraphicTransparency(TPicture* picture, TdxGraphicEditTransparency transparency);
