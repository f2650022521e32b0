// Deflate stream over zlib.

#include "report/output/frxZLib.h"

#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TCustomZStream, TStream)
KAROMIL_IMPLEMENT_CLASS(TZCompressionStream, TCustomZStream)

namespace {
constexpr const char* kInvalidOperation = "Invalid ZStream operation!";
// Indexed by TCompressionLevel, so the enum's order must match. Here -1 is zlib's default level
// and 0 stores the data without compressing it.
constexpr int kLevels[] = {0, 1, -1, 9};  // zcNone, zcFastest, zcDefault, zcMax
}  // namespace

const char* ZLibErrorText(int code) noexcept { return zError(code); }

// Negative zlib codes are errors and throw with zlib's message text. Non-negative ones such as
// Z_OK or Z_STREAM_END are returned for the caller to test.
int ZCompressCheck(int code) {
    if (code < 0) throw EZCompressionError(ZLibErrorText(code));
    return code;
}

// Output begins where the target stands now, with the whole buffer free for deflate.
TCustomZStream::TCustomZStream(TStream* target) : FTarget(target), FTargetPos(target->Position()) {
    FZ.next_out = FBuffer;
    FZ.avail_out = BufferSize;
}

void TCustomZStream::Progress() {
    if (OnProgress) OnProgress(this);
}

TZCompressionStream::TZCompressionStream(TCompressionLevel level, TStream* target) : TCustomZStream(target) {
    ZCompressCheck(deflateInit(&FZ, kLevels[level]));
    FInitialised = true;
}

TZCompressionStream::~TZCompressionStream() {
    try {
        Finish();
    } catch (...) {
        // A destructor cannot raise: a caller that needs to know the outcome calls Finish
        // first. Here only zlib's memory is released below.
    }
    if (FInitialised) deflateEnd(&FZ);
}

// Seeks the target back to where this stream last wrote, in case other code moved it between
// calls, so the compressed bytes stay contiguous.
void TZCompressionStream::RestoreTargetPos() {
    if (FTarget->Position() != FTargetPos) FTarget->SetPosition(FTargetPos);
}

// Writes the first count bytes, empties the buffer and records the end position that
// RestoreTargetPos returns to.
void TZCompressionStream::FlushBuffer(int64_t count) {
    if (count > 0) FTarget->WriteBuffer(FBuffer, count);
    FZ.next_out = FBuffer;
    FZ.avail_out = BufferSize;
    FTargetPos = FTarget->Position();
}

int64_t TZCompressionStream::Read(void*, int64_t) { throw EZCompressionError(kInvalidOperation); }

// Compressed bytes reach the target only in full buffers; any remainder waits in FBuffer until
// Finish.
int64_t TZCompressionStream::Write(const void* buffer, int64_t count) {
    if (FFinished) throw EZCompressionError(kInvalidOperation);
    FZ.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    FZ.avail_in = uInt(count);
    RestoreTargetPos();
    while (FZ.avail_in > 0) {
        ZCompressCheck(deflate(&FZ, Z_NO_FLUSH));
        if (FZ.avail_out == 0) {
            FlushBuffer(BufferSize);
            Progress();
        }
    }
    return count;
}

int64_t TZCompressionStream::Seek(int64_t offset, int origin) {
    // Answers only the position query, with the count of uncompressed bytes taken in so far.
    if (offset == 0 && origin == soFromCurrent) return int64_t(FZ.total_in);
    throw EZCompressionError(kInvalidOperation);
}

// Repeats Z_FINISH, flushing each full buffer, until zlib reports Z_STREAM_END; the last flush
// writes the partial tail. Any Write after this throws.
void TZCompressionStream::Finish() {
    if (FFinished || !FInitialised) return;
    FFinished = true;  // a failure here is not retried by the destructor
    FZ.next_in = nullptr;
    FZ.avail_in = 0;
    RestoreTargetPos();
    while (ZCompressCheck(deflate(&FZ, Z_FINISH)) != Z_STREAM_END) FlushBuffer(BufferSize - FZ.avail_out);
    FlushBuffer(BufferSize - FZ.avail_out);
}

void frxCompressStream(TStream* source, TStream* dest, TCompressionLevel level) {
    TZCompressionStream z(level, dest);
    z.CopyFrom(source, 0);
    // Called explicitly so that a zlib error reaches the caller instead of being swallowed by the
    // destructor.
    z.Finish();
}

TZBlockCompressor::TZBlockCompressor(TCompressionLevel level) { ZCompressCheck(deflateInit(&FZ, kLevels[level])); }

TZBlockCompressor::~TZBlockCompressor() { deflateEnd(&FZ); }

void TZBlockCompressor::Compress(const void* data, int64_t size, TMemoryStream* dest) {
    // Resetting keeps zlib's allocated state and zeroes total_out, so total_out below counts only
    // this block's bytes.
    ZCompressCheck(deflateReset(&FZ));
    // The bound holds the whole result, so one call finishes the stream; the scratch space is
    // kept for the next block and dest gets the exact size.
    const size_t bound = deflateBound(&FZ, uLong(size));
    if (FScratch.size() < bound) FScratch.resize(bound);
    FZ.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    FZ.avail_in = uInt(size);
    FZ.next_out = FScratch.data();
    FZ.avail_out = uInt(FScratch.size());
    // Any result other than Z_STREAM_END means the output did not fit, and it is reported as a
    // buffer error.
    if (ZCompressCheck(deflate(&FZ, Z_FINISH)) != Z_STREAM_END) throw EZCompressionError(ZLibErrorText(Z_BUF_ERROR));
    dest->Clear();
    dest->WriteBuffer(FScratch.data(), int64_t(FZ.total_out));
}
