// Under a real window manager, as the secretary works: the preview's export saves into her
// documents and says when nothing can open the file, export names with dots get their
// extension in Qt's own save dialog, the open dialog shows a template's size whole, and the
// arrow keys move the main list again right after the card editor closed with OK.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "grid/dbgrid/dxDBGrid.h"
#include "report/core/frxPrinter.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxExportXLS.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPreviewForm.h"
#include "report/output/frxPreviewWorkspace.h"
#include "report/output/frxPrintDialog.h"
#include "tests/app/CardFixture.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"
#include "tests/common/OfficePrinter.h"
#include "tests/common/UserHome.h"
#include "tests/grid/dbgrid/GridPoints.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

template <class Base>
class X11Test : public x11test::OnX11<Base> {
protected:
    void SetUp() override {
        x11test::OnX11<Base>::SetUp();
        // Qt's own dialogs are driven by the tests here, not answered at once.
        if (x11test::SessionProblem().empty()) this->Boxes.SetAnswersQtDialogs(false);
    }
    static bool Active(QWidget* w) { return x11test::ActiveWindow() == static_cast<unsigned long>(w->winId()); }
    static bool Active(TCustomForm* f) { return Active(f->OuterWidget()); }
    // A real click in the middle of a Qt widget or of one of our controls.
    static void ClickOn(QWidget* w) {
        const QPoint p = w->mapToGlobal(w->rect().center());
        x11test::ClickAt(p.x(), p.y());
    }
    static void ClickOn(TControl* c) {
        const TPoint p = c->ClientToScreen(TPoint{c->GetWidth() / 2, c->GetHeight() / 2});
        x11test::ClickAt(p.X, p.Y);
    }
};

// Runs drive on Qt's file dialog once it is up, mapped and active; the dialog must be closed by
// drive. Installed before the click that opens the dialog.
class TFileDialogDriver {
public:
    explicit TFileDialogDriver(std::function<void(QFileDialog*)> drive) : FDrive(std::move(drive)) {
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!x11test::Exposed(d)) return;
            FPoll.stop();
            ++Runs;
            EXPECT_TRUE(x11test::BringUp(d)) << "the file dialog";
            FDrive(d);
            // Whatever drive left open would hang the test.
            TestKit::WaitFor([d] { return !d->isVisible(); });
            if (d->isVisible()) {
                ADD_FAILURE() << "the file dialog stayed open";
                d->reject();
            }
            FPoll.start();
        });
        FPoll.start(50);
    }
    int Runs = 0;

private:
    std::function<void(QFileDialog*)> FDrive;
    QTimer FPoll;
};

QAbstractButton* AcceptButton(QFileDialog* d) {
    auto* box = d->findChild<QDialogButtonBox*>();
    if (!box) return nullptr;
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return b;
    return nullptr;
}

using ExportTest = X11Test<FilledCardTest>;

