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
# A failing command inside $(...) stops the script too, not just the substitution.
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."
root=$PWD

cache=${TB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tank-bastion/web}
jobs=${TB_WEB_JOBS:-$(nproc)}
out=${TB_WEB_OUT:-$root/build-web}

packages=(emscripten fonts-dejavu-core python3-fonttools tcl dpkg-dev nlohmann-json3-dev)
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
if [ "${1:-}" = "--check" ]; then
  # Only asks: whether each missing package has a candidate and whether apt may be run.
  for p in "${missing[@]}"; do
    if ! apt-cache policy "$p" 2>/dev/null | grep -q 'Candidate: [^(]'; then
      echo "web: no Debian package $p here" >&2
      exit 1
    fi
  done
  if [ ${#missing[@]} -gt 0 ] && [ ${#sudo_cmd[@]} -gt 0 ] && ! sudo -n true 2>/dev/null; then
    echo "web: ${missing[*]} missing, and apt may not be run without a password" >&2
    exit 1
  fi
  exit 0
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! { "${sudo_cmd[@]}" apt-get update -qq &&
         "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
    echo "web: cannot install ${missing[*]}" >&2
    exit 1
  fi
fi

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

# Fetches and unpacks one source package; prints its unpacked folder. The folder is marked
# complete only once download and unpacking both worked, so a failure leaves nothing that a
# later run would take for a good copy.
fetch_source() {
  local name=$1 version dir
  version=$(apt-cache "${apt_opts[@]}" showsrc "$name" | awk '/^Version:/ {print $2; exit}')
  if [ -z "$version" ]; then
    echo "web: no source package $name in $apt_dir/sources.list" >&2
    return 1
  fi
  dir=$cache/src/$name-$version
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$cache/src/dl-$name"
    mkdir -p "$cache/src/dl-$name"
    if ! (cd "$cache/src/dl-$name" &&
          apt-get "${apt_opts[@]}" -qq source --download-only "$name=$version" >/dev/null &&
          dpkg-source -x ./*.dsc "$dir" >/dev/null 2>&1); then
      rm -rf "$dir" "$cache/src/dl-$name"
      echo "web: cannot fetch or unpack the source of $name $version" >&2
      return 1
    fi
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
  local start=$SECONDS
  "build_$name" "$src"
  touch "$(stamp "$tag")"
  echo "web: built $name in $((SECONDS - start)) s"
}

# Compiles C sources into one static library, $jobs at a time. The SDL libraries are built
# this way, from their file lists: their own configure steps run hundreds of checks, each
# linking a test program with Emscripten, which costs minutes on a small machine and tells
# nothing SDL's own Emscripten configuration does not already say.
build_objects() {  # library objdir flagfile sources...
  local lib=$1 objs=$2 flags=$3
  shift 3
  rm -rf "$objs" && mkdir -p "$objs"
  # The object's name is its source's path, so two files of one name do not collide.
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'exec emcc "@$2" -c "$1" -o "$3/$(echo "$1" | tr / _).o"' _ {} "$flags" "$objs"
  mkdir -p "$(dirname "$lib")"
  rm -f "$lib"
  emar rcs "$lib" "$objs"/*.o
}
flag_file() {  # file flags...: one flag a line, quoted, for emcc's @file
  printf '"%s"\n' "${@:2}" > "$1"
}

build_libsdl2() {
  local src=$1 b=$cache/build/sdl2
  mkdir -p "$b" "$prefix/include/SDL2"
  # SDL's own configuration for Emscripten: video, audio, gamepads and timers of the
  # browser, the GLES2 renderer on WebGL, no threads.
  cp "$src"/include/SDL*.h "$src"/include/begin_code.h "$src"/include/close_code.h \
    "$prefix/include/SDL2/"
  rm -f "$prefix"/include/SDL2/SDL_test*.h
  flag_file "$b/flags" -O2 -w -DNDEBUG -I"$src/include" -idirafter "$src/src/video/khronos"
  local d files=("$src"/src/*.c)
  for d in atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power \
           render sensor stdlib thread timer video audio/disk audio/dummy audio/emscripten \
           filesystem/emscripten haptic/dummy joystick/emscripten loadso/dlopen \
           locale/emscripten misc/emscripten power/emscripten render/opengles2 \
           render/software sensor/dummy thread/generic timer/unix video/dummy \
           video/emscripten video/yuv2rgb; do
    files+=("$src/src/$d"/*.c)
  done
  build_objects "$prefix/lib/libSDL2.a" "$b/obj" "$b/flags" "${files[@]}"
}
build_freetype() {
  build_cmake freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_libsdl2-ttf() {
  local b=$cache/build/sdl2-ttf
  mkdir -p "$b"
  cp "$1/SDL_ttf.h" "$prefix/include/SDL2/"
  flag_file "$b/flags" -O2 -w -DNDEBUG -I"$prefix/include/SDL2" -I"$prefix/include/freetype2"
  build_objects "$prefix/lib/libSDL2_ttf.a" "$b/obj" "$b/flags" "$1/SDL_ttf.c"
}
build_libsdl2-mixer() {
  # The sounds are made by code and handed over as PCM: WAV is the only format needed.
  local b=$cache/build/sdl2-mixer
  mkdir -p "$b"
  cp "$1/include/SDL_mixer.h" "$prefix/include/SDL2/"
  flag_file "$b/flags" -O2 -w -DNDEBUG -DMUSIC_WAV -I"$prefix/include/SDL2" -I"$1/include" \
    -I"$1/src" -I"$1/src/codecs"
  # Every codec's file, as its own build compiles them: each is empty unless its format is on.
  build_objects "$prefix/lib/libSDL2_mixer.a" "$b/obj" "$b/flags" "$1"/src/*.c \
    "$1"/src/codecs/*.c
}
build_libsdl2-image() {
  # PNG and JPEG through the library's own built-in decoders: screenshots, and pictures of
  # the promotion feeds, need nothing more.
  local b=$cache/build/sdl2-image
  mkdir -p "$b"
  cp "$1/SDL_image.h" "$prefix/include/SDL2/"
  flag_file "$b/flags" -O2 -w -DNDEBUG -DUSE_STBIMAGE -DLOAD_PNG -DLOAD_JPG \
    -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_SAVE_JPG=1 -I"$prefix/include/SDL2" -I"$1"
  # Every format's file: the loader asks each whether a picture is its own, and those turned
  # off answer no.
  build_objects "$prefix/lib/libSDL2_image.a" "$b/obj" "$b/flags" "$1"/IMG*.c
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
  # For its size: the preference store asks little of it, and -Os takes a tenth off the
  # page's download.
  emcc -Os -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_JSON -DSQLITE_OMIT_SHARED_CACHE \
    -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_DQS=0 -I"$b"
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

# Every source first: apt's own cache files are written by whichever call needs them.
for name in libsdl2 freetype libsdl2-ttf libsdl2-mixer libsdl2-image sqlite3 openssl pugixml; do
  fetch_source "$name" >/dev/null || exit 1
done
dep libsdl2
dep freetype
dep libsdl2-ttf
dep libsdl2-mixer
dep libsdl2-image
dep sqlite3
dep openssl
dep pugixml
# Header-only: the same Debian package the desktop build uses. Copied only when it differs,
# with its own times, so a second build finds nothing newer than what it compiled.
mkdir -p "$prefix/include"
if ! diff -rq /usr/include/nlohmann "$prefix/include/nlohmann" >/dev/null 2>&1; then
  rm -rf "$prefix/include/nlohmann"
  cp -r --preserve=timestamps /usr/include/nlohmann "$prefix/include/"
fi

# --- the game -------------------------------------------------------------------------
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTB_WEB_PREFIX="$prefix" -DTB_BUILD_TESTS=OFF -DTB_BUILD_BENCH=OFF -DTB_BUILD_TOOLS=OFF \
  ${TB_WEB_CMAKE_FLAGS:-} >/dev/null
start=$SECONDS
cmake --build "$out" -j "$jobs"
echo "web: built the game in $((SECONDS - start)) s"
echo "web: the page is in $out/index.html (scripts/web/serve.sh serves it)"
