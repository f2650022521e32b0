// The grid filter's criteria stream: a damaged stream raises EReadError and leaves the criteria
// as they were; one that reads must write back to the very same bytes, and its texts and
// evaluation must hold up.

#include <cstdlib>

#include "FuzzSupport.h"
#include "grid/dbgrid/dxDBGridFilterCriteria.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TdxCriteria criteria;
    criteria.Root()->AddItem("Trida", dxOpEqual, Variant("1.A"), "1.A");
    TStringStream before;
    criteria.SaveToStream(&before);
    TStringStream input(FuzzText(data, size));
    try {
        criteria.LoadFromStream(&input);
    } catch (const EReadError&) {
        // Refused: the criteria must be untouched.
        TStringStream after;
        criteria.SaveToStream(&after);
        if (after.DataString() != before.DataString()) std::abort();
        return 0;
    }
    TStringStream written;
    criteria.SaveToStream(&written);
    TdxCriteria again;
    written.SetPosition(0);
    again.LoadFromStream(&written);
    TStringStream rewritten;
    again.SaveToStream(&rewritten);
    if (rewritten.DataString() != written.DataString()) std::abort();
    (void)criteria.GetDisplayText();
    (void)criteria.GetFilterText();
    (void)criteria.Evaluate(nullptr);
    criteria.RemoveItems("Trida");
    return 0;
}