// The name is typed into the save dialog's name line (what was offered is replaced) and the
// dialog's own save button is clicked: the file gets the filter's extension unless the name
// ends in it already. $KAROMIL_EXPORT_DIR keeps the files there to be looked at.
TEST_F(ExportTest, ANameWithDotsGetsTheFiltersExtension) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    const char* keep = std::getenv("KAROMIL_EXPORT_DIR");
    const std::string dir = keep && *keep ? std::string(keep) : Folder + "/exporty";
    fs::create_directories(dir);
    for (const char* note : {"/poznamka.pdf", "/poznamka.xlsx"}) std::ofstream(dir + note) << "Vysvědčení 1.A a 4.B\n";
    struct Case {
        bool Excel;
        const char* Typed;
        const char* Written;
    };
    const Case cases[] = {
        {true, "Pospíšilová 1.A", "Pospíšilová 1.A.xlsx"}, {false, "Olga P. ..zkouška", "Olga P. ..zkouška.pdf"},
        {false, "Vysvědčení 4.B.PDF", "Vysvědčení 4.B.PDF"},  // already ends in it
        {true, "Třída 1.A.pdf", "Třída 1.A.pdf.xlsx"},  // another kind's extension is no extension
    };
    const Case* current = nullptr;
    TFileDialogDriver driver([&](QFileDialog* d) {
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        QAbstractButton* save = AcceptButton(d);
        if (!name || !save || !current) {
            ADD_FAILURE() << "no name line or save button";
            d->reject();
            return;
        }
        // The dialog reads its folder after it shows, and then offers its name once more: the
        // typing waits for the folder's note of the chosen kind to be listed.
        auto* view = d->findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        auto listed = [view] {
            QAbstractItemModel* m = view->model();
            for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
                if (m->index(r, 0, view->rootIndex()).data().toString().startsWith("poznamka.")) return true;
            return false;
        };
        EXPECT_TRUE(TestKit::WaitFor(listed)) << "the folder was never read";
        ClickOn(name);
        TestKit::WaitFor([name] { return name->hasFocus(); });
        // What was offered goes: the whole line selected by real keys, then typed over; typed
        // again should the dialog have put its offer back meanwhile.
        for (int attempt = 0; attempt < 3 && name->text().toStdString() != current->Typed; ++attempt) {
            x11test::PressKey("Home");
            x11test::PressKey("shift+End");
            EXPECT_TRUE(TestKit::WaitFor([name] { return name->selectedText() == name->text(); }));
            // The Shift key let go (its release handled) before the name is typed.
            EXPECT_TRUE(TestKit::WaitFor([] { return QGuiApplication::keyboardModifiers() == Qt::NoModifier; }));
            for (char32_t ch : Utf8ToChars(current->Typed))
                TestKit::Key(int(QChar::toUpper(ch)), Qt::NoModifier, CharToUtf8(ch));
        }
        EXPECT_EQ(name->text().toStdString(), current->Typed);
        ClickOn(save);
    });
    TModalScript script;
    AnswerHalfYear(script);
    for (int i = 0; i < 4; ++i) {
        script.On(cases[i].Excel ? "frxXLSExportDialog" : "frxPDFExportDialog", [](TCustomForm* form) {
            auto* ok = dynamic_cast<TButton*>(form->FindComponent("OkB"));
            ASSERT_NE(ok, nullptr);
            Press(ok);
        });
    }
    InPrintWindow(
        [&](TFTisk* f) {
            ASSERT_TRUE(f->frxReport1->LoadFromFile(TFTisk::TemplatePath(f->FormularFront->GetText())));
            ASSERT_TRUE(f->frxReport1->PrepareReport(true)) << f->frxReport1->ErrorList->Text();
            f->frxXLSExport1->ShowProgress = false;
            for (const Case& c : cases) {
                current = &c;
                TfrxCustomExportFilter* filter = c.Excel ? static_cast<TfrxCustomExportFilter*>(f->frxXLSExport1)
                                                         : static_cast<TfrxCustomExportFilter*>(f->frxPDFExport1);
                filter->SetFileName(dir + "/navrh");  // the dialog opens in that folder
                EXPECT_TRUE(f->frxReport1->PreviewPages()->Export(filter)) << c.Typed;
            }
        },
        script);
    EXPECT_EQ(driver.Runs, 4);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected{"poznamka.pdf", "poznamka.xlsx"};
    for (const Case& c : cases) expected.push_back(c.Written);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    for (const Case& c : cases) EXPECT_GT(fs::file_size(dir + "/" + c.Written), 1000u) << c.Written;
}

