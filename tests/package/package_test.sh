#!/usr/bin/env bash
# Builds the Debian package from this build, checks what it holds, installs it with apt-get as a user
# would, runs the installed command and removes the package again. Needs root (CI runs as root).
# The machine is left as it was found: a failing step removes the package on the way out, and a run
# that was killed before it could (a time-out) is cleaned up by the next run.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "installing a package needs root"

# One run at a time on this machine, whichever checkout it comes from.
exec 9>/run/lock/pixora-package-test.lock
flock -w 900 9 || fail "another package test holds the lock"
marker=/var/lib/pixora-package-test.installed
apt=(apt-get -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends)
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' pixora 2>/dev/null | grep -q 'install ok installed'; }
remove_package() {
  if installed || dpkg-query -W pixora >/dev/null 2>&1; then "${apt[@]}" purge pixora >/dev/null; fi
  rm -f "$marker"
}
if [ -e "$marker" ]; then
  echo "an earlier run ended before removing the package: removing it now"
  remove_package
fi
installed && fail "pixora is installed on this machine and not by this test: left alone"

work="$(mktemp -d)"
chmod 755 "$work"
cleanup() {
  local status=$?
  [ -e "$marker" ] && remove_package
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# gzip rather than xz inside the test: the same files, a fraction of the time on two cores.
start=$SECONDS
cpack --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
echo "package built in $((SECONDS - start)) s"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$work/pixora_${version}_amd64.deb"
ddeb="$work/pixora-dbgsym_${version}_amd64.ddeb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work")"
[ -f "$ddeb" ] || fail "no separate debug package $(basename "$ddeb")"

# Dependencies computed from the programs, plus what they load at run time.
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libc6 libqt6core6 libqt6widgets6 libqt6webenginecore6 libxcb1 libjpeg62-turbo libqt6sql6-sqlite fonts-nanum; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/pixora ./usr/libexec/pixora/pixora-cli ./usr/libexec/pixora/pixora-gui \
         ./usr/share/applications/com.veltrane.pixora.desktop ./usr/share/metainfo/com.veltrane.pixora.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/pixora.svg ./usr/share/icons/hicolor/48x48/apps/pixora.png \
         ./usr/share/man/man1/pixora.1.gz ./usr/share/man/ko/man1/pixora.1.gz \
         ./usr/share/bash-completion/completions/pixora ./usr/share/zsh/vendor-completions/_pixora \
         ./usr/share/doc/pixora/copyright ./usr/share/doc/pixora/changelog.gz; do
  grep -qx -- "$f" <<<"$contents" || fail "the package lacks $f"
done

# As the archive would check it: no lintian errors (warnings are shown).
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

# Every dependency is on this machine already (./dev setup), so apt-get fetches nothing: no network.
others="$(cd "$work" && "${apt[@]}" -s install "./$(basename "$deb")" | sed -n 's/^Inst \([^ ]*\) .*/\1/p' | grep -vx pixora || true)"
[ -z "$others" ] || fail "installing would fetch more packages ($others): run ./dev setup first"
touch "$marker"
(cd "$work" && "${apt[@]}" install "./$(basename "$deb")") >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; fail "apt-get install"; }
installed || fail "not installed after apt-get install"

# The installed programs: stripped, their debug information in the debug package under their build id.
debug_contents="$(dpkg-deb -c "$ddeb")"
for program in /usr/bin/pixora /usr/libexec/pixora/pixora-cli /usr/libexec/pixora/pixora-gui; do
  [ -x "$program" ] || fail "$program missing"
  grep -q "\.debug_info" <<<"$(readelf -S "$program")" && fail "$program is not stripped"
  id="$(readelf -n "$program" | sed -n 's/.*Build ID: //p')"
  [ -n "$id" ] || fail "$program has no build id"
  grep -q "usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" <<<"$debug_contents" \
    || fail "no debug information for $program in the debug package"
done
echo "pixora-gui installed: $(stat -c %s /usr/libexec/pixora/pixora-gui) bytes"

run_dir="$work/run"
mkdir "$run_dir"
cd "$run_dir"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
pixora_path="$(command -v pixora)"
[ "$pixora_path" = /usr/bin/pixora ] || fail "pixora on the path is $pixora_path"
pixora --version | grep -q "^pixora (Pixora) $version\$" || fail "pixora --version"
[ -n "${DISPLAY:-}" ] || fail "needs DISPLAY for the capture"
pixora --capture screen --output x.png || fail "pixora --capture screen --output x.png"
[ "$(od -An -tx1 -N8 x.png | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "x.png is not a PNG"
[ "$(man -w pixora)" = /usr/share/man/man1/pixora.1.gz ] || fail "man pixora finds $(man -w pixora)"
cd "$work"

"${apt[@]}" purge pixora >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge"; }
rm -f "$marker"
installed && fail "still installed after apt-get purge"
for path in /usr/bin/pixora /usr/libexec/pixora /usr/share/doc/pixora /usr/share/man/man1/pixora.1.gz \
            /usr/share/bash-completion/completions/pixora /usr/share/applications/com.veltrane.pixora.desktop; do
  [ ! -e "$path" ] || fail "$path is left after removing the package"
done
echo "package test passed"
