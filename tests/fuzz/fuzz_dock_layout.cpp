// The dock-layout reader of the dock sites: any bytes are either refused with EReadError or read
// into a layout that writes back to the very same bytes.

#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/classes/Streams.h"
#include "platform/gui/Docking.h"
#include "platform/rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream in;
    in.WriteBuffer(data, int64_t(size));
    in.SetPosition(0);
    TDockTreeImage image;
    try {
        image = ReadDockTreeImage(&in);
    } catch (const EReadError&) {
        return 0;  // refused: what damaged input must get
    }
    TMemoryStream out;
    WriteDockTreeImage(image, &out);
    if (out.Size() != int64_t(size) || std::memcmp(out.Memory(), data, size) != 0) std::abort();
    return 0;
}
