#pragma once
// Decodes the package's splash picture. Only a complete, sound JPEG within a
// size cap is a picture; anything else gives none.

#include <QImage>

#include <optional>
#include <string>

namespace Splash {

constexpr int MaxSide = 8192;                       // pixels per side
constexpr long long MaxPixels = 40LL * 1000 * 1000; // width x height
constexpr long long MaxFileBytes = 64LL * 1024 * 1024;

std::optional<QImage> DecodeJpeg(const std::string& Bytes);
std::optional<QImage> LoadJpegFile(const std::string& FileName);

}  // namespace Splash
