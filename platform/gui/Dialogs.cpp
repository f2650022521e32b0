#include "platform/gui/Dialogs.h"

#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtGui/QFileSystemModel>
#include <QtGui/QScreen>
#include <QtCore/QDir>
#include <QtCore/QIdentityProxyModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/gui/Application.h"
#include "platform/gui/FontDialog.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/ModalOwner.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TCommonDialog, TComponent)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TOpenDialog, TCommonDialog, {
    KAROMIL_PROP(FileName);
    KAROMIL_PROP(Filter);
    KAROMIL_PROP(FilterIndex).Default(1);
    KAROMIL_PROP(DefaultExt);
    KAROMIL_PROP(InitialDir);
    KAROMIL_PROP(Title);
})
KAROMIL_IMPLEMENT_CLASS(TSaveDialog, TOpenDialog)
KAROMIL_IMPLEMENT_CLASS(TOpenPictureDialog, TOpenDialog)
KAROMIL_IMPLEMENT_CLASS(TSavePictureDialog, TOpenPictureDialog)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TFontDialog, TCommonDialog, { KAROMIL_PROP(Font); })
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(
    TColorDialog, TCommonDialog, { KAROMIL_PROP(Color, TypeInfoColor()).Default(clBlack); })
KAROMIL_IMPLEMENT_CLASS(TPrintDialog, TCommonDialog)
KAROMIL_IMPLEMENT_CLASS(TPrinterSetupDialog, TCommonDialog)

namespace {
TDialogHook gHook;

// The file dialog's sizes and dates in Czech whatever the machine's locale: Qt's file model
// writes them in the system's, which on many machines is English ("12 Dec 2026", "2.0 KB").
class TCzechFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        static const QLocale czech(QLocale::Czech, QLocale::Czechia);
        switch (index.column()) {
        case 1:  // size
            if (files->isDir(source)) return QIdentityProxyModel::data(index, role);
            return czech.formattedDataSize(files->size(source));
        case 3:  // date modified
            return czech.toString(files->lastModified(source), QLocale::ShortFormat);
        default: return QIdentityProxyModel::data(index, role);
        }
    }
};
TPrintDialogProvider gPrintProvider;
// Sound: the detail view's size, kind and date columns are as wide as their texts need. Qt
// sizes them for its own samples ("128.88 GB"), which cut "33,21 KiB" to "33,…KiB". The
// widest text of each unit and a late date are measured with the view's own font; the
// margins are those the view paints its texts inside. A column the user widened stays.
void FitFileColumns(QFileDialog& d) {
    auto* tree = d.findChild<QTreeView*>();
    if (!tree || !tree->header()) return;
    static const QLocale czech(QLocale::Czech, QLocale::Czechia);
    const QFontMetrics fm(tree->font());
    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    int size = 0;
    for (qint64 unit = 1, i = 0; i < 5; ++i, unit *= 1024)
        for (double x : {1023.99, 999.99, 888.88})
            size = std::max(size, fm.horizontalAdvance(czech.formattedDataSize(qint64(x * double(unit)))));
    const QDateTime late(QDate(2028, 12, 28), QTime(20, 58));
    const int date = fm.horizontalAdvance(czech.toString(late, QLocale::ShortFormat));
    QHeaderView* header = tree->header();
    for (const auto& [column, width] : {std::pair{1, size}, std::pair{3, date}})
        if (column < header->count())
            header->resizeSection(column, std::max(header->sectionSize(column), width + margin));
    // The kinds' names are known only once a folder is read: the column then takes the widest
    // one shown, up to a width that leaves the names their room.
    if (auto* files = d.findChild<QFileSystemModel*>())
        QObject::connect(files, &QFileSystemModel::directoryLoaded, tree, [tree] {
            QHeaderView* h = tree->header();
            if (h->count() <= 2) return;
            h->resizeSection(2,
                std::max(
                    h->sectionSize(2), std::min(static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(2), 300)));
            // The window grows, as far as the screen has room, so that the columns all show.
            QWidget* window = tree->window();
            const int missing = h->length() - tree->viewport()->width();
            if (missing > 0 && window->screen())
                window->resize(std::min(window->width() + missing, window->screen()->availableGeometry().width()),
                    window->height());
        });
}


