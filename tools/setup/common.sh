# Shared by ./play and ./test: installs the Debian packages the build needs, configures and
# builds. Sourced, not run.

SKRIBO_PACKAGES=(
    cmake ninja-build g++ pkg-config ccache
    clang libclang-rt-dev llvm
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl1.2-dev libsdl-image1.2-dev libbox2d-dev libpng-dev zlib1g-dev libx11-dev
    libpugixml-dev libcgal-dev
    fonts-dejavu-core
    xvfb x11-utils xdotool imagemagick python3
)

skribo_missing_packages() {
    local missing=() package
    for package in "${SKRIBO_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    echo "${missing[@]}"
}

# Installs what is missing as root or through sudo; otherwise prints the one command needed.
skribo_ensure_packages() {
    local missing
    missing=$(skribo_missing_packages)
    [ -z "$missing" ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo="sudo"
        else
            echo "Missing packages. Install them with:"
            echo "  sudo apt-get install -y $missing"
            exit 1
        fi
    fi
    echo "Installing: $missing"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing ||
        { $sudo apt-get update && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing; }
}

# skribo_compiler_cache: the cmake options that put ccache before the compilers, when it is
# installed (nothing otherwise). Paths inside the repository then count as relative to it, so
# every clone and work tree shares the cache: a clean clone builds what is cached as copies.
# The test files are compiled with a precompiled header, which ccache caches only when told
# that the header's macros and the compile time do not matter (it refused every test file
# before). It reads what a file includes from the compiler's own list of dependencies rather
# than from a second, preprocessing run: a file not in the cache then costs little more than
# its compilation (a library file cost 16 % more, 4 % so).
skribo_compiler_cache() {
    command -v ccache > /dev/null 2>&1 || return 0
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
    export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
    echo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
}

# skribo_configure BUILD_DIR [cmake options...]: configures the build folder unless it is;
# SKRIBO_UNITY=ON in the environment compiles it eight files to a unit (CI's cold builds).
skribo_configure() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        # shellcheck disable=SC2046 # the options are words
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(skribo_compiler_cache) \
            -DSKRIBO_UNITY="${SKRIBO_UNITY:-OFF}" "$@"
    fi
}

# skribo_build BUILD_DIR [cmake options...]
skribo_build() {
    skribo_configure "$@"
    # The cache's base folder must be known to the compilations too, not only to cmake.
    skribo_compiler_cache > /dev/null
    cmake --build "$1"
}
