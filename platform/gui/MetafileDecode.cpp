// Metafiles through the system's decoders: libwmf's SVG device for placeable WMF, libemf2svg
// for EMF; the SVG is rendered by Qt SVG at the size it is drawn, so a logo stays sharp in
// print and in the PDF export.

#include "platform/gui/MetafileDecode.h"

#include <dlfcn.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/GraphicsPrivate.h"

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace {
[[noreturn]] void Damaged(const std::string& why) { throw EInvalidGraphic("Metasoubor je poškozený: " + why + "."); }

// The decoders are opened when the first metafile is decoded, not linked: most starts
// of a program show no metafile, and loading the decoders (with libwmf's helpers) cost
// every start a few milliseconds and most of a megabyte. They are opened by the names the build
// found (KAROMIL_*_LIBRARY, their sonames).
#define KAROMIL_WMF_FUNCTIONS(X) \
    X(wmf_api_create)            \
    X(wmf_api_destroy)           \
    X(wmf_mem_open)              \
    X(wmf_mem_close)             \
    X(wmf_scan)                  \
    X(wmf_play)                  \
    X(wmf_stream_create)         \
    X(wmf_stream_destroy)        \
    X(wmf_free)                  \
    X(wmf_svg_function)

struct TMetafileDecoders {
#define KAROMIL_WMF_POINTER(f) decltype(&::f) f = nullptr;
    KAROMIL_WMF_FUNCTIONS(KAROMIL_WMF_POINTER)
#undef KAROMIL_WMF_POINTER
    decltype(&::emf2svg) emf2svg = nullptr;
};

[[noreturn]] void MissingDecoder(const std::string& what) {
    throw EInvalidGraphic("Metasoubor nelze zobrazit: chybí " + what + ".");
}

void* OpenDecoder(const char* library) {
    void* lib = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!lib) MissingDecoder(std::string("knihovna ") + library + " (" + dlerror() + ")");
    return lib;
}

template <class F>
void ResolveDecoder(void* lib, const char* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    if (!f) MissingDecoder(std::string("funkce ") + name + " knihovny " + library);
}

// Raises EInvalidGraphic when a library or one of its functions is missing; asks again next time.
const TMetafileDecoders& MetafileDecoders() {
    static const TMetafileDecoders decoders = [] {
        TMetafileDecoders d;
        void* wmf = OpenDecoder(KAROMIL_WMF_LIBRARY);
#define KAROMIL_WMF_RESOLVE(f) ResolveDecoder(wmf, KAROMIL_WMF_LIBRARY, #f, d.f);
        KAROMIL_WMF_FUNCTIONS(KAROMIL_WMF_RESOLVE)
#undef KAROMIL_WMF_RESOLVE
        ResolveDecoder(OpenDecoder(KAROMIL_EMF2SVG_LIBRARY), KAROMIL_EMF2SVG_LIBRARY, "emf2svg", d.emf2svg);
        return d;
    }();
    return decoders;
}

// Sound: the part of a picture that is seen is rendered at most this size (in device pixels a
// side) and stretched, so its rendering takes at most 64 MiB whatever the zoom, the printer's
// resolution or the size a damaged template gives the object.
constexpr int kMaxRenderSide = 4096;

QByteArray WmfToSvg(const std::string& bytes) {
    // Sound: the header's largest record (in 16-bit words, after the placeable header) cannot be
    // larger than the metafile; the decoder takes it as given and asks for that much memory at
    // once, gigabytes for a damaged header.
    const uint32_t words = Le32(bytes, 22 + 6), largest = Le32(bytes, 22 + 12);
    if (largest > words) Damaged("hlavička udává záznam delší než celý soubor");
    const TMetafileDecoders& lib = MetafileDecoders();
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = lib.wmf_svg_function;
    // No messages of the library on the standard streams: the caller reports in Czech.
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (lib.wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api) lib.wmf_api_destroy(api);
        Damaged("dekodér WMF nelze spustit");
    }
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    QByteArray svg;
    wmf_error_t err = lib.wmf_mem_open(api, data.data(), long(data.size()));
    wmfD_Rect box{};
    if (err == wmf_E_None) err = lib.wmf_scan(api, 0, &box);
    if (err == wmf_E_None) {
        // The picture's frame is the placeable header's box: the decoder's device units are
        // points from its top left corner. Its own choice, the box of what is drawn, would
        // stretch a logo with a margin to the edges.
        const int inch = Le16s(bytes, 14) > 0 ? Le16s(bytes, 14) : 1440;
        const double w = double(Le16s(bytes, 10) - Le16s(bytes, 6)) * 72 / inch;
        const double h = double(Le16s(bytes, 12) - Le16s(bytes, 8)) * 72 / inch;
        if (w > 0 && h > 0) box = {{0, 0}, {float(w), float(h)}};
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = lib.wmf_stream_create(api, nullptr);
        device->bbox = box;
        device->width = unsigned(std::max(1.0, std::min(double(kMaxRenderSide), double(box.BR.x - box.TL.x))));
        device->height = unsigned(std::max(1.0, std::min(double(kMaxRenderSide), double(box.BR.y - box.TL.y))));
        // Pictures inside the metafile go into the SVG itself, never into files.
        device->flags |= WMF_SVG_INLINE_IMAGES;
        err = lib.wmf_play(api, 0, &box);
        char* out = nullptr;
        unsigned long length = 0;
        if (device->out) lib.wmf_stream_destroy(api, device->out, &out, &length);
        if (out) {
            svg = QByteArray(out, qsizetype(length));
            lib.wmf_free(api, out);
        }
    }
    lib.wmf_mem_close(api);
    lib.wmf_api_destroy(api);
    if (err != wmf_E_None) Damaged(err == wmf_E_EOF ? "data končí předčasně" : "záznamy WMF nelze přečíst");
    return svg;
}