QString Q(const std::string& s) { return QString::fromStdString(s); }

// Captions of the message dialog's buttons and titles, in the program's language.
const char* ButtonCaption(TMsgDlgBtn b) {
    static const char* const captions[] = {"&Ano", "&Ne", "OK", "Storno", "&Přerušit", "&Opakovat", "&Ignorovat",
        "&Vše", "N&e všem", "Ano &všem", "&Nápověda"};
    return captions[b];
}
int ButtonResult(TMsgDlgBtn b) {
    static const int results[] = {
        mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
    return results[b];
}
std::string TypeCaption(TMsgDlgType t) {
    switch (t) {
    case mtWarning: return "Varování";
    case mtError: return "Chyba";
    case mtInformation: return "Informace";
    case mtConfirmation: return "Potvrzení";
    default: return Application->GetTitle().empty() ? std::string("Karomil") : Application->GetTitle();
    }
}

// The dialog's text: word-wrapped, it breaks a word wider than its line (a path) at the last
// character that fits, as a multi-line edit does, where a label keeps such a word whole.
class TDialogText : public TLabel {
public:
    using TLabel::TLabel;

protected:
    uint32_t TextFlags() const override { return TLabel::TextFlags() | DT_EDITCONTROL; }
};

// A dialog form of label, optional edit and buttons; answers the modal result.
int RunDialogForm(
    const std::string& caption, const std::string& text, std::vector<TMsgDlgBtn> buttons, std::string* edited) {
    TForm form(nullptr);
    form.SetCaption(caption);
    form.SetBorderStyle(bsDialog);
    form.SetPosition(poScreenCenter);
    TLabel* label = new TDialogText(&form);
    label->SetParent(&form);
    label->SetShowAccelChar(false);
    label->SetLeft(12);
    label->SetTop(12);
    label->SetCaption(text);
    // Sound: a text wider than three quarters of the screen is broken into lines (a path or
    // other word wider than a line at the last character that fits) and the box grows downwards
    // to show it whole above its buttons, instead of growing past the screen's edge.
    if (const int widest = Screen->WorkAreaRect().Width() * 3 / 4 - 24; label->GetWidth() > widest) {
        label->SetWidth(widest);
        label->SetWordWrap(true);
    }
    int y = label->GetTop() + label->GetHeight() + 12;
    TEdit* edit = nullptr;
    if (edited) {
        edit = new TEdit(&form);
        edit->SetParent(&form);
        edit->SetBounds(12, y, 260, 22);
        edit->SetText(*edited);
        y += 22 + 12;
    }
    const int bw = 75, gap = 8;
    const int total = int(buttons.size()) * bw + (int(buttons.size()) - 1) * gap;
    const int width = std::max({total + 24, label->GetWidth() + 24, edit ? 284 : 0, 180});
    int x = (width - total) / 2;
    const bool hasCancel = std::find(buttons.begin(), buttons.end(), mbCancel) != buttons.end();
    const bool hasNo = std::find(buttons.begin(), buttons.end(), mbNo) != buttons.end();
    bool defaultSet = false;
    for (TMsgDlgBtn b : buttons) {
        TButton* button = new TButton(&form);
        button->SetParent(&form);
        button->SetBounds(x, y, bw, 25);
        button->SetCaption(ButtonCaption(b));
        button->SetModalResult(ButtonResult(b));
        if (!defaultSet && (b == mbOK || b == mbYes)) {
            button->SetDefault(true);
            defaultSet = true;
        }
        if (b == mbCancel || (!hasCancel && b == mbNo) || (!hasCancel && !hasNo && buttons.size() == 1))
            button->SetCancel(true);
        x += bw + gap;
    }
    form.SetClientWidth(width);
    form.SetClientHeight(y + 25 + 12);
    if (edit) form.SetActiveControl(nullptr);
    const int r = form.ShowModal();
    if (edit && r == mrOk) *edited = edit->GetText();
    return r;
}
}  // namespace

