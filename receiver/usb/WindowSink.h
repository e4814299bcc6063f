#pragma once
// The hidden window's handle as the driver library sees it: a sink whose
// calls, from any of the library's threads, become queued calls on the
// window's thread, handled while window messages are handled.

#include "ZivodDriverAbi.h"

#include <cstdint>
#include <functional>
#include <string>

class QObject;

// One window message, copied out of the library's call.
struct TWindowMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    // A device-change message's record, when it carried one.
    bool HasDeviceInterface = false;
    uint32_t DeviceType = 0;
    std::string DeviceName;
    // The transfer whose sink carried the message; 0 for the window's own sink.
    uint64_t TransferId = 0;
};

namespace WindowSink {

using THandler = std::function<void(TWindowMessage&)>;

// A new sink for Window; Handler runs on Window's thread.
ZivodSink Register(QObject* Window, THandler Handler, uint64_t TransferId = 0);
// From now on the sink drops what it is given; messages already queued are
// dropped with the window.
void Unregister(const ZivodSink& Sink);

}  // namespace WindowSink
