#pragma once
// Just enough of each script language's syntax to write and find event handlers in a report's
// script without parsing it: the word that starts a procedure, the lines that open and close
// its body, the text that ends the main program, and each event type's parameter list. The
// knowledge is kept as texts of the report library's text table (registered by
// frxAddCodeRes, which every routine here makes sure of); the routines work on the script as
// a list of lines with 0-based indexes.

#include <string>

#include "platform/classes/StringList.h"
#include "platform/classes/TypInfo.h"

// Registers the four languages' templates, the seven event signatures and "dsCantFindProc".
void frxAddCodeRes();

// One item of the language's template: "proc", "begin", "end" or "lastend"; empty for an
// unknown language or item.
std::string frxGetCodeTemplate(const std::string& language, const std::string& item);
// The parameter list of the event type in the language ("(Sender: TfrxComponent);"); empty
// when either is unknown.
std::string frxGetEventParams(const TTypeInfo* eventType, const std::string& language);
// The names of the procedures in `code` whose parameter list is that of the event type.
void frxGetEventHandlersList(TStrings* code, const std::string& language, const TTypeInfo* eventType, TStrings* list);
// The index of the line that declares the handler, -1.
int frxLocateEventHandler(TStrings* code, const std::string& language, const std::string& eventName);
// The index of the line that opens the main program's block (the last line for a language
// without one); -1 when there is none.
int frxLocateMainProc(TStrings* code, const std::string& language);
// Inserts an empty handler of the event type just above the main block and answers the
// 1-based line of its empty body line. Raises Exception with the text of "dsCantFindProc" when
// there is no main block; `code` is then unchanged.
int frxAddEvent(TStrings* code, const std::string& language, const TTypeInfo* eventType, const std::string& eventName);
// The empty program of the language: "begin", an empty line and the lastend text, or nothing
// when the language has no main block.
void frxEmptyCode(TStrings* code, const std::string& language);
