#!/usr/bin/env bash
# Builds the format libraries the Windows core needs (libjpeg-turbo, libpng,
# giflib, libexif) for MinGW-w64 from Debian's own source packages, at the
# versions the Linux build links, into BUILD/deps. zlib comes from Debian's
# libz-mingw-w64-dev, nlohmann-json's headers from the Linux package. Runs
# once per build folder: BUILD/deps/done marks a finished build.
set -euo pipefail
BUILD=${1:-build-windows}
DEPS=$(mkdir -p "$BUILD/deps" && cd "$BUILD/deps" && pwd)
PREFIX=$DEPS/prefix
[ -e "$DEPS/done" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PKGS=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 dpkg-dev nlohmann-json3-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Source packages come from the same suites as the binary ones.
SOURCES=/etc/apt/sources.list.d/slidewright-deb-src.sources
need_update=""
if [ ! -e "$SOURCES" ]; then
  sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' |
    $SUDO tee "$SOURCES" > /dev/null
  need_update=yes
fi
if [ -n "$need_update" ] || [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The source of the version installed for the Linux build, else the newest
# one of the suite (a security update may have replaced it meanwhile).
source_of() {
  local binary=$1 name version
  name=$(dpkg-query -W -f='${source:Package}' "$binary")
  version=$(dpkg-query -W -f='${source:Version}' "$binary")
  (cd "$DEPS/src" && { apt-get source -q "$name=$version" > /dev/null 2>&1 || apt-get source -q "$name" > /dev/null; })
  find "$DEPS/src" -maxdepth 1 -type d -name "$name-*" | head -1
}

rm -rf "$DEPS/src" "$PREFIX"
mkdir -p "$DEPS/src" "$PREFIX/lib" "$PREFIX/include"
CC=x86_64-w64-mingw32-gcc-posix
AR=x86_64-w64-mingw32-ar
TOOLCHAIN=$(cd "$(dirname "$0")/../cmake" && pwd)/mingw-w64.cmake
cmake_build() { # source, build folder, options...
  local source=$1 build=$2; shift 2
  cmake -S "$source" -B "$build" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DSW_WINDOWS_DEPS="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" > "$build.log"
  cmake --build "$build" >> "$build.log"
  cmake --install "$build" >> "$build.log"
}
compile_library() { # library, include flags, sources...
  local library=$1 flags=$2; shift 2
  local objects=() source object
  for source in "$@"; do
    object=$DEPS/obj/$(echo "$source" | tr '/' '_').o
    mkdir -p "$DEPS/obj"
    # shellcheck disable=SC2086
    $CC -O2 $flags -c "$source" -o "$object"
    objects+=("$object")
  done
  $AR rcs "$PREFIX/lib/$library" "${objects[@]}"
}

JPEG=$(source_of libjpeg62-turbo-dev)
# The C code paths, without SIMD (no nasm): the baseline coder writes the same bytes.
cmake_build "$JPEG" "$DEPS/jpeg" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF

PNG=$(source_of libpng-dev)
cmake_build "$PNG" "$DEPS/png" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF

GIF=$(source_of libgif-dev)
(cd "$GIF" && compile_library libgif.a "" dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c \
  openbsd-reallocarray.c)
cp "$GIF/gif_lib.h" "$PREFIX/include/"

EXIF=$(source_of libexif-dev)
# libexif's configure is generated at build time; its few settings are these.
mkdir -p "$DEPS/exif-config"
printf '#define GETTEXT_PACKAGE "libexif-12"\n#define LOCALEDIR ""\n#define HAVE_LOCALTIME_S 1\n' > "$DEPS/exif-config/config.h"
printf '#include <stdint.h>\n' > "$EXIF/libexif/_stdint.h"
(cd "$EXIF" && compile_library libexif.a "-I$DEPS/exif-config -I. -Ilibexif" $(find libexif -name '*.c' | sort))
mkdir -p "$PREFIX/include/libexif"
cp "$EXIF"/libexif/*.h "$PREFIX/include/libexif/"

cp -r /usr/include/nlohmann "$PREFIX/include/"
mkdir -p "$PREFIX/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"

# GoogleTest from the source Debian ships with libgtest-dev.
cmake_build /usr/src/googletest "$DEPS/gtest" -Dgtest_disable_pthreads=OFF
touch "$DEPS/done"