// "Vybrat formulář" in the print window: the open dialog's size, kind and date columns show
// their texts whole, measured with the view's font and the margins it paints texts within.
TEST_F(ExportTest, TheOpenDialogShowsSizesWhole) {
    {
        std::ofstream big(Folder + "/velky-formular.fr3");
        big << std::string(34010, 'x');  // "33,21 KiB"
    }
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    bool measured = false;
    TFileDialogDriver driver([&](QFileDialog* d) {
        auto* tree = d->findChild<QTreeView*>("treeView");
        ASSERT_NE(tree, nullptr);
        if (!tree->isVisible())
            if (auto* detail = d->findChild<QAbstractButton*>("detailModeButton")) ClickOn(detail);
        ASSERT_TRUE(TestKit::WaitFor([tree] { return tree->isVisible(); })) << "no detail view";
        QAbstractItemModel* model = tree->model();
        auto row = [&]() -> int {
            for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r)
                if (model->index(r, 0, tree->rootIndex()).data().toString() == "velky-formular.fr3") return r;
            return -1;
        };
        ASSERT_TRUE(TestKit::WaitFor([&] { return row() >= 0; })) << "the file never showed";
        const QFontMetrics fm(tree->font());
        const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        EXPECT_EQ(model->index(row(), 1, tree->rootIndex()).data().toString().toStdString(), "33,21 KiB");
        // The first text that does not fit its column, '' when all do.
        auto cut = [&]() -> std::string {
            for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r)
                for (int column : {1, 2, 3}) {
                    const QString text = model->index(r, column, tree->rootIndex()).data().toString();
                    if (fm.horizontalAdvance(text) + margin > tree->columnWidth(column))
                        return text.toStdString() + " in column " + std::to_string(column);
                }
            return "";
        };
        // The kinds are sized once the folder is read: waited for.
        TestKit::WaitFor([&] { return cut().empty(); });
        EXPECT_EQ(cut(), "");
        measured = true;
        if (const char* shots = std::getenv("KAROMIL_SHOT_DIR"))
            d->grab().save(QString::fromUtf8(shots) + "/open-dialog-sizes.png");
        for (QAbstractButton* b : d->findChild<QDialogButtonBox*>()->buttons())
            if (d->findChild<QDialogButtonBox*>()->buttonRole(b) == QDialogButtonBox::RejectRole) ClickOn(b);
    });
    InPrintWindow([&](TFTisk* f) {
        ASSERT_TRUE(x11test::BringUp(f));
        ClickOn(f->bLoad);
        ASSERT_TRUE(TestKit::WaitFor([&] { return driver.Runs > 0 && !QApplication::activeModalWidget(); }));
        TestKit::WaitFor([f] { return Active(f); });
    });
    EXPECT_TRUE(measured);
}

// Runs drive on a Qt window of type W each time one is the active modal or popup window and
// exposed; drive must close it. Installed before the click that opens it.
template <class W>
class TQtWindowDriver {
public:
    explicit TQtWindowDriver(std::function<void(W*)> drive) : FDrive(std::move(drive)) {
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            QWidget* top = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                             : QApplication::activeModalWidget();
            auto* w = qobject_cast<W*>(top);
            if (!x11test::Exposed(w)) return;
            FPoll.stop();
            ++Runs;
            // A popup is never the window manager's active window; it holds the pointer itself.
            if (!QApplication::activePopupWidget()) EXPECT_TRUE(x11test::BringUp(w)) << w->metaObject()->className();
            FDrive(w);
            if (!TestKit::WaitFor([w] { return !w->isVisible(); })) {
                ADD_FAILURE() << "a window stayed open: " << w->metaObject()->className();
                w->close();
            }
            FPoll.start();
        });
        FPoll.start(50);
    }
    int Runs = 0;

private:
    std::function<void(W*)> FDrive;
    QTimer FPoll;
};

// A real click on the menu's item of that text; the menu is closed and the test fails when it
// has none.
void ClickMenuItem(QMenu* m, const std::string& item) {
    for (QAction* a : m->actions())
        if (a->text().toStdString() == item) {
            const QPoint p = m->mapToGlobal(m->actionGeometry(a).center());
            x11test::ClickAt(p.x(), p.y());
            return;
        }
    ADD_FAILURE() << "no " << item << " in the menu";
    m->close();
}

// The platform's message boxes themselves, as the user sees them, until the guard answered is
// left; afterwards any box is answered and reported.
auto RealMessageBoxes() {
    SetMessageBoxHandler(nullptr);
    return OnScopeExit([] {
        SetMessageBoxHandler([](const std::string& text, const std::string&, UINT) {
            ADD_FAILURE() << "message box: " << text;
            return IDOK;
        });
    });
}