QByteArray EmfToSvg(const std::string& bytes) {
    std::vector<char> data(bytes.begin(), bytes.end());
    // Sound: every record lies whole inside the file, each at least its type and size; and the
    // header's description (text about the file, never drawn) is taken away from the copy the
    // decoder reads: it converted that text without looking where the file ends.
    for (size_t at = 0; at < data.size();) {
        const uint32_t size = Le32(bytes, at + 4);
        if (at + 8 > data.size() || size < 8 || size % 4 || size > data.size() - at)
            Damaged("záznam EMF přesahuje konec souboru");
        at += size;
    }
    std::fill(data.begin() + 60, data.begin() + 68, '\0');  // nDescription, offDescription
    char* out = nullptr;
    size_t length = 0;
    generatorOptions options{};
    char noNamespace[] = "";
    options.nameSpace = noNamespace;
    options.svgDelimiter = true;
    // EMF+ records come with ordinary ones that draw the same; only these are read.
    options.emfplus = false;
    const int ok = MetafileDecoders().emf2svg(data.data(), data.size(), &out, &length, &options);
    QByteArray svg = out ? QByteArray(out, qsizetype(length)) : QByteArray();
    std::free(out);
    if (!ok) Damaged("záznamy EMF nelze přečíst");
    return svg;
}
}  // namespace

std::shared_ptr<const TMetaPicture> TMetaPicture::Decode(const std::string& bytes, bool enhanced) {
    auto picture = std::make_shared<TMetaPicture>();
    picture->FSvg = enhanced ? EmfToSvg(bytes) : WmfToSvg(bytes);
    picture->FRenderer = std::make_unique<QSvgRenderer>(picture->FSvg);
    if (!picture->FRenderer->isValid()) Damaged("dekodér z něj nevytvořil obrázek");
    return picture;
}

void TMetaPicture::Draw(TCanvas* canvas, const TRect& r) const {
    const TRect d = canvas->LPtoDP(r);
    if (d.Right <= d.Left || d.Bottom <= d.Top) {
        // Mirrored: rendered whole (bounded) and mirrored as a bitmap would be.
        const int w = std::min(kMaxRenderSide, std::abs(d.Right - d.Left));
        const int h = std::min(kMaxRenderSide, std::abs(d.Bottom - d.Top));
        if (w <= 0 || h <= 0) return;
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            FRenderer->render(&painter, QRectF(0, 0, w, h));
        }
        CanvasPaint::DrawImage(canvas, r, image, TRect{0, 0, w, h}, SRCCOPY);
        return;
    }
    // Only the part that can be seen is rendered: a picture drawn far larger than the device
    // (a deep zoom, an object a damaged template made huge) costs what the device shows.
    const QRect whole(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top);
    const QRect seen = whole & CanvasPaint::Visible(canvas).boundingRect();
    if (seen.isEmpty()) return;
    const int w = std::min(kMaxRenderSide, seen.width()), h = std::min(kMaxRenderSide, seen.height());
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(double(w) / seen.width(), double(h) / seen.height());
        painter.translate(whole.left() - seen.left(), whole.top() - seen.top());
        FRenderer->render(&painter, QRectF(0, 0, whole.width(), whole.height()));
    }
    const TRect seenLogical = canvas->DPtoLP(TRect{seen.left(), seen.top(), seen.right() + 1, seen.bottom() + 1});
    CanvasPaint::DrawImage(canvas, seenLogical, image, TRect{0, 0, w, h}, SRCCOPY);
}
