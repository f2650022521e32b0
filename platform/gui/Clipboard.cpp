/*
 * Puts text, images and raw byte buffers on the Qt application clipboard and reads them back. Text
 * and images use Qt's own text and image slots, where other programs can read them; any other
 * format id is kept as bytes under a MIME type built from that id. RegisterClipboardFormat hands
 * out the ids from a process-wide name table, and Board makes sure a Qt application exists before
 * every access.
 */
#include "platform/gui/Clipboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/GraphicsPrivate.h"

namespace {
std::map<std::string, WORD>& Formats() {
    // Function-local static, so the name table is built on first use and lives until the process
    // ends.
    static std::map<std::string, WORD> f;
    return f;
}
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
// The id is appended in decimal, so format 0xC000 gets the suffix 49152.
QString MimeOf(WORD format) { return QStringLiteral("application/x-karomil-format-%1").arg(format); }
QClipboard* Board() {
    EnsureQtApplication();
    return QGuiApplication::clipboard();
}
}  // namespace

WORD RegisterClipboardFormat(const std::string& name) {
    auto& f = Formats();
    const std::string key = Lower(name);
    auto it = f.find(key);
    if (it != f.end()) return it->second;
    // Ids follow the count of names already known: the first new name gets 0xC000, the second
    // 0xC001.
    const WORD id = WORD(0xC000 + f.size());
    f[key] = id;
    return id;
}

std::string TClipboard::GetAsText() const { return Board()->text().toStdString(); }
void TClipboard::SetAsText(const std::string& text) { Board()->setText(QString::fromStdString(text)); }

bool TClipboard::HasFormat(WORD format) const {
    const QMimeData* d = Board()->mimeData();
    if (!d) return false;
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return d->hasText();
    case CF_BITMAP:
    case CF_PICTURE: return d->hasImage();
    default: return d->hasFormat(MimeOf(format));
    }
}

void TClipboard::Clear() { Board()->clear(); }

std::string TClipboard::GetBuffer(WORD format) const {
    const QMimeData* d = Board()->mimeData();
    if (!d) return {};
    // Only the id's own MIME type is read, so CF_TEXT or CF_BITMAP give empty bytes here even
    // while text or an image is present, unless they were stored through SetBuffer.
    const QByteArray b = d->data(MimeOf(format));
    return std::string(b.constData(), size_t(b.size()));
}

void TClipboard::SetBuffer(WORD format, const std::string& data) {
    // setMimeData hands the object to the clipboard and replaces everything it held, so afterwards
    // only this one format is present.
    auto* d = new QMimeData;
    d->setData(MimeOf(format), QByteArray(data.data(), qsizetype(data.size())));
    Board()->setMimeData(d);
}

void TClipboard::AssignBitmap(TBitmap* bitmap) { Board()->setImage(BitmapImage(bitmap)); }

bool TClipboard::GetBitmap(TBitmap* bitmap) const {
    const QImage img = Board()->image();
    if (img.isNull()) return false;
    SetBitmapImage(bitmap, img);
    return true;
}

void TClipboard::AssignPicture(TPicture* picture) {
    if (!picture || picture->Empty()) return;
    if (auto* b = dynamic_cast<TBitmap*>(picture->GetGraphic())) {
        AssignBitmap(b);
        return;
    }
    // A graphic that is not a bitmap is drawn onto a bitmap of the picture's size, because
    // AssignBitmap is the only way an image reaches the clipboard here.
    TBitmap b(picture->GetWidth(), picture->GetHeight());
    b.Canvas()->Draw(0, 0, picture->GetGraphic());
    AssignBitmap(&b);
}

bool TClipboard::GetPicture(TPicture* picture) const {
    TBitmap b;
    if (!GetBitmap(&b)) return false;
    picture->SetGraphic(&b);
    return true;
}

TClipboard* Clipboard() {
    static TClipboard c;
    return &c;
}