// Preview › Export › Soubor PDF… › "Po exportu otevřít" and OK: the save dialog opens in the
// documents folder of the user's desktop, not in the data folder the program runs in; the file
// lands there; and with no opener in the system the program says so in Czech instead of
// staying silent. $KAROMIL_SHOT_DIR keeps pictures of the save dialog and of the message.
TEST_F(ExportTest, ThePreviewsExportSavesIntoTheDocumentsAndSaysWhenNothingOpensIt) {
    testhome::TUserHome home;
    home.WithoutOpener();
    // Her documents hold a folder and a letter already: the dialog lists them.
    fs::create_directories(home.Documents + "Třídní schůzky");
    std::ofstream(home.Documents + "dopis rodičům.odt") << "x";
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    const char* shots = std::getenv("KAROMIL_SHOT_DIR");
    auto shoot = [shots](QWidget* w, const char* file) {
        if (!shots || !*shots) return;
        TestKit::ProcessEvents();
        x11test::GrabArea(w->frameGeometry()).save(QString::fromUtf8(shots) + "/" + file);
    };
    auto realBoxes = RealMessageBoxes();

    TQtWindowDriver<QMenu> menu([](QMenu* m) { ClickMenuItem(m, "Soubor PDF..."); });
    std::string startedIn;
    TFileDialogDriver save([&](QFileDialog* d) {
        startedIn = d->directory().canonicalPath().toStdString();
        // The folder read before the picture: her folder listed, the letter filtered out.
        auto* view = d->findChild<QTreeView*>("treeView");
        EXPECT_TRUE(TestKit::WaitFor([view] { return view && view->model()->rowCount(view->rootIndex()) == 1; }));
        shoot(d, "export-save-dialog-documents.png");
        QAbstractButton* accept = AcceptButton(d);
        ASSERT_NE(accept, nullptr);
        ClickOn(accept);
    });
    std::string said;
    TQtWindowDriver<QMessageBox> box([&](QMessageBox* b) {
        said = b->text().toStdString();
        shoot(b, "export-no-opener-message.png");
        ClickOn(b->button(QMessageBox::Ok));
    });
    TModalScript script;
    AnswerHalfYear(script);
    script.On("frxPDFExportDialog", [](TCustomForm* form) {
        auto* open = dynamic_cast<TCheckBox*>(form->FindComponent("OpenCB"));
        auto* ok = dynamic_cast<TButton*>(form->FindComponent("OkB"));
        ASSERT_TRUE(open && ok);
        ASSERT_TRUE(x11test::BringUp(form));
        EXPECT_EQ(open->GetCaption(), "Po exportu otevřít");
        ClickOn(open);
        EXPECT_TRUE(TestKit::WaitFor([open] { return open->GetChecked(); })) << "the box was not ticked";
        ClickOn(ok);
        TestKit::WaitFor([form] { return form->GetModalResult() != mrNone; });
    });
    script.On("frxPreviewForm", [&](TCustomForm* form) {
        auto* preview = static_cast<TfrxPreviewForm*>(form);
        ASSERT_TRUE(TestKit::WaitFor([preview] {
            return x11test::Exposed(preview) && !preview->Preview()->Running && preview->Preview()->PageCount() > 0 &&
                preview->ExportB->GetEnabled();
        }));
        ClickOn(preview->ExportB);
        // The menu, the options window, the save dialog and the message run inside the click.
        TestKit::WaitFor(
            [&] { return box.Runs > 0 && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); });
        form->SetModalResult(mrCancel);
    });
    InPrintWindow([&](TFTisk* f) { Press(f->bPreview); }, script);

    EXPECT_EQ(menu.Runs, 1);
    EXPECT_EQ(save.Runs, 1);
    EXPECT_EQ(startedIn, fs::canonical(home.Documents).string());
    std::vector<std::string> inDocuments;
    for (const auto& e : fs::directory_iterator(home.Documents))
        if (e.path().extension() == ".pdf") inDocuments.push_back(e.path().filename().string());
    ASSERT_EQ(inDocuments.size(), 1u);
    for (const auto& e : fs::directory_iterator(Folder)) EXPECT_NE(e.path().extension(), ".pdf") << e.path();
    EXPECT_EQ(said,
        "Soubor „" + inDocuments[0] +
            "“ je uložen, ale nepodařilo se ho otevřít: v systému chybí program xdg-open (balíček "
            "xdg-utils), který soubory otevírá v programech k tomu určených.\n" +
            home.Documents + inDocuments[0]);
}

// The share of the preview's workspace on the screen beside the window on top that is white
// paper, and whether that paper carries text (dark pixels).
double PaperBeside(TfrxPreviewForm* preview, const QRect& window, bool& text) {
    TControl* ws = preview->Preview()->Workspace();
    const TPoint at = ws->ClientToScreen(TPoint{0, 0});
    const QRect area(at.X, at.Y, ws->GetWidth(), ws->GetHeight());
    const QImage screen = x11test::GrabArea(area);
    const QRect over = window.translated(-area.topLeft());
    int white = 0, beside = 0, dark = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            if (over.contains(x, y)) continue;
            ++beside;
            const QRgb c = screen.pixel(x, y);
            if (c == qRgb(255, 255, 255)) ++white;
            else if (qGray(c) < 96) ++dark;
        }
    text = dark > 50;
    return beside ? double(white) / beside : 0.0;
}

