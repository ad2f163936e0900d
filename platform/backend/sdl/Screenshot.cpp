/*
 * Turns RGBA pixels into PNG files and back, reporting failure through a false result and an error
 * text. Writing checks the picture, encodes it wholly in memory, then stores the bytes through
 * WriteAll, usually into a temporary that is renamed over the target at the end. Reading decodes
 * to four channels whatever the file holds.
 */
#include "platform/backend/sdl/Screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace Engine::Sdl {

Pixels::Rgba Pixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < static_cast<size_t>(width) * height * 4)
        return {};
    // In a picture 4 wide, the pixel at (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A buffer too short for the size is left untouched. Rows are swapped from the outside in, so with
// height 5 rows 0 and 4, then 1 and 3 change places and row 2 stays.
void Screenshot::FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
    size_t row = static_cast<size_t>(width) * 4;
    if (rgba.size() < row * static_cast<size_t>(height)) return;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[static_cast<size_t>(y) * row];
        uint8_t* b = &rgba[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

namespace {

// Writes all of `bytes` to `path`; false with the reason on any short write or failed close (a full
// disk often shows only at the close, when the buffer is flushed).
bool WriteAll(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "could not write " + path + ": " + std::strerror(errno);
        return false;
    }
    int failure = 0;
    // Cleared so that an older error is not reported as this one; a failure that sets no errno
    // becomes EIO.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) failure = errno ? errno : EIO;
    if (std::fflush(f) != 0 && !failure) failure = errno ? errno : EIO;
    // The close runs even after a failed write, so the handle is not leaked, and the first failure
    // is the one kept for the message.
    if (std::fclose(f) != 0 && !failure) failure = errno ? errno : EIO;
    const bool ok = failure == 0;
    if (!ok) error = "could not write " + path + ": " + std::strerror(failure);
    return ok;
}

} // namespace

bool Screenshot::WritePng(const std::string& path, const Pixels& p, std::string& error) {
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4) {
        error = "the picture is empty or does not match its size";
        return false;
    }
    if (path.empty()) {
        error = "no file name was given";
        return false;
    }
    // Encoded in memory first, then written with every step checked.
    std::vector<unsigned char> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and receives the
    // vector through the context argument.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, p.width, p.height, 4, p.rgba.data(), p.width * 4) ||
        png.empty()) {
        error = "could not encode the picture as PNG";
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    // Renaming a temporary over a device would replace its node instead of writing to it. A path
    // that does not exist yet takes the temporary route below.
    if (fs::exists(st) && !fs::is_regular_file(st))
        return WriteAll(path, png, error); // a device: nothing to tidy
    // A regular file goes through a temporary beside it, so a failed write leaves no broken picture and
    // keeps an older one whole.
    std::string temporary = path + ".partial";
    if (!WriteAll(temporary, png, error)) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        // The message is built before the cleanup, because remove overwrites ec.
        error = "could not write " + path + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool Screenshot::ReadPng(const std::string& path, Pixels& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output; channels only receives the file's own count and is not used.
    // On failure out keeps its old contents.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = "could not read " + path + (why ? std::string(": ") + why : std::string());
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

} // namespace Engine::Sdl
