#pragma once
// The driver library's helpers for packet fields and dates, as the packet
// codec and the listing use them. Never empty: the binding puts a stub that
// answers 0 in place of a helper the library lacks.

#include "ZivodDriverAbi.h"

struct TWireOps {
    ZivodGet16bitFn Get16bit;
    ZivodGet32bitFn Get32bit;
    ZivodPut16bitFn Put16bit;
    ZivodGetCrc16Fn GetCrc16;
    ZivodExtractMjdFn ExtractMjd;
};
