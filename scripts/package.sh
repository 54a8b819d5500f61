#!/usr/bin/env bash
# Builds the Debian package of the suite into build-package/ (optimised, without tests) and
# shows its control fields and contents.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# dpkg-shlibdeps finds the library dependencies; CPack uses file to tell programs apart.
scripts/setup-deps.sh dpkg-dev file
scripts/build.sh build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTZGM_BUILD_TESTS=OFF -DTZGM_BUILD_BENCH=OFF
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls -t build-package/*.deb | head -n1)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "package: $deb"
