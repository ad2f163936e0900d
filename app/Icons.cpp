/*
 * Takes the app icon at three sizes, turns each picture's rows over and writes it as a PNG named
 * after its size. The first failure ends the run with status 1, and files written before it stay
 * in the folder.
 */
#include "app/Icons.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "content/Pictures.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/ui/Image.h"

namespace App {

int WriteIcons(const std::string& dir, std::ostream& err) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A folder that already exists leaves ec clear, so a repeated run passes this check.
    if (ec) {
        err << "game: cannot make the folder '" << dir << "': " << ec.message() << "\n";
        return 1;
    }
    for (int size : {48, 128, 256}) {
        auto icon = Content::Pictures::AppIcon(size);
        Engine::Sdl::Pixels pixels{icon->width, icon->height, icon->rgba};
        Engine::Sdl::Screenshot::FlipRows(pixels.rgba, pixels.width, pixels.height); // sprites are bottom-up
        std::string why;
        const std::string path = (std::filesystem::path(dir) / (std::to_string(size) + ".png")).string();
        if (!Engine::Sdl::Screenshot::WritePng(path, pixels, why)) {
            err << "game: cannot write the icon '" << path << "': " << why << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace App
