#pragma once
// libcups, loaded on first use. The program starts without it: the CUPS library and the
// seventeen shared objects it brings are mapped only when printing first asks for a printer.
// The CUPS back end calls every libcups function through this table; a function it comes to
// need is added to the list below.

#include <cups/cups.h>

#define KAROMIL_CUPS_FUNCTIONS(X) \
    X(cupsAddOption)              \
    X(cupsCancelJob2)             \
    X(cupsCopyDestInfo)           \
    X(cupsCreateJob)              \
    X(cupsFindDestDefault)        \
    X(cupsFindDestSupported)      \
    X(cupsFinishDocument)         \
    X(cupsFreeDestInfo)           \
    X(cupsFreeDests)              \
    X(cupsFreeJobs)               \
    X(cupsFreeOptions)            \
    X(cupsGetDestMediaByIndex)    \
    X(cupsGetDestMediaCount)      \
    X(cupsGetDestMediaDefault)    \
    X(cupsGetDests2)              \
    X(cupsGetJobs2)               \
    X(cupsGetNamedDest)           \
    X(cupsGetOption)              \
    X(cupsLastErrorString)        \
    X(cupsLocalizeDestMedia)      \
    X(cupsLocalizeDestValue)      \
    X(cupsStartDocument)          \
    X(cupsWriteRequestData)       \
    X(ippGetCount)                \
    X(ippGetString)

// One member per function, named and typed as libcups declares it.
struct TCupsApi {
#define KAROMIL_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
    KAROMIL_CUPS_FUNCTIONS(KAROMIL_CUPS_MEMBER)
#undef KAROMIL_CUPS_MEMBER
};

// The table, libcups loaded and every function resolved at the first call. Raises Exception
// when the library or one of its functions can not be found (each later call tries again).
const TCupsApi& Cups();
