// The report variables file: TfrxVariables::LoadFromStream on its XML text, then the lists a
// designer shows and a save. A damaged file raises; the collection stays usable.

#include "FuzzReport.h"
#include "FuzzSupport.h"
#include "platform/classes/StringList.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "report/core/frxVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TfrxVariables vars;
    TStringStream stream(FuzzText(data, size));
    try {
        vars.LoadFromStream(&stream);
    } catch (const Exception&) {
        // A damaged variables file: the documented answer.
    }
    TStringList categories, names;
    vars.GetCategoriesList(&categories);
    for (int i = 0; i < categories.Count(); ++i) vars.GetVariablesList(categories.Strings(i), &names);
    for (int i = 0; i < vars.Count(); ++i) (void)vars.GetVariable(vars.GetItem(i)->GetName());
    TStringStream out;
    vars.SaveToStream(&out);
    return 0;
}
