#!/bin/sh
# Installs the Debian packages the build needs, when they are missing, and
# makes the German locale the front-end's tests write files under (its printf
# writes a decimal comma, which must never reach a file).
set -e
need=""
command -v cmake >/dev/null 2>&1 || need="$need cmake"
command -v g++ >/dev/null 2>&1 || need="$need g++"
command -v ninja >/dev/null 2>&1 || need="$need ninja-build"
ls /usr/lib/*/cmake/Qt6Core/Qt6CoreConfig.cmake >/dev/null 2>&1 || need="$need qt6-base-dev"
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || need="$need fonts-dejavu-core"
[ -f /usr/include/gtest/gtest.h ] || need="$need libgtest-dev"
[ -f /usr/include/benchmark/benchmark.h ] || need="$need libbenchmark-dev"
[ -f /usr/include/oneapi/tbb.h ] || need="$need libtbb-dev"
[ -f /usr/share/i18n/locales/de_DE ] || need="$need locales"
if [ -n "$need" ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need
fi
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\{0,1\}8'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
