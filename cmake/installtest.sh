#!/usr/bin/env bash
# The installed set as a host sees it: installs the build into a temporary prefix, builds the
# README's example host against the installed files alone (pkg-config), registers the module with
# the installed command, and runs the example against the stand-in server: a right PIN logs in,
# a wrong one is refused.
# usage: installtest.sh BUILD_DIR SOURCE_DIR CXX [EXTRA_CXX_FLAGS]
set -euo pipefail
build=$1 source=$2 cxx=$3 extra=${4:-}
work=$(mktemp -d)
peer=""
cleanup() {
  [[ -n $peer ]] && kill "$peer" 2>/dev/null && wait "$peer" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "installtest: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }
pc=$(find "$work/prefix" -name drovikan.pc -print -quit)
[[ -n $pc ]] || fail "no drovikan.pc installed"
export PKG_CONFIG_PATH=${pc%/*}

# The example is the README's, as a reader copies it.
awk '/^<!-- example host -->$/ {found=1; next} found && /^```cpp$/ {inside=1; next} inside && /^```$/ {exit} inside' \
  "$source/README.md" >"$work/login-events.cpp"
[[ -s $work/login-events.cpp ]] || fail "no example host in README.md"
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++20 -Wall -Wextra -Werror $extra -o "$work/login-events" "$work/login-events.cpp" \
  $(pkg-config --cflags --libs drovikan) -Wl,-rpath,"$(pkg-config --variable=libdir drovikan)" ||
  fail "the example host does not build against the installed files"

export DROVIKAN_REGISTRY=$work/registry.txt HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
mkdir -p "$HOME"
"$(pkg-config --variable=register drovikan)" >/dev/null || fail "the module does not register"

python3 "$source/tools/peers/peer.py" --scenario "$source/tools/peers/scenarios/demo.json" --port 0 --no-simulation \
  --ready-file "$work/ready.json" >"$work/peer.log" 2>&1 &
peer=$!
for _ in $(seq 100); do [[ -s $work/ready.json ]] && break; sleep 0.1; done
[[ -s $work/ready.json ]] || { cat "$work/peer.log"; fail "the stand-in server did not start"; }
port=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["port"])' "$work/ready.json")

out=$(DROVIKAN_PIN1=1234 DROVIKAN_PIN2=5678 "$work/login-events" 127.0.0.1 "$port" demo) ||
  fail "the right PINs did not log in: $out"
[[ $out == *"LoginResult(0, {6F1C2A10-4B7D-4E21-9C3A-1D2E3F405162})"* ]] || fail "unexpected events: $out"
if out=$(DROVIKAN_PIN1=0000 DROVIKAN_PIN2=5678 "$work/login-events" 127.0.0.1 "$port" demo); then
  fail "a wrong PIN logged in: $out"
fi
[[ $out == *"LoginResult(3, )"* ]] || fail "a wrong PIN gave: $out"
echo "installtest: the installed example host logs in and is refused with a wrong PIN"
