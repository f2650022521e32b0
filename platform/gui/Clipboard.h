#pragma once
// The clipboard: text, bitmaps and the program's own registered formats (kept as bytes under a
// MIME type of their own, so other programs never misread them).

#include <string>

#include "platform/gui/Controls.h"

class TPicture;

enum : WORD { CF_TEXT = 1, CF_BITMAP = 2, CF_UNICODETEXT = 13 };
// The picture format: present while the clipboard holds any image the image readers decode
// (outside the registered range, so no registered name can take it).
enum : WORD { CF_PICTURE = 0x0200 };

// A format id for a name, the same for the same name (ASCII case ignored), from 0xC000 up.
WORD RegisterClipboardFormat(const std::string& name);

class TClipboard {
public:
    std::string GetAsText() const;
    void SetAsText(const std::string& text);
    bool HasFormat(WORD format) const;
    void Clear();
    // Bytes of a registered format; empty when absent.
    std::string GetBuffer(WORD format) const;
    void SetBuffer(WORD format, const std::string& data);
    void AssignBitmap(TBitmap* bitmap);  // puts a picture on the clipboard
    bool GetBitmap(TBitmap* bitmap) const;  // false when there is none
    // The picture's graphic as an image (nothing for an empty picture).
    void AssignPicture(TPicture* picture);
    // The clipboard's image as the picture's bitmap; false (picture untouched) when there is none.
    bool GetPicture(TPicture* picture) const;
};

TClipboard* Clipboard();