void SetDialogHook(TDialogHook hook) { gHook = std::move(hook); }
void SetPrintDialogProvider(TPrintDialogProvider provider) { gPrintProvider = std::move(provider); }

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    if (gHook) {
        TDialogCall call;
        call.Kind = TDialogCall::dkMessage;
        call.Caption = TypeCaption(type);
        call.Text = text;
        call.DlgType = type;
        call.Buttons = buttons;
        gHook(call);
        return call.Result;
    }
    std::vector<TMsgDlgBtn> list;
    for (int b = mbYes; b <= mbHelp; ++b)
        if (buttons.Contains(TMsgDlgBtn(b)) && b != mbHelp) list.push_back(TMsgDlgBtn(b));
    if (list.empty()) list.push_back(mbOK);
    return RunDialogForm(TypeCaption(type), text, list, nullptr);
}

void ShowMessage(const std::string& text) { MessageDlg(text, mtCustom, {mbOK}); }

int MessageBox(HWND, const std::string& text, const std::string& caption, UINT flags) {
    return Application->MessageBox(text, caption, flags);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    if (gHook) {
        TDialogCall call;
        call.Kind = TDialogCall::dkInput;
        call.Caption = caption;
        call.Text = prompt;
        call.Value = value;
        gHook(call);
        if (call.Accepted) value = call.Value;
        return call.Accepted;
    }
    std::string edited = value;
    if (RunDialogForm(caption, prompt, {mbOK, mbCancel}, &edited) != mrOk) return false;
    value = edited;
    return true;
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
    std::string value = defaultText;
    InputQuery(caption, prompt, value);
    return value;
}

std::vector<std::pair<std::string, std::vector<std::string>>> ParseFileFilter(const std::string& filter) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    auto patterns = [](const std::string& s) {
        std::vector<std::string> p;
        size_t b = 0;
        while (b <= s.size()) {
            const size_t semi = s.find(';', b);
            std::string one = Trim(s.substr(b, semi == std::string::npos ? std::string::npos : semi - b));
            if (!one.empty()) p.push_back(one);
            if (semi == std::string::npos) break;
            b = semi + 1;
        }
        return p;
    };
    if (filter.empty()) return out;
    // A bare pattern without a description stands for itself.
    if (parts.size() == 1) {
        out.emplace_back(Trim(parts[0]), patterns(parts[0]));
        return out;
    }
    for (size_t i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], patterns(parts[i + 1]));
    if (parts.size() % 2) out.emplace_back(Trim(parts.back()), patterns(parts.back()));
    return out;
}

// --- file dialogs ------------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), FFiles(std::make_unique<TStringList>()) {}
TOpenDialog::~TOpenDialog() = default;

namespace {

// The extensions (without the dot) a filter entry's patterns name: "*.jpg;*.jpeg" gives both;
// "*.*" and patterns with other wildcards give none.
std::vector<std::string> PatternExtensions(const std::vector<std::string>& patterns) {
    std::vector<std::string> out;
    for (const std::string& p : patterns) {
        if (p.size() < 3 || p.compare(0, 2, "*.") != 0) continue;
        const std::string ext = p.substr(2);
        if (ext.find_first_of("*?.") == std::string::npos) out.push_back(ext);
    }
    return out;
}

bool EndsWithExtension(const std::string& name, const std::string& ext) {
    const std::string tail = "." + ext;
    return name.size() > tail.size() && AnsiSameText(std::string_view(name).substr(name.size() - tail.size()), tail);
}

}  // namespace

