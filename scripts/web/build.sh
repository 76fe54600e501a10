#!/usr/bin/env bash
# Builds the game for web browsers into build-web/ (index.html, .js, .wasm, .data).
#
# Every C/C++ dependency is built from Debian's own source packages: apt fetches them
# (the signed index checks them) through a private source list kept in the cache, so the
# machine's apt configuration is never touched. Each library is built once per version
# into the cache; later runs only build the game.
#
#   scripts/web/build.sh            install what is missing, build dependencies and game
#   scripts/web/build.sh --check    exit 0 when the prerequisites are present or can be
#                                   installed, 1 (with the reason) when they cannot
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

cache=${TB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tank-bastion/web}
jobs=${TB_WEB_JOBS:-6}
out=${TB_WEB_OUT:-$root/build-web}

packages=(emscripten fonts-dejavu-core tcl dpkg-dev nlohmann-json3-dev)
if [ "${TB_WEB_TESTS:-1}" = 1 ]; then
  packages+=(chromium chromium-driver python3-selenium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo -n); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! { "${sudo_cmd[@]}" apt-get update -qq &&
         "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
    echo "web: cannot install ${missing[*]}" >&2
    exit 1
  fi
fi
if [ "${1:-}" = "--check" ]; then exit 0; fi

# --- Debian source packages through a private apt configuration ---------------------
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$cache/src" "$cache/prefix"
if [ ! -s "$apt_dir/sources.list" ]; then
  # The machine's own Debian mirror and suite, read from its existing apt sources.
  srcs=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
  uri=$(grep -hsE '^(URIs:|deb )' "${srcs[@]}" | grep -v security | grep '/debian' | head -n1 |
        sed -E 's/^URIs: *//; s/^deb (\[[^]]*\] )?//; s/ .*//' || true)
  suite=$(grep -hsE '^(Suites:|deb )' "${srcs[@]}" | grep -v security | head -n1 |
          sed -E 's/^Suites: *//; s/^deb (\[[^]]*\] )?[^ ]+ //; s/ .*//' || true)
  uri=${uri:-http://deb.debian.org/debian}
  suite=${suite:-bookworm}
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" \
    > "$apt_dir/sources.list"
fi
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir"
          -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
# A day-old index is fresh enough: the versions only decide the cache's folder names.
if [ -z "$(find "$apt_dir/lists" -name '*Sources*' -mtime -1 2>/dev/null | head -n1)" ]; then
  apt-get "${apt_opts[@]}" -qq update
fi

# Fetches and unpacks one source package; prints its unpacked folder.
fetch_source() {
  local name=$1 version dir
  version=$(apt-cache "${apt_opts[@]}" showsrc "$name" | awk '/^Version:/ {print $2; exit}')
  dir=$cache/src/$name-$version
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$cache/src/dl-$name"
    mkdir -p "$cache/src/dl-$name"
    (cd "$cache/src/dl-$name" &&
     apt-get "${apt_opts[@]}" -qq source --download-only "$name=$version" >/dev/null &&
     dpkg-source -x ./*.dsc "$dir" >/dev/null 2>&1)
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Debian's emscripten finds its JavaScript helpers (acorn) among Debian's node modules,
# which a node from elsewhere does not search by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_CACHE=$cache/emcache
if [ ! -d "$EM_CACHE" ]; then
  # Emscripten's own system libraries start from the package's prebuilt copy.
  mkdir -p "$EM_CACHE"
  cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
fi
prefix=$cache/prefix
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export EMCC_CFLAGS="-O2"
stamp() { echo "$prefix/.built-$1"; }

build_cmake() {  # name srcdir [cmake flags]
  local name=$1 src=$2
  shift 2
  emcmake cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$cache/build/$name" -j "$jobs" >/dev/null
  cmake --install "$cache/build/$name" >/dev/null
}

dep() {  # name: builds one source package into the prefix unless this version is there
  local name=$1 src
  src=$(fetch_source "$name")
  local tag
  # The recipe is part of the name, so changing how a library is built rebuilds it.
  tag=$(basename "$src")-$(declare -f "build_$name" | md5sum | cut -c1-8)
  if [ -f "$(stamp "$tag")" ]; then return; fi
  echo "web: building $tag"
  "build_$name" "$src"
  touch "$(stamp "$tag")"
}

build_libsdl2() {
  build_cmake sdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_freetype() {
  build_cmake freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_libsdl2-ttf() {
  build_cmake sdl2-ttf "$1" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
build_libsdl2-mixer() {
  # The sounds are made by code and handed over as PCM: WAV is the only format needed.
  build_cmake sdl2-mixer "$1" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
build_libsdl2-image() {
  # PNG and JPEG through the library's own built-in decoders: screenshots, and pictures of
  # the promotion feeds, need nothing more.
  build_cmake sdl2-image "$1" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
build_curl() {
  # Only its address parser is used, so the rules for which addresses may be fetched are
  # the desktop's own; the transfers themselves go through the browser's fetch.
  build_cmake curl "$1" -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DCURL_ENABLE_SSL=OFF \
    -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DUSE_LIBIDN2=OFF \
    -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DENABLE_THREADED_RESOLVER=OFF \
    -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON -DENABLE_UNIX_SOCKETS=OFF -DCURL_USE_GSSAPI=OFF \
    -DBUILD_LIBCURL_DOCS=OFF -DENABLE_CURL_MANUAL=OFF -DBUILD_SHARED_LIBS=OFF
}
build_pugixml() {
  build_cmake pugixml "$1" -DPUGIXML_BUILD_TESTS=OFF
}
build_sqlite3() {
  local b=$cache/build/sqlite3
  rm -rf "$b" && mkdir -p "$b"
  # The amalgamation is generated with tclsh, then compiled as one file.
  (cd "$b" && "$1/configure" --disable-tcl --disable-readline >/dev/null &&
   make -j "$jobs" sqlite3.c sqlite3.h >/dev/null)
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -I"$b"
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$prefix/include/"
}
build_openssl() {
  local b=$cache/build/openssl
  rm -rf "$b" && cp -a "$1" "$b"
  # Only libcrypto's cipher, digest and encoding code is used: no assembly, threads or sockets.
  # The rest is left out, which keeps the page's download small.
  (cd "$b" && ./Configure linux-generic32 no-asm no-threads no-shared no-dso \
     no-engine no-sock no-tests no-ui-console no-afalgeng no-async no-legacy no-module \
     no-aria no-bf no-blake2 no-camellia no-cast no-chacha no-cmac no-cms no-comp no-ct \
     no-des no-dgram no-dh no-dsa no-dtls no-ec no-ec2m no-gost no-idea no-md4 no-mdc2 \
     no-ocb no-ocsp no-poly1305 no-rc2 no-rc4 no-rmd160 no-scrypt no-seed no-siphash \
     no-sm2 no-sm3 no-sm4 no-srp no-srtp no-ssl3 no-tls no-ts no-whirlpool no-psk no-cmp \
     --prefix="$prefix" --libdir=lib CC=emcc AR=emar RANLIB=emranlib >/dev/null &&
   make -j "$jobs" build_generated libcrypto.a >/dev/null)
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$b/libcrypto.a" "$prefix/lib/"
  cp -r "$b/include/openssl" "$prefix/include/"
}

dep libsdl2
dep freetype
dep libsdl2-ttf
dep libsdl2-mixer
dep libsdl2-image
dep sqlite3
dep openssl
dep pugixml
dep curl
# Header-only: the same Debian package the desktop build uses.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"

# --- the game -------------------------------------------------------------------------
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTB_WEB_PREFIX="$prefix" -DTB_BUILD_TESTS=OFF -DTB_BUILD_BENCH=OFF -DTB_BUILD_TOOLS=OFF \
  ${TB_WEB_CMAKE_FLAGS:-} >/dev/null
cmake --build "$out" -j "$jobs"
echo "web: the page is in $out/index.html (scripts/web/serve.sh serves it)"
