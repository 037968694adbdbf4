#!/usr/bin/env bash
# Builds the Windows package: a Release build of the Windows tree in a folder of its own
# (ORVALIS_BUILD/package, default build/package), whose orvalis_package target makes
# orvalis-<version>-windows-x64.zip and its .sha256; both are copied to dist/, replacing only
# the files of that name. Packages of other versions in dist/ are left as they are.
# Environment: ORVALIS_BUILD and ORVALIS_JOBS, as for scripts/build.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${ORVALIS_BUILD:-$root/build}/package
jobs=${ORVALIS_JOBS:-$(nproc)}
dist=$root/dist

bash "$root/scripts/setup.sh"

echo "package: building the Windows tree in Release ($tree)"
cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DORVALIS_TESTS=OFF \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$tree" -j "$jobs" --target orvalis_package

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
[ -n "$version" ] || { echo "package: no project version in $tree/CMakeCache.txt" >&2; exit 1; }
zip_name="orvalis-$version-windows-x64.zip"

mkdir -p "$dist"
# Each file is copied beside its place and then renamed over it, so dist/ never holds half a
# package, not even when this is interrupted.
for file in "$zip_name" "$zip_name.sha256"; do
  cp "$tree/package/$file" "$dist/.$file.partial"
  mv -f "$dist/.$file.partial" "$dist/$file"
done
(cd "$dist" && sha256sum --check --quiet "$zip_name.sha256")

others=$(cd "$dist" && ls -1 orvalis-*-windows-x64.zip 2>/dev/null | grep -vxF "$zip_name" || true)
[ -z "$others" ] || echo "package: other versions in $dist were left as they are:" $others
echo "package: wrote $dist/$zip_name"
echo "package: wrote $dist/$zip_name.sha256"
