#pragma once
// The school office's printer for tests that print: "Kancelář", the default and only printer,
// a recording back end installed as the process's printers for as long as the object lives. The
// report layer's printer list is read afresh when it comes and when it goes, so no test meets
// another's printers.

#include <string>
#include <vector>

#include "platform/printing/RecordingBackend.h"
#include "report/core/frxPrinter.h"

namespace testsupport {

class TOfficePrinter {
public:
    // dpi: the printer's resolution; port: what the print dialog shows under "Kde:".
    explicit TOfficePrinter(int dpi = 600, const std::string& port = "") {
        Backend.AddPrinter({"Kancelář", port, true}, FixturePrinterCaps(dpi));
        SetPrintBackend(&Backend);
        frxFreePrinters();
    }
    ~TOfficePrinter() {
        frxFreePrinters();
        SetPrintBackend(nullptr);
    }
    TOfficePrinter(const TOfficePrinter&) = delete;
    TOfficePrinter& operator=(const TOfficePrinter&) = delete;

    // Every document printed so far, in order.
    const std::vector<TRecordedJob>& Jobs() const noexcept { return Backend.Jobs(); }

    TRecordingBackend Backend;
};

}  // namespace testsupport
