// Message dialogs and common dialogs, answered through the dialog hook or by keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QTreeView>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <fstream>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/gui/FormsTestUtil.h"
#include "tests/common/Scratch.h"

using namespace TestKit;

namespace {

// Installs the given function as the dialog hook for the scope of the object and clears it when
// the object is destroyed, so a hook set in one test never answers the dialogs of the next.
struct THook {
    explicit THook(TDialogHook h) { SetDialogHook(std::move(h)); }
    ~THook() { SetDialogHook(nullptr); }
};

// A bare pattern is both the entry's caption and its one pattern; a "caption|patterns" pair splits
// its patterns at each semicolon, so "*.bmp;*.jpg" gives two; an empty filter gives no entries at
// all.
TEST(DialogsTest, FiltersInBothForms) {
    struct Case {
        const char* Filter;
        std::vector<std::pair<std::string, std::vector<std::string>>> Parsed;
    };
    const Case cases[] = {
        {"*.fr3", {{"*.fr3", {"*.fr3"}}}},
        {"Šablony (*.fr3)|*.fr3", {{"Šablony (*.fr3)", {"*.fr3"}}}},
        {"Obrázky|*.bmp;*.jpg|Vše|*.*", {{"Obrázky", {"*.bmp", "*.jpg"}}, {"Vše", {"*.*"}}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseFileFilter(c.Filter), c.Parsed) << c.Filter;
}

TEST(DialogsTest, MessageDlgAndInputQueryThroughTheHook) {
    EnsureApplication();
    std::vector<std::string> seen;
    // The hook records the caption and text of every call; message boxes get Yes, and an input is
    // accepted unless its incoming value is "zrušit".
    THook hook([&](TDialogCall& call) {
        seen.push_back(call.Caption + ":" + call.Text);
        if (call.Kind == TDialogCall::dkMessage) call.Result = mrYes;
        if (call.Kind == TDialogCall::dkInput) {
            // Acceptance is judged from the value the caller passed, before the hook writes "Nová"
            // over it.
            call.Accepted = call.Value != "zrušit";
            call.Value = "Nová";
        }
    });
    EXPECT_EQ(MessageDlg("Smazat?", mtConfirmation, {mbYes, mbNo}), mrYes);
    std::string v = "Stará";
    EXPECT_TRUE(InputQuery("Třída", "Název:", v));
    EXPECT_EQ(v, "Nová");
    v = "zrušit";
    // The hook refuses and still writes "Nová" into the call, yet the caller's string stays as it
    // was, so InputQuery copies the value back only when the call is accepted.
    EXPECT_FALSE(InputQuery("Třída", "Název:", v));
    EXPECT_EQ(v, "zrušit");  // cancelled: untouched
    // The hook refuses this default, so InputBox hands back the default rather than the hook's
    // "Nová".
    EXPECT_EQ(InputBox("T", "P", "zrušit"), "zrušit");
    // MessageDlg got no caption; the confirmation type supplies "Potvrzení".
    EXPECT_EQ(seen.front(), "Potvrzení:Smazat?");
}

TEST(DialogsTest, MessageDlgFormAnswersKeys) {
    EnsureApplication();
    struct Case {
        TMsgDlgButtons Buttons;
        int QtKey;
        int Result;
    };
    // Return picks the default button, Yes. Escape picks No when there is no Cancel button, Cancel
    // when there is one, and OK when OK is the only button.
    const Case cases[] = {
        {{mbYes, mbNo}, Qt::Key_Return, mrYes},
        {{mbYes, mbNo}, Qt::Key_Escape, mrNo},
        {{mbOK, mbCancel}, Qt::Key_Escape, mrCancel},
        {{mbOK}, Qt::Key_Escape, mrOk},
    };
    for (const Case& c : cases) {
        // The show-modal hook presses the case's key inside the shown form. It is cleared after
        // each case, because the lambda holds the loop variable by reference.
        SetShowModalHook([&](TCustomForm*) { Key(c.QtKey); });
        EXPECT_EQ(MessageDlg("Otázka", mtConfirmation, c.Buttons), c.Result) << c.QtKey;
        SetShowModalHook(nullptr);
    }
}

TEST(DialogsTest, InputQueryFormEditsTheValue) {
    EnsureApplication();
    // End puts the caret after "Jan", the typed "á" lands there, and Return accepts, giving
    // "Janá"; Escape in the second run cancels, so the value is not changed.
    SetShowModalHook([](TCustomForm*) {
        Key(Qt::Key_End);
        Key(Qt::Key_A, Qt::NoModifier, "á");
        Key(Qt::Key_Return);
    });
    std::string v = "Jan";
    EXPECT_TRUE(InputQuery("Jméno", "Zadejte jméno:", v));
    EXPECT_EQ(v, "Janá");
    SetShowModalHook([](TCustomForm*) { Key(Qt::Key_Escape); });
    EXPECT_FALSE(InputQuery("Jméno", "Zadejte jméno:", v));
    EXPECT_EQ(v, "Janá");
    SetShowModalHook(nullptr);
}

TEST(DialogsTest, MessageBoxAnswersThroughTheModalAnswerer) {
    // Answers the next modal box with IDOK and keeps the texts it showed, which lets MessageBox
    // run without a user.
    TModalAnswerer answer(IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Databáze nenalezena", "Chyba", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(answer.Texts(), (std::vector<std::string>{"Databáze nenalezena"}));
}

TEST(DialogsTest, OpenDialogKeepsOrChangesTheCurrentFolder) {
    EnsureApplication();
    const std::string start = GetCurrentDir();
    const std::filesystem::path dir = scratch::MakeFolder("karomil_dialogs");
    // The hook returns a name without an extension, so the dialog's default extension "fr3" is
    // what turns it into "vysvedceni.fr3".
    THook hook([&](TDialogCall& call) {
        call.Accepted = true;
        call.Value = (dir / "vysvedceni").string();
    });
    TOpenDialog d(nullptr);
    d.SetFilter("*.fr3");
    d.SetFileName("*.fr3");
    d.SetDefaultExt("fr3");
    d.SetOptions({ofHideReadOnly, ofNoChangeDir});
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.GetFileName(), (dir / "vysvedceni.fr3").string());
    // With ofNoChangeDir the current folder is the one from before Execute.
    EXPECT_EQ(GetCurrentDir(), start);
    d.SetOptions({ofHideReadOnly});
    ASSERT_TRUE(d.Execute());
    // Without ofNoChangeDir the current folder becomes the chosen file's folder; it is compared
    // with the canonical form of the scratch folder.
    EXPECT_EQ(std::filesystem::path(GetCurrentDir()), std::filesystem::canonical(dir));
    // Puts the starting folder back so later tests run where they began.
    SetCurrentDir(start);
}

TEST(DialogsTest, SaveDialogAddsTheDefaultExtensionOnce) {
    EnsureApplication();
    const std::filesystem::path dir = scratch::MakeFolder("karomil_dialogs");
    const struct {
        const char* DefaultExt;
        const char* Typed;
        const char* Saved;
        const char* Filter = "";
    } cases[] = {
        {".pdf", "čeněk-přední", "čeněk-přední.pdf"},
        {"pdf", "čeněk-přední", "čeněk-přední.pdf"},
        {".xlsx", "čeněk-přední", "čeněk-přední.xlsx"},
        {".pdf", "čeněk-přední.pdf", "čeněk-přední.pdf"},
        {".pdf", "J. Novák – přední", "J. Novák – přední.pdf"},
        {"*.fr3", "vysvedceni", "vysvedceni.fr3"},
        {"", "vysvedceni", "vysvedceni"},
        // A dot in the name is no extension of the file's kind; the kind's own, in any case, is.
        {".xlsx", "Pospíšilová 1.A", "Pospíšilová 1.A.xlsx"},
        {".pdf", "Olga P. ..zkouška", "Olga P. ..zkouška.pdf"},
        {".pdf", "karta.PDF", "karta.PDF"},
        // The chosen filter's extension, also without a default one.
        {"", "Pospíšilová 1.A", "Pospíšilová 1.A.xlsx", "Soubor Excelu (*.xlsx)|*.xlsx"},
        {"", "logo.jpeg", "logo.jpeg", "Obrázky JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg"},
        {"", "logo", "logo.jpg", "Obrázky JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg"},
        {".pdf", "karta", "karta.pdf", "Vše (*.*)|*.*"},
    };
    // A fresh hook and dialog for each case; the hook is cleared at the end of each pass. Worked
    // cases: ".pdf" and "pdf" both give "name.pdf", with no doubled dot. "1.A" still gets ".xlsx",
    // because ".A" is not the kind's extension. "karta.PDF" is left alone because the match
    // ignores case. With no default extension, "logo" takes the filter's first pattern ".jpg",
    // while "logo.jpeg" already matches the second pattern. The "*.*" filter names no extension,
    // so the default ".pdf" applies.
    for (const auto& c : cases) {
        THook hook([&](TDialogCall& call) {
            call.Accepted = true;
            call.Value = (dir / c.Typed).string();
        });
        TSaveDialog d(nullptr);
        d.SetDefaultExt(c.DefaultExt);
        d.SetFilter(c.Filter);
        ASSERT_TRUE(d.Execute());
        EXPECT_EQ(d.GetFileName(), (dir / c.Saved).string()) << c.DefaultExt << " " << c.Typed;
    }
}

// Qt's own open dialog, as the user sees it: the detail view's date and size in Czech.
TEST(DialogsTest, OpenDialogShowsDatesAndSizesInCzech) {
    EnsureApplication();
    const std::filesystem::path dir = scratch::MakeFolder("karomil_dialog_dates");
    const std::filesystem::path file = dir / "vysvedceni-predni.fr3";
    std::ofstream(file) << std::string(3000, 'x');
    // A fixed modification time makes the shown date predictable.
    const QDateTime stamp(QDate(2026, 3, 5), QTime(14, 7));
    {
        // The QFile goes out of scope, and so closes, at the end of this block, before the dialog
        // lists the folder.
        QFile f(QString::fromStdString(file.string()));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    QString date, size, header;
    bool seen = false;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    // Every 50 ms it looks for the active modal file dialog and its detail tree, finds the file's
    // row, and reads column 1 as the size and column 3 as the date, along with column 3's header.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* tree = dialog->findChild<QTreeView*>();
        QAbstractItemModel* model = tree ? tree->model() : nullptr;
        const QModelIndex root = tree ? tree->rootIndex() : QModelIndex();
        for (int row = 0; model && row < model->rowCount(root); ++row) {
            if (model->index(row, 0, root).data().toString() != "vysvedceni-predni.fr3") continue;
            size = model->index(row, 1, root).data().toString();
            date = model->index(row, 3, root).data().toString();
            header = model->headerData(3, Qt::Horizontal).toString();
            seen = true;
        }
        // The dialog is rejected once the row is found or after kHangMs, so Execute always
        // returns. A screenshot is saved only when the row was seen.
        if (seen || clock.elapsed() > TestKit::kHangMs) {
            if (seen) dialog->grab().save(QString::fromStdString(scratch::ShotPath("karomil-open-dialog-czech.png")));
            dialog->reject();
        }
    });
    poll.start(50);
    TOpenDialog d(nullptr);
    d.SetInitialDir(dir.string());
    d.SetFilter("Formuláře (*.fr3)|*.fr3");
    // Execute reports false because the poll rejected the dialog.
    EXPECT_FALSE(d.Execute());
    ASSERT_TRUE(seen) << "the file never showed in the dialog";
    EXPECT_EQ(date.toStdString(), "05.03.26 14:07");
    // 3000 bytes / 1024 = 2.9297 KiB, rounded to two places with a Czech decimal comma.
    EXPECT_EQ(size.toStdString(), "2,93 KiB");
    EXPECT_EQ(header.toStdString(), "Datum změny");
    // Qt's own controls elsewhere name months in Czech too.
    EXPECT_EQ(QLocale().standaloneMonthName(12).toStdString(), "prosinec");
    // The standalone month name is read from the default QLocale, so the default locale is Czech.
    std::filesystem::remove_all(dir);
}

TEST(DialogsTest, FontColourAndPrintDialogs) {
    EnsureApplication();
    // Every dialog is accepted. A font call gets Arial, and a colour call gets red.
    THook hook([](TDialogCall& call) {
        call.Accepted = true;
        if (call.Kind == TDialogCall::dkFont) call.Font->SetName("Arial");
        if (call.Kind == TDialogCall::dkColor) call.Color = clRed;
    });
    TFontDialog f(nullptr);
    EXPECT_TRUE(f.Execute());
    EXPECT_EQ(f.GetFont()->GetName(), "Arial");
    TColorDialog c(nullptr);
    EXPECT_TRUE(c.Execute());
    EXPECT_EQ(c.GetColor(), clRed);
    TPrintDialog p(nullptr);
    EXPECT_TRUE(p.Execute());
    // The hook is removed ahead of the THook destructor, so the last Execute reaches the print
    // dialog itself.
    SetDialogHook(nullptr);
    // Without a printer layer nothing pretends to print.
    EXPECT_THROW(p.Execute(), EInvalidOperation);
}

// The colour dialog of Qt starts with our custom colour slots, confirmed it gives back ours
// and any the user set, and the program's own custom colours are back afterwards.
TEST(DialogsTest, ColourDialogCustomColoursGoInAndComeBack) {
    EnsureApplication();
    // With no hook installed, Execute shows Qt's real colour dialog.
    SetDialogHook(nullptr);
    // Qt keeps its custom colours over runs of the program: each slot starts known here.
    QColorDialog::setCustomColor(0, QColor(1, 2, 3));
    QColorDialog::setCustomColor(1, QColor(255, 255, 255));
    TColorDialog c(nullptr);
    // The value is read as hex blue, green, red, so F0E0D0 must appear in Qt's slot 0 as red D0,
    // green E0, blue F0.
    c.CustomColors()->SetValues("ColorA", "F0E0D0");  // blue F0, green E0, red D0
    c.CustomColors()->SetValues("ColorC", "xyz");  // no colour: left out
    QColor shownA;
    // The zero-delay timer fires once the modal dialog's event loop runs. It finds the visible
    // colour dialog, records slot 0, sets slot 1 to (10, 20, 30), picks red and accepts.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QColorDialog*>(w); dialog && dialog->isVisible()) {
                shownA = QColorDialog::customColor(0);
                QColorDialog::setCustomColor(1, QColor(10, 20, 30));
                dialog->setCurrentColor(QColor(255, 0, 0));
                dialog->accept();
            }
    });
    ASSERT_TRUE(c.Execute());
    EXPECT_EQ(shownA, QColor(0xD0, 0xE0, 0xF0));
    EXPECT_EQ(c.GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(c.CustomColors()->Values("ColorA"), "F0E0D0");
    // Slot 1's (10, 20, 30) comes back in the same blue, green, red order: 30 = 1E, 20 = 14, 10 =
    // 0A.
    EXPECT_EQ(c.CustomColors()->Values("ColorB"), "1E140A");
    EXPECT_EQ(c.CustomColors()->Values("ColorC"), "xyz");  // not ours to rewrite
    EXPECT_EQ(c.CustomColors()->Values("ColorD"), "");
    // After Execute, Qt's slot 0 again holds the value the program set before the dialog.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(1, 2, 3));
}

