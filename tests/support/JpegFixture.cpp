/*
 * Compresses a computed RGB gradient in memory, row by row, and returns the finished JPEG stream
 * as a byte string, so a test needs no picture file.
 */
#include "JpegFixture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace TestSupport {

std::string MakeJpeg(int Width, int Height)
{
    jpeg_compress_struct Info;
    jpeg_error_mgr Errors;
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Info, &Buffer, &Size);
    Info.image_width = static_cast<JDIMENSION>(Width);
    Info.image_height = static_cast<JDIMENSION>(Height);
    Info.input_components = 3;
    Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, 80, TRUE);
    jpeg_start_compress(&Info, TRUE);
    std::vector<unsigned char> Row(static_cast<size_t>(Width) * 3);
    while (Info.next_scanline < Info.image_height) {
        for (int X = 0; X < Width; ++X) {
            // Red climbs from 0 at the left edge to 255 at the right: a Width of 5 gives 0, 63,
            // 127, 191, 255. A Width of 1 divides by 1 instead of by zero.
            Row[static_cast<size_t>(X) * 3] = static_cast<unsigned char>(X * 255 / (Width > 1 ? Width - 1 : 1));
            Row[static_cast<size_t>(X) * 3 + 1] = static_cast<unsigned char>(Info.next_scanline * 255 / Info.image_height);
            Row[static_cast<size_t>(X) * 3 + 2] = 128;
        }
        JSAMPROW Rows[1] = {Row.data()};
        jpeg_write_scanlines(&Info, Rows, 1);
    }
    jpeg_finish_compress(&Info);
    // The copy comes before the free: libjpeg allocated Buffer itself and leaves its release to
    // the caller.
    std::string Bytes(reinterpret_cast<char*>(Buffer), Size);
    std::free(Buffer);
    jpeg_destroy_compress(&Info);
    return Bytes;
}

}  // namespace TestSupport
