#pragma once
// Real JPEG pictures for the tests, made by libjpeg's own compressor.

#include <string>

namespace TestSupport {

std::string MakeJpeg(int Width, int Height);

}  // namespace TestSupport
