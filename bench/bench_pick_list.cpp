// Opening a pick list of 10,000 Czech names and completing a typed prefix, two ways in one run:
//   - the grid's pick-list editor: three characters typed into an editor whose list opens at the
//     first one, the completion found and the list following the text, then closed again;
//   - Qt's own: a QComboBox over the same names with a QCompleter, the same prefix completed
//     and its popup shown and hidden.
// The goal is no slower than Qt.

#include <benchmark/benchmark.h>

#include <QtCore/QStringList>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QCompleter>

#include <string>
#include <vector>

#include "grid/editors/dxPickEdit.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"
#include "platform/gui/Forms.h"

namespace {

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        const char* first[] = {"Jan", "Petr", "Eliška", "Tereza", "Jiří", "Anežka", "Šimon", "Žofie", "Čeněk", "Řehoř"};
        const char* last[] = {"Novák", "Dvořák", "Černý", "Procházka", "Kučera", "Veselý", "Horák", "Němec", "Pokorný",
            "Marek", "Růžička", "Šťastný", "Žák", "Čermák", "Král", "Beneš", "Fiala", "Sedláček", "Doležal", "Zeman"};
        std::vector<std::string> v;
        for (int i = 0; v.size() < 10000; ++i)
            v.push_back(std::string(last[i % 20]) + " " + first[(i / 20) % 10] + " " + std::to_string(i));
        return v;
    }();
    return names;
}

void BM_PickEditOpenAndComplete(benchmark::State& state) {
    EnsureQtApplication();
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    auto* edit = new TdxInplacePickEdit(&form);
    edit->SetParent(&form);
    for (const std::string& n : Names()) edit->GetItems()->Add(n);
    form.Show();
    Application->ProcessMessages();
    edit->ShowInRect(Rect(10, 10, 210, 31));  // an in-place editor is hidden until its host shows it
    edit->SetFocus();
    Application->ProcessMessages();
    for (auto _ : state) {
        edit->SetEditValue(Variant(""));
        for (char32_t ch : {U'n', U'ě', U'm'}) edit->Perform(WM_CHAR, WPARAM(ch), 1);
        benchmark::DoNotOptimize(edit->GetText());
        if (!edit->ListVisible()) state.SkipWithError("the list did not open");
        edit->CloseUp(false);
    }
}
BENCHMARK(BM_PickEditOpenAndComplete)->Unit(benchmark::kMillisecond);

void BM_QComboBoxCompleter(benchmark::State& state) {
    EnsureQtApplication();
    QStringList names;
    for (const std::string& n : Names()) names << QString::fromStdString(n);
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems(names);
    auto* completer = new QCompleter(names, &combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    combo.setCompleter(completer);
    combo.show();
    QApplication::processEvents();
    for (auto _ : state) {
        combo.setEditText(QString());
        QString typed;
        for (QChar ch : {QChar(u'n'), QChar(u'ě'), QChar(u'm')}) {
            typed += ch;
            combo.setEditText(typed);
            completer->setCompletionPrefix(typed);
            completer->complete();
        }
        benchmark::DoNotOptimize(completer->currentCompletion());
        completer->popup()->hide();
    }
}
BENCHMARK(BM_QComboBoxCompleter)->Unit(benchmark::kMillisecond);

}  // namespace
