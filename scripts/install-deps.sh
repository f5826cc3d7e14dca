#!/bin/sh
# Installs what building, running and testing Tumo needs on Debian 12, where it is missing.
# Runs apt-get as root, or through sudo.
set -eu

packages="cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libxss-dev libxext-dev libglib2.0-dev gsettings-desktop-schemas libgtest-dev libgmock-dev
  libbenchmark-dev clang libclang-rt-14-dev fonts-dejavu-core
  xvfb xauth xdotool wmctrl openbox trayer x11-utils x11-xserver-utils imagemagick python3 bible-kjv fortunes-zh fortunes-ru
  fonts-wqy-microhei libglib2.0-bin xfwm4 xfce4-panel xfconf
  dbus systemd lxqt-panel weston qt6-wayland at-spi2-core
  desktop-file-utils appstream groff-base dunst gnome-shell gjs
  libsword-dev sword-text-kjv sword-text-web
  gettext po4a locales"
packages="$packages $*"  # and any the caller names

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# The shipped languages' locales, for the checks that run Tumo under LANG=LL_CC.UTF-8.
for l in de_DE es_ES fr_FR pt_BR ru_RU zh_CN ar_EG he_IL; do
  locale -a 2>/dev/null | grep -qi "^$l\.utf-\?8\$" || $sudo localedef -i "$l" -f UTF-8 "$l.UTF-8" || true
done
