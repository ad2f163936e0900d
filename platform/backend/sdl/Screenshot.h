#pragma once
// Pictures of frames as PNG files (stb_image_write to write, stb_image to read back in tests and tools).
// Pixels here are RGBA rows top row first, as image files have them; GL reads rows bottom-up, so a
// frame read back from GL goes through FlipRows first.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Sdl {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, top row first

    bool Empty() const { return rgba.empty(); }
    // The pixel at (x, y) from the top-left; {0,0,0,0} outside the picture.
    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    Rgba At(int x, int y) const;
};

class Screenshot {
public:
    // Reverses the order of rows in place (GL's bottom-up to a file's top-down, and back).
    static void FlipRows(std::vector<uint8_t>& rgba, int width, int height);
    // False with the reason when the file cannot be written or the pixels do not match the size.
    static bool WritePng(const std::string& path, const Pixels& pixels, std::string& error);
    static bool ReadPng(const std::string& path, Pixels& out, std::string& error);
};

} // namespace Engine::Sdl
