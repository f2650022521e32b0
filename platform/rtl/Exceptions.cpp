#include "platform/rtl/Exceptions.h"

#include <new>
#include <stdexcept>

bool Exception::NameIs(const std::string& a, const char* b) noexcept {
    // Class names are ASCII identifiers; scripts may spell them in any case.
    size_t i = 0;
    for (; i < a.size(); ++i) {
        const char cb = b[i];
        if (cb == '\0') return false;
        char ca = a[i];
        char cc = cb;
        if (ca >= 'A' && ca <= 'Z') ca = char(ca - 'A' + 'a');
        if (cc >= 'A' && cc <= 'Z') cc = char(cc - 'A' + 'a');
        if (ca != cc) return false;
    }
    return b[i] == '\0';
}

bool Exception::InheritsFrom(const std::string& className) const noexcept { return NameIs(className, "Exception"); }

void Abort() { throw EAbort("Operation aborted"); }

std::string ExceptionText(const std::exception& e) {
    if (auto* ours = dynamic_cast<const Exception*>(&e)) return ours->Message();
    // Sound: the standard library names its faults in English ("std::bad_alloc"); a person
    // reads what happened.
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "Nedostatek paměti: operaci nelze dokončit.";
    if (dynamic_cast<const std::length_error*>(&e))
        return "Nedostatek paměti: požadovaná velikost dat je příliš velká.";
    return e.what();
}