TEST(DialogsTest, GraphicFilterAndExtensionFollowTheGraphicClass) {
    struct Case {
        TGraphicClass Class;
        std::string Filter;
        std::string Extension;
    };
    // Formats with two extensions get a combined "Vše" entry first, then one entry per extension;
    // the extension is the first one. A null class gives an empty filter and an empty extension.
    const Case cases[] = {
        {TBitmap::StaticClass(), "Bitmapy (*.bmp)|*.bmp", "bmp"},
        {TIcon::StaticClass(), "Ikony (*.ico)|*.ico", "ico"},
        {TJPEGImage::StaticClass(),
            "Vše (*.jpg;*.jpeg)|*.jpg;*.jpeg|Obrázky JPEG (*.jpg)|*.jpg|Obrázky JPEG (*.jpeg)|*.jpeg", "jpg"},
        {TMetafile::StaticClass(),
            "Vše (*.emf;*.wmf)|*.emf;*.wmf|Rozšířené metasoubory (*.emf)|*.emf|Metasoubory (*.wmf)|*.wmf", "emf"},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GraphicFilter(c.Class), c.Filter) << c.Extension;
        EXPECT_EQ(GraphicExtension(c.Class), c.Extension);
    }
    // Every graphic class: one entry for all, then one per format, each of which TPicture loads.
    const auto all = ParseFileFilter(GraphicFilter(TGraphic::StaticClass()));
    // For the base class there is one combined entry plus one per extension, six in all, which
    // makes seven.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0].second, (std::vector<std::string>{"*.bmp", "*.jpg", "*.jpeg", "*.ico", "*.emf", "*.wmf"}));
}

