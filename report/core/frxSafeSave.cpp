#include "report/core/frxSafeSave.h"

#include <cerrno>
#include <unistd.h>

#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/SaveTemp.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxXML.h"

namespace {
// The descriptor stream of the temporary file, remembering why the last write fell short.
class TSaveStream : public THandleStream {
public:
    explicit TSaveStream(int fd) : THandleStream(fd) {}
    int LastError = 0;
    int64_t Write(const void* buffer, int64_t count) override {
        const int64_t n = THandleStream::Write(buffer, count);
        if (n < count) LastError = n < 0 ? errno : ENOSPC;  // a short write means no more room
        return n;
    }
};
}  // namespace

void frxSaveFileSafely(const std::string& fileName, const std::function<void(TStream*)>& write) {
    TSaveTempFile tmp(fileName);  // the lock stays until the file has its name
    RemoveStaleSaves(ExtractFilePath(fileName));
    TSaveStream stream(tmp.Handle());
    try {
        write(&stream);
    } catch (const EWriteError&) {
        // The stream's own message names no file; the reason is the write's.
        if (stream.LastError == 0) throw;
        throw EWriteError(FileNotSavedMessage(fileName, stream.LastError));
    }
    if (::fsync(tmp.Handle()) != 0) throw EWriteError(FileNotSavedMessage(fileName, errno));
    tmp.Commit();
}

void frxExplainLoadFailure(Exception& e, const std::string& fileName) {
    const std::string& m = e.Message();
    if (m == frxInvalidFileFormat || m == "Invalid file format" || m.rfind("Stream read error", 0) == 0)
        e.SetMessage("Soubor „" + fileName + "“ nelze načíst: je poškozený, nebo to není soubor tohoto druhu.");
}
