#include "SplashImage.h"

#include "HostPaths.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

namespace Splash {

namespace {

// libjpeg reports errors by calling error_exit, which must not return; the
// default one calls exit(). Ours jumps back to the decoder instead.
struct TErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

extern "C" void OnJpegError(j_common_ptr Info)
{
    std::longjmp(reinterpret_cast<TErrorManager*>(Info->err)->Jump, 1);
}

// A warning (such as a premature end of data) means the picture is damaged.
extern "C" void OnJpegMessage(j_common_ptr Info, int Level)
{
    if (Level < 0)
        std::longjmp(reinterpret_cast<TErrorManager*>(Info->err)->Jump, 1);
}

struct TDecoded {
    unsigned Width = 0;
    unsigned Height = 0;
    unsigned char* Pixels = nullptr;  // RGB, malloc'ed
};

// Plain C-style decoding: nothing with a destructor lives across setjmp.
bool DecodeRaw(const unsigned char* Data, unsigned long Size, TDecoded* Out)
{
    jpeg_decompress_struct Info;
    TErrorManager Errors;
    unsigned char* volatile Pixels = nullptr;
    Info.err = jpeg_std_error(&Errors.Base);
    Errors.Base.error_exit = OnJpegError;
    Errors.Base.emit_message = OnJpegMessage;
    if (setjmp(Errors.Jump)) {
        jpeg_destroy_decompress(&Info);
        std::free(Pixels);
        return false;
    }
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, Data, Size);
    if (jpeg_read_header(&Info, TRUE) != JPEG_HEADER_OK ||
        Info.image_width == 0 || Info.image_height == 0 ||
        Info.image_width > static_cast<unsigned>(MaxSide) ||
        Info.image_height > static_cast<unsigned>(MaxSide) ||
        static_cast<long long>(Info.image_width) * Info.image_height > MaxPixels) {
        jpeg_destroy_decompress(&Info);
        return false;
    }
    Info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&Info);
    const size_t Stride = static_cast<size_t>(Info.output_width) * 3;
    Pixels = static_cast<unsigned char*>(std::malloc(Stride * Info.output_height));
    if (!Pixels) {
        jpeg_destroy_decompress(&Info);
        return false;
    }
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = Pixels + Stride * Info.output_scanline;
        if (jpeg_read_scanlines(&Info, &Row, 1) != 1)
            break;
    }
    const bool Complete = Info.output_scanline == Info.output_height;
    if (Complete)
        jpeg_finish_decompress(&Info);
    Out->Width = Info.output_width;
    Out->Height = Info.output_height;
    jpeg_destroy_decompress(&Info);
    if (!Complete) {
        std::free(Pixels);
        return false;
    }
    Out->Pixels = Pixels;
    return true;
}

}  // namespace

std::optional<QImage> DecodeJpeg(const std::string& Bytes)
{
    if (Bytes.size() < 4 || static_cast<long long>(Bytes.size()) > MaxFileBytes)
        return std::nullopt;
    TDecoded Raw;
    if (!DecodeRaw(reinterpret_cast<const unsigned char*>(Bytes.data()),
                   static_cast<unsigned long>(Bytes.size()), &Raw))
        return std::nullopt;
    QImage Image(static_cast<int>(Raw.Width), static_cast<int>(Raw.Height), QImage::Format_RGB888);
    const size_t Stride = static_cast<size_t>(Raw.Width) * 3;
    for (unsigned Y = 0; Y < Raw.Height; ++Y)
        std::memcpy(Image.scanLine(static_cast<int>(Y)), Raw.Pixels + Stride * Y, Stride);
    std::free(Raw.Pixels);
    return Image;
}

std::optional<QImage> LoadJpegFile(const std::string& FileName)
{
    std::string Bytes;
    if (HostPaths::ReadWholeFile(FileName, Bytes, static_cast<std::uintmax_t>(MaxFileBytes)) !=
        HostPaths::TReadResult::Ok)
        return std::nullopt;
    return DecodeJpeg(Bytes);
}

}  // namespace Splash