// Preview › Export › each filter, three times: while its options window is up (closed with
// Storno), while the box saying that nothing opens the saved file is up ("Po exportu otevřít"
// ticked, no opener in the system), and while the box of a save that failed is up (its folder
// removed after the save dialog chose it), the preview behind still shows the card's page
// (white paper with its text) where the window does not cover it. The Excel export's progress
// windows make the preview paint meanwhile. $KAROMIL_SHOT_DIR keeps the screen then.
TEST_F(ExportTest, ThePageStaysPaintedBehindTheExportsWindowsAndBoxes) {
    testhome::TUserHome home;
    home.WithoutOpener();
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    const char* shots = std::getenv("KAROMIL_SHOT_DIR");
    auto realBoxes = RealMessageBoxes();
    enum TWindow { Options, NoOpener, FailedSave };
    struct Kind {
        const char* Item;  // in the export menu
        const char* Caption;
        const char* Name;  // in the pictures' names
        const char* OpenBox;  // the options window's "open after export"
        bool Excel;
    };
    const Kind kinds[] = {{"Soubor PDF...", "Export do PDF", "pdf", "OpenCB", false},
        {"Tabulka Excel (OLE)...", "Export do Excelu", "excel", "OpenExcelCB", true}};
    const char* windowNames[] = {"options", "no-opener", "failed-save"};
    const Kind* kind = nullptr;
    TWindow window = Options;
    TQtWindowDriver<QMenu> menu([&](QMenu* m) { ClickMenuItem(m, kind->Item); });
    TfrxPreviewForm* preview = nullptr;
    auto page = [&](const QRect& window, bool& text) { return PaperBeside(preview, window, text); };
    // The page is seen beside the window (waited for: the preview may paint late), and the
    // screen is kept.
    auto pageBeside = [&](const QRect& frame) {
        const std::string what = std::string(kind->Caption) + ", " + windowNames[window];
        double paper = 0;
        bool text = false;
        EXPECT_TRUE(TestKit::WaitFor([&] { return (paper = page(frame, text)) > 0.2 && text; }))
            << what << ": behind the window " << int(paper * 100) << " % paper, text " << text;
        if (shots && *shots)
            x11test::GrabArea(preview->OuterWidget()->frameGeometry())
                .save(QString::fromUtf8(shots) + "/preview-behind-" + kind->Name + "-" + windowNames[window] + ".png");
    };
    int done = 0;
    auto options = [&](TCustomForm* form) {
        ASSERT_TRUE(x11test::BringUp(form));
        EXPECT_EQ(form->GetCaption(), kind->Caption);
        if (window == Options) {
            pageBeside(form->OuterWidget()->frameGeometry());
            auto* cancel = dynamic_cast<TButton*>(form->FindComponent("CancelB"));
            ASSERT_NE(cancel, nullptr);
            ClickOn(cancel);
            TestKit::WaitFor([form] { return form->GetModalResult() != mrNone; });
            ++done;
            return;
        }
        auto* open = dynamic_cast<TCheckBox*>(form->FindComponent(kind->OpenBox));
        auto* ok = dynamic_cast<TButton*>(form->FindComponent("OkB"));
        ASSERT_TRUE(open && ok);
        if (!open->GetChecked()) ClickOn(open);
        EXPECT_TRUE(TestKit::WaitFor([open] { return open->GetChecked(); })) << "the box was not ticked";
        ClickOn(ok);
        TestKit::WaitFor([form] { return form->GetModalResult() != mrNone; });
    };
    // The folder each failing save chooses in the save dialog, removed once it is chosen.
    auto lostFolder = [&](const Kind& k) { return home.Documents + "odstraněná složka " + k.Name + "/"; };
    TFileDialogDriver save([&](QFileDialog* d) {
        QAbstractButton* accept = AcceptButton(d);
        ASSERT_NE(accept, nullptr);
        ClickOn(accept);
        TestKit::WaitFor([d] { return !d->isVisible(); });
        if (window == FailedSave) fs::remove_all(lostFolder(*kind));
    });
    std::vector<std::string> captions, texts;
    TQtWindowDriver<QMessageBox> box([&](QMessageBox* b) {
        captions.push_back(b->windowTitle().toStdString());
        texts.push_back(b->text().toStdString());
        pageBeside(b->frameGeometry());
        ClickOn(b->button(QMessageBox::Ok));
        ++done;
    });
    TFTisk* print = nullptr;
    TModalScript script;
    AnswerHalfYear(script);
    for (int i = 0; i < 3; ++i) {
        script.On("frxPDFExportDialog", options);
        script.On("frxXLSExportDialog", options);
    }
    script.On("frxPreviewForm", [&](TCustomForm* form) {
        preview = static_cast<TfrxPreviewForm*>(form);
        ASSERT_TRUE(TestKit::WaitFor([&] {
            return x11test::Exposed(preview) && !preview->Preview()->Running && preview->Preview()->PageCount() > 0 &&
                preview->ExportB->GetEnabled();
        }));
        for (TWindow w : {Options, NoOpener, FailedSave})
            for (const Kind& k : kinds) {
                kind = &k;
                window = w;
                if (w == FailedSave) {
                    fs::create_directories(lostFolder(k));
                    // The save dialog opens in that folder.
                    TfrxCustomExportFilter* filter =
                        k.Excel ? static_cast<TfrxCustomExportFilter*>(print->frxXLSExport1) : print->frxPDFExport1;
                    filter->SetFileName(lostFolder(k) + "karta");
                }
                const int before = done;
                ClickOn(preview->ExportB);
                EXPECT_TRUE(TestKit::WaitFor([&] {
                    return done > before && !QApplication::activeModalWidget() && Active(form);
                })) << k.Caption
                    << ", " << windowNames[w];
            }
        form->SetModalResult(mrCancel);
    });
    InPrintWindow(
        [&](TFTisk* f) {
            print = f;
            Press(f->bPreview);
        },
        script);
    EXPECT_EQ(menu.Runs, 6);
    EXPECT_EQ(save.Runs, 4);
    EXPECT_EQ(done, 6);
    EXPECT_EQ(captions, (std::vector<std::string>{"Export do PDF", "Export do Excelu", "Chyba", "Chyba"}));
    // Two failed saves in a row in one preview: each box names its own failure, the second
    // not the first's as well.
    ASSERT_EQ(texts.size(), 4u);
    for (size_t i : {size_t(2), size_t(3)}) {
        const Kind& k = kinds[i - 2];
        EXPECT_EQ(texts[i],
            "Nastala(y) následující chyba(y):\r\nSoubor „" + lostFolder(k) + "karta" + (k.Excel ? ".xlsx" : ".pdf") +
                "“ nebyl uložen: Soubor nebo složka neexistuje.")
            << k.Caption;
    }
}

