# Shared by ./play, ./check and .ci/run: package set-up and the build.
# Sourced, not run.
VOSTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/vostrel-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
VOSTREL_JOBS="${VOSTREL_JOBS:-$(nproc)}"

vostrel_setup() {
    "$VOSTREL_ROOT/tools/setup/ensure-packages.sh"
}

# vostrel_build PRESET [targets...]
vostrel_build() {
    local preset="$1"
    shift
    (cd "$VOSTREL_ROOT" && cmake --preset "$preset" >/dev/null) || {
        (cd "$VOSTREL_ROOT" && cmake --preset "$preset")
        return 1
    }
    (cd "$VOSTREL_ROOT" && cmake --build --preset "$preset" -j "$VOSTREL_JOBS" ${1:+--target "$@"})
}

# Tests run without a window or sound device, on a clock that they step.
vostrel_test_environment() {
    export SDL_VIDEODRIVER=offscreen
    export SDL_AUDIODRIVER=dummy
    export ALSOFT_DRIVERS=null
    export VOSTREL_TEST=1
}

# vostrel_ctest PRESET: every test of a build. Where some fail, those run again one at a
# time with all they print, so that the end of a long log says why.
vostrel_ctest() {
    local preset="$1"
    (cd "$VOSTREL_ROOT" && ctest --preset "$preset" -j "$VOSTREL_JOBS") && return 0
    echo "== the failed tests again, one at a time"
    (cd "$VOSTREL_ROOT" && ctest --preset "$preset" --rerun-failed --output-on-failure -j 1) || true
    return 1
}
