#pragma once
// The application's own message box: a coloured window with a read-only text and OK, ANO/NE,
// or "Zkusit znovu"/"Zrušit" buttons. Made fresh for every message by TDM::MessageOk,
// TDM::MessageYesNo and TDM::MessageRetryCancel. The box is as tall as its message needs, so the
// whole text shows above its buttons; only a message taller than the screen is scrolled.

#include <string>

#include "app/AppControls.h"
#include "platform/gui/StdCtrls.h"

class TFMessageBox : public TForm {
    KAROMIL_CLASS(TFMessageBox, TForm)
public:
    explicit TFMessageBox(TComponent* owner);
    ~TFMessageBox() override;

    TPanel* Panel1 = nullptr;
    TBitBtn* OKButton = nullptr;
    TBitBtn* NoButton = nullptr;
    TBitBtn* YesButton = nullptr;
    TBitBtn* RetryButton = nullptr;
    TBitBtn* CancelButton = nullptr;
    TMemo* Msg = nullptr;

    void ShowOk(const std::string& caption, const std::string& text, TColor formColor, TColor panelColor);
    // mrYes (6), mrNo (7), or mrCancel (2) when the window was closed otherwise.
    int ShowYesNo(const std::string& caption, const std::string& text, TColor formColor, TColor panelColor);

    // mrRetry (4) for "Zkusit znovu", mrCancel (2) for "Zrušit" or when closed otherwise.
    int ShowRetryCancel(const std::string& caption, const std::string& text, TColor formColor, TColor panelColor);

    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    TWinControl* FocusOnShow = nullptr;
    void SetColors(TColor formColor, TColor panelColor);
    // The message, laid out as the memo lays it out (a path wider than a line broken where the
    // line ends); the box and its panel grow and the buttons move down by what it needs beyond
    // the stored three lines, up to the work area's height, where a scroll bar takes the rest.
    void SetMessage(const std::string& text);
};

extern TFMessageBox* FMessageBox;
