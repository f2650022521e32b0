/*
 * Turns a read failure, recognised by its exact message or its "Stream read error" prefix, into a
 * message that names the file; other exceptions keep their message.
 */
#include "report/core/frxLoadFailure.h"

#include "platform/rtl/Exceptions.h"
#include "report/core/frxXML.h"

void frxExplainLoadFailure(Exception& e, const std::string& fileName) {
    const std::string& m = e.Message();
    if (m == frxInvalidFileFormat || m == "Invalid file format" || m.rfind("Stream read error", 0) == 0)
        e.SetMessage("Soubor „" + fileName + "“ nelze načíst: je poškozený, nebo to není soubor tohoto druhu.");
}
