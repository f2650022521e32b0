#pragma once
// The designer's part of the report library's text table: window entries keyed by the
// window's class name ("Name=Value" lines, applied by LocalizeForm) and short texts keyed by
// short identifiers. Added once, in a fixed order.

void frxRegisterDesignerTexts();
