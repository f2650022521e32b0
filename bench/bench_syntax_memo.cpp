// The code editor on a 5,000-line PascalScript script: one typed character (the key travels
// the platform's key path, the whole text is re-classified, the view repaints), one Enter (an
// undo snapshot of the whole text as well), and the colouring of the whole script alone.
// Run by hand: QT_QPA_PLATFORM=offscreen build-rel/bench/bench_syntax_memo

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/classes/StringList.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "report/designer/frxSyntaxMemo.h"
#include "script/Interpreter.h"

namespace {

// 5,000 lines: procedures with comments, strings, numbers and field references.
std::string Script() {
    std::string s;
    int lines = 0;
    for (int p = 0; lines < 4990; ++p) {
        const std::string n = std::to_string(p);
        s += "// Předmět " + n + ": skryje řádek bez známky\n";
        s += "procedure Predmet" + n + "OnBeforePrint(Sender: TfrxComponent);\n";
        s += "var i: Integer;\n";
        s += "begin\n";
        s += "  if <frxDBDSVys.\"Znamka" + n + "A\"> = 0 then { nehodnoceno }\n";
        s += "    Predmet" + n + ".Visible := False;\n";
        s += "  for i := 1 to $1F do Pocet := Pocet + i * 2.5;\n";
        s += "  Memo" + n + ".Text := 'Vysvědčení ' + IntToStr(i);\n";
        s += "end;\n";
        s += "\n";
        lines += 10;
    }
    s += "begin\n";
    while (lines < 4999) {
        s += "  Pocet := 0;\n";
        ++lines;
    }
    s += "end.\n";
    return s;
}

struct Editor {
    Editor() {
        TestKit::EnsureApplication();
        script::Startup();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 800, 600);
        Memo = new TfrxSyntaxMemo(Form.get());
        Memo->SetParent(Form.get());
        Memo->SetAlign(alClient);
        Memo->SetSyntax("PascalScript");
        TStringList lines;
        lines.SetText(Script());
        Memo->SetLines(&lines);
        TestKit::ShowAndActivate(Form.get());
        Memo->SetFocus();
        TestKit::ProcessEvents();
        Memo->SetPos(3, 2500);  // mid-script, so that the whole text is walked around it
        TestKit::ProcessEvents();
    }
    std::unique_ptr<TForm> Form;
    TfrxSyntaxMemo* Memo;
};

void BM_KeystrokeIn5000Lines(benchmark::State& state) {
    Editor e;
    for (auto _ : state) {
        TestKit::Key(Qt::Key_unknown, Qt::NoModifier, "x");
        TestKit::ProcessEvents();  // the character message and the repaint
    }
    state.counters["lines"] = e.Memo->LineCount();
}
BENCHMARK(BM_KeystrokeIn5000Lines)->Unit(benchmark::kMillisecond);

void BM_EnterIn5000Lines(benchmark::State& state) {
    Editor e;
    for (auto _ : state) {
        TestKit::Key(Qt::Key_Return);
        TestKit::ProcessEvents();
    }
}
BENCHMARK(BM_EnterIn5000Lines)->Unit(benchmark::kMillisecond);

void BM_Highlight5000Lines(benchmark::State& state) {
    Editor e;
    for (auto _ : state) e.Memo->UpdateView();
}
BENCHMARK(BM_Highlight5000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