bool TOpenDialog::Accept(const std::string& chosen) {
    std::string name = chosen;
    // The default extension, whether it is given as "pdf", ".pdf" or "*.fr3".
    std::string ext = FDefaultExt;
    if (!ext.empty() && ext[0] == '*') ext.erase(0, 1);
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    if (ext.find_first_of("*?") != std::string::npos) ext.clear();
    std::vector<std::string> known = ext.empty() ? std::vector<std::string>{} : std::vector<std::string>{ext};
    // Saving, the chosen filter's extensions come first; a filter for all files leaves the
    // default one. A name to open takes the default extension only.
    const auto filters = ParseFileFilter(FFilter);
    if (Saving() && FFilterIndex >= 1 && size_t(FFilterIndex) <= filters.size()) {
        std::vector<std::string> listed = PatternExtensions(filters[size_t(FFilterIndex) - 1].second);
        if (!listed.empty()) {
            const bool defaultListed = std::any_of(
                listed.begin(), listed.end(), [&](const std::string& e) { return AnsiSameText(e, ext); });
            known = listed;
            if (defaultListed) known.insert(known.begin(), ext);
        }
    }
    // Sound: the extension is added unless the name already ends in it (in any case). Judged
    // by "has the name any extension", a dot anywhere ("Pospíšilová 1.A", "Olga P. ..zkouška")
    // would keep the file from getting its own. An existing file chosen to open stays as it is.
    const bool existing = !Saving() && FileExists(name);
    const std::string leaf = ExtractFileName(name);
    if (!known.empty() && !existing && !leaf.empty() &&
        std::none_of(known.begin(), known.end(), [&](const std::string& e) { return EndsWithExtension(leaf, e); })) {
        name += "." + known.front();
        // The dialog asked about the name typed, not this one: a file of this name is not
        // replaced without asking.
        if (Saving() && FOptions.Contains(ofOverwritePrompt) && FileExists(name) &&
            Application->MessageBox("Soubor „" + name + "“ již existuje.\nChcete ho nahradit?", "Potvrzení",
                MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(name, ec);
    FFileName = ec ? name : full.lexically_normal().string();
    FFiles->Clear();
    FFiles->Add(FFileName);
    // Without ofNoChangeDir the chosen folder becomes the current one, as the system dialog does.
    if (!FOptions.Contains(ofNoChangeDir)) SetCurrentDir(ExtractFilePath(FFileName));
    return true;
}

bool TOpenDialog::Execute() {
    if (OnShow) OnShow(this);
    const std::string dir = FInitialDir.empty() ? GetCurrentDir() : FInitialDir;
    std::string result;
    bool ok = false;
    if (gHook) {
        TDialogCall call;
        call.Kind = Saving() ? TDialogCall::dkSave : TDialogCall::dkOpen;
        call.Caption = FTitle;
        call.Filter = FFilter;
        call.InitialDir = dir;
        call.Value = FFileName;
        gHook(call);
        ok = call.Accepted;
        result = call.Value;
        // A relative answer is relative to the folder the dialog opened in.
        if (ok && !result.empty() && !std::filesystem::path(result).is_absolute())
            result = (std::filesystem::path(dir) / result).string();
    } else {
        QFileDialog d(nullptr, Q(FTitle), Q(dir));
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setLocale(QLocale(QLocale::Czech, QLocale::Czechia));
        d.setProxyModel(new TCzechFileColumns(&d));
        FitFileColumns(d);
        d.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        d.setFileMode(Saving() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!FOptions.Contains(ofOverwritePrompt)) d.setOption(QFileDialog::DontConfirmOverwrite);
        QStringList filters;
        for (auto& [text, patterns] : ParseFileFilter(FFilter)) {
            QStringList p;
            for (auto& s : patterns) p << Q(s);
            // "Formuláře (*.fr3)" names its patterns already: they are not added twice.
            const QString named = Q(text), listed = "(" + p.join(' ') + ")";
            filters << (named.contains(listed) ? named : named + " " + listed);
        }
        if (!filters.isEmpty()) {
            d.setNameFilters(filters);
            if (FFilterIndex >= 1 && FFilterIndex <= filters.size()) d.selectNameFilter(filters[FFilterIndex - 1]);
        }
        // A file name with wildcards ("*.fr3") is a pattern, not a name to propose.
        if (!FFileName.empty() && FFileName.find_first_of("*?") == std::string::npos) d.selectFile(Q(FFileName));
        ok = ExecModal(d) == QDialog::Accepted && !d.selectedFiles().isEmpty();
        if (ok) {
            result = d.selectedFiles().first().toStdString();
            // As the system dialog does, the filter chosen last is the one the caller sees.
            if (const int chosen = int(filters.indexOf(d.selectedNameFilter())); chosen >= 0) FFilterIndex = chosen + 1;
        }
    }
    if (ok) ok = Accept(result);
    if (OnClose) OnClose(this);
    return ok;
}

// --- the user's own files --------------------------------------------------------------------

namespace {
std::string gLastUserFilesDir;  // chosen in this run; empty until then
}  // namespace

std::string UserFilesDir() {
    if (!gLastUserFilesDir.empty() && DirectoryExists(gLastUserFilesDir)) return gLastUserFilesDir;
    const std::string documents = GetDocumentsDir();
    if (!documents.empty() && DirectoryExists(documents)) return documents;
    return IncludeTrailingPathDelimiter(QDir::homePath().toStdString());
}

bool ExecuteForUserFiles(TOpenDialog& dialog) {
    // The dialog's own folder is kept for the next time: only this showing starts elsewhere.
    const std::string own = dialog.GetInitialDir();
    auto keep = OnScopeExit([&] { dialog.SetInitialDir(own); });
    if (own.empty()) dialog.SetInitialDir(UserFilesDir());
    if (!dialog.Execute()) return false;
    gLastUserFilesDir = ExtractFilePath(dialog.GetFileName());
    return true;
}

// --- picture dialogs -------------------------------------------------------------------------

namespace {
struct TPictureFormat {
    TGraphicClass (*Class)();
    const char* Extension;
    const char* Description;
};
// The formats TPicture::LoadFromFile knows, in the order the filters list them.
const TPictureFormat kPictureFormats[] = {
    {&TBitmap::StaticClass, "bmp", "Bitmapy"},
    {&TJPEGImage::StaticClass, "jpg", "Obrázky JPEG"},
    {&TJPEGImage::StaticClass, "jpeg", "Obrázky JPEG"},
    {&TIcon::StaticClass, "ico", "Ikony"},
    {&TMetafile::StaticClass, "emf", "Rozšířené metasoubory"},
    {&TMetafile::StaticClass, "wmf", "Metasoubory"},
};
}  // namespace

std::string GraphicFilter(TGraphicClass graphicClass) {
    std::string entries, all;
    int n = 0;
    for (const TPictureFormat& f : kPictureFormats) {
        if (!graphicClass || !f.Class()->InheritsFrom(graphicClass)) continue;
        const std::string pattern = std::string("*.") + f.Extension;
        if (n++) {
            entries += '|';
            all += ';';
        }
        entries += std::string(f.Description) + " (" + pattern + ")|" + pattern;
        all += pattern;
    }
    if (n > 1) return "Vše (" + all + ")|" + all + "|" + entries;
    return entries;
}

std::string GraphicExtension(TGraphicClass graphicClass) {
    for (const TPictureFormat& f : kPictureFormats)
        if (graphicClass && f.Class()->InheritsFrom(graphicClass)) return f.Extension;
    return "";
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* owner) : TOpenDialog(owner) {
    SetFilter(GraphicFilter(TGraphic::StaticClass()));
}

// --- font and colour ---------------------------------------------------------------------------

TFontDialog::TFontDialog(TComponent* owner) : TCommonDialog(owner), FFont(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
    if (gHook) {
        TDialogCall call;
        call.Kind = TDialogCall::dkFont;
        TFont edited;
        edited.Assign(FFont.get());
        call.Font = &edited;
        gHook(call);
        if (call.Accepted) FFont->Assign(&edited);
        return call.Accepted;
    }
    // Sound: the dialog starts from the font it is given and, confirmed untouched, answers that
    // same font. Qt's dialog lists only installed families, so through it a template's "Times
    // New Roman" would come back as its stand-in's name with a style the dialog guessed (often
    // bold italic).
    TFontDialogForm form(nullptr, FFont.get());
    if (form.ShowModal() != mrOk) return false;
    form.Apply(FFont.get());
    return true;
}

namespace {

// The slots of the colour dialog's custom colours: "ColorA" to "ColorP", as many as Qt has.
constexpr int kCustomColorSlots = 16;
std::string CustomColorName(int slot) { return std::string("Color") + char('A' + slot); }

// The colour of a slot, clNone when its line is missing or holds no six hexadecimal digits.
TColor CustomColorOf(const TStrings* list, int slot) {
    const std::string text = list->Values(CustomColorName(slot));
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return clNone;
    return TColor(std::stoul(text, nullptr, 16));
}

}  // namespace

bool TColorDialog::Execute() {
    if (gHook) {
        TDialogCall call;
        call.Kind = TDialogCall::dkColor;
        call.Color = FColor;
        call.CustomColors = &FCustomColors;
        gHook(call);
        if (call.Accepted) FColor = call.Color;
        return call.Accepted;
    }
    // Qt keeps one set of custom colours for the program: ours are put in for this showing and
    // the program's own come back afterwards.
    std::vector<QColor> programs, shown;
    for (int i = 0; i < kCustomColorSlots; ++i) {
        programs.push_back(QColorDialog::customColor(i));
        const TColor c = CustomColorOf(&FCustomColors, i);
        if (c != clNone) QColorDialog::setCustomColor(i, ToQColor(c));
        shown.push_back(QColorDialog::customColor(i));
    }
    auto restore = OnScopeExit([&programs] {
        for (int i = 0; i < kCustomColorSlots; ++i) QColorDialog::setCustomColor(i, programs[size_t(i)]);
    });
    const QColor c = QColorDialog::getColor(
        ToQColor(FColor), ModalOwnerFor(nullptr), QString(), QColorDialog::DontUseNativeDialog);
    if (!c.isValid()) return false;
    FColor = RGB(c.red(), c.green(), c.blue());
    // Confirmed: our slots, and any the user set while the dialog was open, come back.
    for (int i = 0; i < kCustomColorSlots; ++i) {
        const QColor slot = QColorDialog::customColor(i);
        const TColor value = RGB(slot.red(), slot.green(), slot.blue());
        if (CustomColorOf(&FCustomColors, i) != clNone || slot != shown[size_t(i)]) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06X", unsigned(value) & 0xFFFFFFu);
            FCustomColors.SetValues(CustomColorName(i), hex);
        }
    }
    return true;
}

// --- printing ----------------------------------------------------------------------------------

namespace {
bool ExecutePrintDialog(TCommonDialog* d, TDialogCall::TKind kind) {
    if (gHook) {
        TDialogCall call;
        call.Kind = kind;
        gHook(call);
        return call.Accepted;
    }
    if (gPrintProvider) return gPrintProvider(d, kind);
    throw EInvalidOperation("Není k dispozici žádná tiskárna.");
}
}  // namespace

bool TPrintDialog::Execute() { return ExecutePrintDialog(this, TDialogCall::dkPrint); }
bool TPrinterSetupDialog::Execute() { return ExecutePrintDialog(this, TDialogCall::dkPrinterSetup); }
