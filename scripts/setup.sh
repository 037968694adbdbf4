#!/usr/bin/env bash
# Installs what building, running, testing and packaging Orvalis needs on a Debian machine: the
# host compiler and GoogleTest, mingw-w64, Wine, Xvfb (and x11vnc, to reach the run command's
# virtual display), a CJK font, the benchmark's tools, zip,
# Boost.Regex headers, ICU (the POSIX build's text services) and Unicode's own data (test tables).
# Installs only what is missing, so it is safe to run again.
set -euo pipefail

packages=(
  cmake make g++ libgtest-dev googletest
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine
  xvfb xauth x11-apps x11-utils imagemagick x11vnc
  fonts-vlgothic fonts-ipafont-gothic locales
  rename time zip
  libboost1.81-dev libicu-dev unicode-data
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  # A fresh machine's package lists may be empty.
  "${as_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine takes its code page from the locale: ja_JP makes it a Japanese system (code page 932),
# as the program's users have.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  "${as_root[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