// Preview of the one-page card › Tisk › "Sudé stránky" chosen in the list with the mouse › OK:
// the box saying that there is no even page among those chosen stands over the card's page
// (white paper with its text beside it), and the page is there after OK. $KAROMIL_SHOT_DIR keeps
// the screen with the box.
TEST_F(ExportTest, NothingToPrintIsSaidOverThePaintedPage) {
    testsupport::TOfficePrinter printers;
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    const char* shots = std::getenv("KAROMIL_SHOT_DIR");
    auto realBoxes = RealMessageBoxes();
    TfrxPreviewForm* preview = nullptr;
    std::vector<std::string> texts;
    TQtWindowDriver<QMessageBox> box([&](QMessageBox* b) {
        texts.push_back(b->text().toStdString());
        double paper = 0;
        bool text = false;
        EXPECT_TRUE(TestKit::WaitFor([&] {
            return (paper = PaperBeside(preview, b->frameGeometry(), text)) > 0.2 && text;
        })) << "behind the box "
            << int(paper * 100) << " % paper, text " << text;
        if (shots && *shots)
            x11test::GrabArea(preview->OuterWidget()->frameGeometry().united(b->frameGeometry()))
                .save(QString::fromUtf8(shots) + "/preview-behind-nothing-to-print.png");
        ClickOn(b->button(QMessageBox::Ok));
    });
    TModalScript script;
    AnswerHalfYear(script);
    script.On("frxPrintDialog", [&](TCustomForm* form) {
        auto* d = static_cast<TfrxPrintDialog*>(form);
        ASSERT_TRUE(x11test::BringUp(form));
        TComboBox* kind = d->PrintPagesCB;
        ASSERT_TRUE(x11test::ChooseListRow(kind, 2));
        ASSERT_TRUE(TestKit::WaitFor([&] { return !kind->GetDroppedDown(); }));
        EXPECT_EQ(kind->GetText(), "Sudé stránky");
        ClickOn(d->OkB);
        TestKit::WaitFor([form] { return form->GetModalResult() != mrNone; });
    });
    bool printed = false;
    script.On("frxPreviewForm", [&](TCustomForm* form) {
        preview = static_cast<TfrxPreviewForm*>(form);
        ASSERT_TRUE(TestKit::WaitFor([&] {
            return x11test::Exposed(preview) && !preview->Preview()->Running && preview->Preview()->PageCount() == 1 &&
                preview->PrintB->GetEnabled();
        }));
        ClickOn(preview->PrintB);
        EXPECT_TRUE(
            TestKit::WaitFor([&] { return !texts.empty() && !QApplication::activeModalWidget() && Active(form); }));
        // The page again, the box gone.
        double paper = 0;
        bool text = false;
        EXPECT_TRUE(TestKit::WaitFor([&] { return (paper = PaperBeside(preview, QRect(), text)) > 0.2 && text; }))
            << "after the box " << int(paper * 100) << " % paper, text " << text;
        printed = true;
        form->SetModalResult(mrCancel);
    });
    InPrintWindow([&](TFTisk* f) { Press(f->bPreview); }, script);
    EXPECT_TRUE(printed);
    EXPECT_EQ(box.Runs, 1);
    EXPECT_EQ(texts, std::vector<std::string>{"Mezi vybranými stránkami není žádná sudá. Nic nebylo vytištěno."});
    EXPECT_TRUE(printers.Jobs().empty());
}

