#pragma once
// Windows metafiles (placeable WMF, EMF) turned into SVG by the system's decoders, libwmf and
// libemf2svg, and drawn through Qt SVG. Private to platform/gui: TMetafile keeps the file's
// bytes and one decoded picture per file. The two decoders are opened at the first decode.

#include <QtSvg/QSvgRenderer>
#include <memory>
#include <string>

class TCanvas;
struct TRect;

// One decoded metafile; immutable, shared by the copies of a picture.
class TMetaPicture {
public:
    // Decodes a placeable WMF (its 22-byte header first) or an EMF; EInvalidGraphic with a
    // Czech reason when the decoder refuses the data or makes nothing drawable of it.
    static std::shared_ptr<const TMetaPicture> Decode(const std::string& bytes, bool enhanced);
    const QByteArray& Svg() const noexcept { return FSvg; }
    // Draws the picture stretched into r (logical units of the canvas).
    void Draw(TCanvas* canvas, const TRect& r) const;

private:
    QByteArray FSvg;
    std::unique_ptr<QSvgRenderer> FRenderer;
};
