#!/usr/bin/env bash
# Builds the game for the browser into $WEB_BUILD_DIR (default build-web/): the page is
# build-web/page/ (index.html, game.js, game.wasm), which any static web server serves.
# Everything comes from Debian: emscripten from apt, SDL2, Bullet, SQLite and Recast compiled from
# Debian's source packages. The libraries are built once and kept in build-web/deps.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${WEB_BUILD_DIR:-$root/build-web}"
deps="$out/deps"
src="$deps/src"
prefix="$deps/prefix"
jobs="$(nproc)"

PACKAGES=(emscripten nodejs cmake ninja-build dpkg-dev tcl libcli11-dev libstb-dev fonts-dejavu-core)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
have_src() { apt-cache showsrc bullet 2>/dev/null | grep -q '^Package: bullet'; }
if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    updated=0
    if ! have_src; then
        # Source packages come from the same archive as the binary ones, under the same key.
        sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >/etc/apt/sources.list.d/game-deb-src.sources
        apt-get update -qq
        updated=1
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        [ $updated -eq 1 ] || apt-get update -qq
        echo "Installing missing packages: ${missing[*]}"
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
else
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Missing Debian packages. Install them with:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
    have_src || { echo "No deb-src entry for the package archive: run this script once as root"; exit 1; }
fi

# emcc's JavaScript steps look for acorn and friends among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$src" "$prefix/lib" "$prefix/include"

# $1 source package; fetches and unpacks it once into $src.
fetch() {
    local stamp="$src/.$1.fetched"
    [ -f "$stamp" ] && return 0
    (cd "$src" && apt-get source -qq "$1" >/dev/null 2>&1) || (cd "$src" && apt-get source "$1")
    touch "$stamp"
}
srcdir() { find "$src" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

if [ ! -f "$prefix/.sdl2" ]; then
    echo "== SDL2 (libsdl2 source package)"
    fetch libsdl2
    rm -rf "$deps/sdl2-build"
    emcmake cmake -S "$(srcdir libsdl2)" -B "$deps/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >"$deps/sdl2.log"
    cmake --build "$deps/sdl2-build" --target install -- -j"$jobs" >>"$deps/sdl2.log"
    touch "$prefix/.sdl2"
fi

if [ ! -f "$prefix/.bullet" ]; then
    echo "== Bullet (bullet source package)"
    fetch bullet
    rm -rf "$deps/bullet-build"
    emcmake cmake -S "$(srcdir bullet)" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
        -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
        -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON \
        -DCMAKE_INSTALL_PREFIX="$prefix" >"$deps/bullet.log"
    cmake --build "$deps/bullet-build" --target install -- -j"$jobs" >>"$deps/bullet.log"
    touch "$prefix/.bullet"
fi

if [ ! -f "$prefix/.sqlite" ]; then
    echo "== SQLite (sqlite3 source package)"
    fetch sqlite3
    rm -rf "$deps/sqlite-build" && mkdir -p "$deps/sqlite-build"
    # The source package is the full tree; its own make target writes the one-file amalgamation.
    (cd "$deps/sqlite-build" && "$(srcdir sqlite3)/configure" >"$deps/sqlite.log" && make sqlite3.c >>"$deps/sqlite.log")
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$deps/sqlite-build/sqlite3.c" \
        -o "$deps/sqlite-build/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$deps/sqlite-build/sqlite3.o"
    cp "$deps/sqlite-build/sqlite3.h" "$prefix/include/"
    touch "$prefix/.sqlite"
fi

if [ ! -f "$prefix/.recast" ]; then
    echo "== Recast (from the godot source package's third-party folder)"
    if [ ! -f "$src/.godot.fetched" ]; then
        (cd "$src" && apt-get source --download-only -qq godot >/dev/null 2>&1) ||
            (cd "$src" && apt-get source --download-only godot)
        tar -xzf "$(ls "$src"/godot_*.orig.tar.gz | head -n 1)" -C "$src" --wildcards '*/thirdparty/recastnavigation/*'
        touch "$src/.godot.fetched"
    fi
    recast="$(find "$src" -type d -path '*thirdparty/recastnavigation/Recast' | head -n 1)"
    rm -rf "$deps/recast-build" && mkdir -p "$deps/recast-build" "$prefix/include/recastnavigation"
    for f in "$recast"/Source/*.cpp; do
        em++ -O2 -I"$recast/Include" -c "$f" -o "$deps/recast-build/$(basename "$f" .cpp).o"
    done
    emar rcs "$prefix/lib/libRecast.a" "$deps"/recast-build/*.o
    cp "$recast"/Include/*.h "$prefix/include/recastnavigation/"
    touch "$prefix/.recast"
fi

# Header-only libraries, from their installed Debian packages.
rm -rf "$prefix/include/CLI" "$prefix/include/stb"
cp -r /usr/include/CLI "$prefix/include/CLI"
cp -r /usr/include/stb "$prefix/include/stb"

# stb's implementations, which Debian ships compiled (libstb) for the native build.
if [ ! -f "$prefix/lib/libstb.a" ]; then
    mkdir -p "$deps/stb-build"
    printf '%s\n' '#define STB_TRUETYPE_IMPLEMENTATION' '#include <stb_truetype.h>' \
        '#define STB_IMAGE_IMPLEMENTATION' '#include <stb_image.h>' \
        '#define STB_IMAGE_WRITE_IMPLEMENTATION' '#include <stb_image_write.h>' >"$deps/stb-build/stb.c"
    emcc -O2 -I/usr/include/stb -c "$deps/stb-build/stb.c" -o "$deps/stb-build/stb.o"
    emar rcs "$prefix/lib/libstb.a" "$deps/stb-build/stb.o"
fi

echo "== The game"
emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_WEB_PREFIX="$prefix" \
    -DGAME_BENCH=OFF -DGAME_WERROR=OFF >"$out/game-configure.log"
cmake --build "$out/game" -- -j"$jobs"
rm -rf "$out/page"
cp -r "$out/game/page" "$out/page"
wasm=$(stat -c %s "$out/page/game.wasm")
total=$(du -sb "$out/page" | cut -f1)
wasmgz=$(gzip -9 -c "$out/page/game.wasm" | wc -c)
totalgz=$(for f in "$out"/page/*; do gzip -9 -c "$f"; done | wc -c)
awk -v d="$out/page" -v w="$wasm" -v wg="$wasmgz" -v t="$total" -v tg="$totalgz" 'BEGIN {
    m = 1048576
    printf "page %s: game.wasm %.2f MB (gzip %.2f MB), whole folder %.2f MB (gzip %.2f MB)\n", d, w/m, wg/m, t/m, tg/m }'