class FocusTest : public X11Test<AppTest> {
protected:
    void PrepareDatabase() override {
        Sql("DELETE FROM vysvedceni");
        Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel) VALUES "
            "('2024/2025', '4.B', '4', 'Novák Jan', 'Horová'),"
            "('2024/2025', '4.A', '4', 'Čermák Jiří', 'Horová'),"
            "('2023/2024', '4.B', '3', 'Adámková Eva', 'Malá'),"
            "('2024/2025', '4.A', '4', 'Zelený Petr', 'Malá')");
    }
    static std::string Current() { return DM->QVys->FieldByName("Jmeno")->GetAsString(); }
    // The screen point in the middle of the row showing the card of that name.
    static TPoint RowOf(const std::string& name) {
        return FMain->dxDBGrid1->ClientToScreen(gridpoints::RowOf(FMain->dxDBGrid1, FMain->dxDBGrid1Jmeno, name));
    }
};

// The list clicked, a card opened by a double click and closed by a click on OK: a Down key
// moves the list's selection at once, without another click on the list.
TEST_F(FocusTest, ArrowKeysMoveTheListRightAfterTheCardEditorClosed) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    const TPoint row = RowOf("Čermák Jiří");
    x11test::ClickAt(row.X, row.Y);
    ASSERT_TRUE(TestKit::WaitFor([] { return Current() == "Čermák Jiří" && FMain->dxDBGrid1->Focused(); }));
    // Before any window: the keys work.
    x11test::PressKey("Down");
    ASSERT_TRUE(TestKit::WaitFor([] { return Current() == "Adámková Eva"; })) << Current();
    x11test::PressKey("Up");
    ASSERT_TRUE(TestKit::WaitFor([] { return Current() == "Čermák Jiří"; })) << Current();

    TModalScript script;
    script.On("FVys", [](TCustomForm* form) {
        auto* editor = static_cast<TFVys*>(form);
        ASSERT_TRUE(x11test::BringUp(editor));
        ClickOn(editor->BitBtn2);  // OK: the teacher's name is there, the card is saved
        TestKit::WaitFor([&] { return editor->GetModalResult() != mrNone; });
    });
    x11test::DoubleClickAt(row.X, row.Y);
    ASSERT_TRUE(TestKit::WaitFor([&] { return script.Done() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(DM->QVys->State(), dsBrowse);
    ASSERT_EQ(Current(), "Čermák Jiří");
    TestKit::WaitFor([] { return Active(FMain); });
    x11test::PressKey("Down");
    EXPECT_TRUE(TestKit::WaitFor([] { return Current() == "Adámková Eva"; }))
        << "the Down key did not reach the list; the current card is " << Current();
    EXPECT_TRUE(FMain->dxDBGrid1->Focused());
}

}  // namespace
}  // namespace apptest