TEST(DialogsTest, PictureDialogsRunThroughTheHook) {
    EnsureApplication();
    const std::string start = GetCurrentDir();
    const std::filesystem::path dir = scratch::Folder();
    std::vector<TDialogCall> calls;
    THook hook([&](TDialogCall& call) {
        // Each call is copied before the hook changes it, so the recorded Filter is the one the
        // dialog sent.
        calls.push_back(call);
        call.Accepted = true;
        call.Value = (dir / "razítko").string();
    });
    TComponent owner(nullptr);
    auto* open = new TOpenPictureDialog(&owner);
    open->SetOptions({ofNoChangeDir});
    ASSERT_TRUE(open->Execute());
    // The open picture dialog adds no extension to the name it gets back.
    EXPECT_EQ(open->GetFileName(), (dir / "razítko").string());
    auto* save = new TSavePictureDialog(&owner);
    save->SetOptions({ofNoChangeDir});
    save->SetFilter(GraphicFilter(TBitmap::StaticClass()));
    save->SetDefaultExt(GraphicExtension(TBitmap::StaticClass()));
    ASSERT_TRUE(save->Execute());
    // The Bitmap default extension "bmp" gives the saved name its ".bmp".
    EXPECT_EQ(save->GetFileName(), (dir / "razítko.bmp").string());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Kind, TDialogCall::dkOpen);
    EXPECT_EQ(calls[0].Filter, GraphicFilter(TGraphic::StaticClass()));  // the dialog's own list
    EXPECT_EQ(calls[1].Kind, TDialogCall::dkSave);
    EXPECT_EQ(calls[1].Filter, "Bitmapy (*.bmp)|*.bmp");
    // Both dialogs had ofNoChangeDir, so the folder is unchanged.
    EXPECT_EQ(GetCurrentDir(), start);
}

}  // namespace

