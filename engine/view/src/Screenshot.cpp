/*
 * Encodes tightly packed RGBA rows, Width * 4 bytes apart, as a PNG, and turns the encoder's zero
 * result into an error message.
 */
#include "View/Screenshot.h"

#include <stb_image_write.h>

bool WriteScreenshot(const FString& Path, int32 Width, int32 Height, const std::vector<uint8>& Pixels,
                     FString& OutError)
{
    if (stbi_write_png(*Path, Width, Height, 4, Pixels.data(), Width * 4) == 0)
    {
        OutError =
            FString::Printf("cannot write the screenshot %s: check that its folder exists and is writable", *Path);
        return false;
    }
    return true;
}
