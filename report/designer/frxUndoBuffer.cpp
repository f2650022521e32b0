/*
 * Keeps whole-report snapshots as streams saved by the report itself, on an undo stack and a redo
 * stack. The top undo snapshot is the current state, so GetUndo loads the one below it and then
 * pops the top. GetRedo loads and pops the top redo snapshot. Asking for more than the stacks hold
 * calls ListIndexError.
 */
#include "report/designer/frxUndoBuffer.h"

#include "platform/classes/List.h"
#include "platform/classes/Streams.h"
#include "report/core/frxReport.h"

TfrxUndoBuffer::TfrxUndoBuffer() = default;
TfrxUndoBuffer::~TfrxUndoBuffer() = default;

void TfrxUndoBuffer::Take(TfrxReport* report, std::vector<std::unique_ptr<TMemoryStream>>& stack) {
    auto stream = std::make_unique<TMemoryStream>();
    report->SaveToStream(stream.get(), true, false);
    stack.push_back(std::move(stream));
}

void TfrxUndoBuffer::AddUndo(TfrxReport* report) { Take(report, FUndo); }
void TfrxUndoBuffer::AddRedo(TfrxReport* report) { Take(report, FRedo); }

void TfrxUndoBuffer::GetUndo(TfrxReport* report) {
    // Fewer than two snapshots leave nothing earlier than the current state to load.
    if (FUndo.size() < 2) ListIndexError(int(FUndo.size()) - 2);
    TMemoryStream* previous = FUndo[FUndo.size() - 2].get();
    // The stream is rewound because saving left its position at the end.
    previous->SetPosition(0);
    report->LoadFromStream(previous);
    FUndo.pop_back();
}

void TfrxUndoBuffer::GetRedo(TfrxReport* report) {
    if (FRedo.empty()) ListIndexError(-1);
    TMemoryStream* last = FRedo.back().get();
    last->SetPosition(0);
    report->LoadFromStream(last);
    FRedo.pop_back();
}

void TfrxUndoBuffer::ClearUndo() { FUndo.clear(); }
void TfrxUndoBuffer::ClearRedo() { FRedo.clear(); }