// The platform's message dialog with a path wider than the screen: the box stays on the screen
// and shows the whole text above its button, the path broken where its lines end.
TEST(DialogsTest, MessageDlgShowsALongPathWholeAboveItsButtons) {
    EnsureApplication();
    const std::string path = "Soubor nelze otevřít:\n/home/uzivatel/" + std::string(30, 'x') +
        "Dokumenty_zakladni_skoly_Kostelni_Hlavno_vysvedceni_2024_2025_a_dalsi_dlouhe_jmeno_slozky_ktera_nekonci_"
        "Dokumenty_zakladni_skoly_Kostelni_Hlavno_vysvedceni/karomil.htm";
    // Starts as a non-empty text, so the test fails if the form is never shown; the hook clears it
    // and then adds one note for each fault found.
    std::string wrong = "never shown";
    SetShowModalHook([&](TCustomForm* f) {
        // Pending events are handled first so that the layout is settled before sizes are read and
        // the screenshot is taken.
        ProcessEvents();
        wrong.clear();
        const QImage shot = f->OuterWidget()->grab().toImage();
        shot.save(QString::fromStdString(scratch::ShotPath("karomil-message-dlg-long-path.png")));
        const TRect work = Screen->WorkAreaRect();
        if (f->GetWidth() > work.Width()) wrong += "the box is wider than the screen; ";
        TLabel* label = nullptr;
        // Starts at the client height, so without buttons the text is only checked against the
        // bottom of the form.
        int buttonTop = f->GetClientHeight();
        for (int i = 0; i < f->ControlCount(); ++i) {
            // The last label in control order and the highest button top are the ones used.
            if (auto* l = dynamic_cast<TLabel*>(f->Controls(i))) label = l;
            if (auto* b = dynamic_cast<TButton*>(f->Controls(i))) buttonTop = std::min(buttonTop, b->GetTop());
        }
        if (!label) {
            wrong += "no text; ";
        } else {
            const TRect r = label->GetBoundsRect();
            if (r.Left < 0 || r.Right > f->GetClientWidth()) wrong += "the text runs past the box's sides; ";
            if (r.Bottom > buttonTop) wrong += "the text reaches the buttons; ";
            // Every line of the text has ink, the last one included: the text lies within the
            // label, one line height after another.
            TBitmap scratch;
            scratch.SetSize(4, 4);
            scratch.Canvas()->Font()->Assign(label->GetFont());
            // The height of one text line in the label's font, measured on a small bitmap because
            // any canvas with that font gives the same answer.
            const int line = scratch.Canvas()->TextHeight("Ág");
            // The screenshot is of the outer widget, so the label's corner is mapped from client
            // coordinates into it.
            const QPoint at = f->ClientWidget()->mapTo(f->OuterWidget(), QPoint(r.Left, r.Top));
            // Integer division: a label 80 px high with 18 px lines counts 4 lines; a partial line
            // at the bottom is dropped.
            const int lines = r.Height() / line;
            if (lines < 4) wrong += "the path is not broken into lines (" + std::to_string(lines) + "); ";
            for (int n = 0; n < lines; ++n) {
                int ink = 0;
                for (int y = at.y() + n * line; y < at.y() + (n + 1) * line && y < shot.height(); ++y)
                    for (int x = at.x(); x < at.x() + r.Width() && x < shot.width(); ++x)
                        if (qGray(shot.pixel(x, y)) < 100) ++ink;
                // A line band with fewer than 20 pixels darker than grey 100 counts as empty,
                // which catches text that is clipped or pushed out of the label.
                if (ink < 20) wrong += "line " + std::to_string(n + 1) + " shows no text; ";
            }
        }
        // Escape closes the box so MessageDlg returns and the notes can be checked.
        Key(Qt::Key_Escape);
    });
    MessageDlg(path, mtError, {mbOK});
    SetShowModalHook(nullptr);
    EXPECT_EQ(wrong, "");
}
