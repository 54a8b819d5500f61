#!/usr/bin/env bash
# Builds the Debian package of the suite into build-package/ (optimised, without tests) and
# shows its control fields and contents.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# dpkg-shlibdeps finds the library dependencies, dpkg-buildflags gives the compiler flags;
# CPack uses file to tell programs apart.
scripts/setup-deps.sh dpkg-dev file
# The programs are built as Debian builds its own: hardened (stack protector, fortified calls,
# read-only relocations bound at start) and optimised as dpkg-buildflags says, with no
# optimisation level of the build type's own after it.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cppflags=$(flags CPPFLAGS)
ldflags=$(flags LDFLAGS)
scripts/build.sh build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTZGM_BUILD_TESTS=OFF -DTZGM_BUILD_BENCH=OFF \
    "-DCMAKE_C_FLAGS=$cppflags $(flags CFLAGS)" "-DCMAKE_CXX_FLAGS=$cppflags $(flags CXXFLAGS)" \
    -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_MODULE_LINKER_FLAGS=$ldflags"
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls -t build-package/*.deb | head -n1)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "package: $deb"
