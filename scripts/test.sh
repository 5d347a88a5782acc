#!/bin/sh
# Installs what is missing, checks the formatting of the C++ sources, builds
# everything with warnings as errors and runs every test, builds the Debian package and runs lintian on it; then the
# Windows builds' tests under Wine (32-bit all, 64-bit a part), the same suite under AddressSanitizer and UBSan, and
# a bounded fuzzing run.
#
#   scripts/test.sh            all four stages
#   PELINOR_FUZZ_SECONDS=N     fuzzing time per target (default 60)
#   PELINOR_JOBS=N             parallel build and test jobs (default: all cores)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" "$root/scripts/debian-packages.txt" "$root/scripts/windows-packages.txt"
jobs=${PELINOR_JOBS:-$(nproc)}
started=$(date +%s)
failed=""

echo "== formatting"
scripts/check-format.sh || failed="$failed format"

echo "== build and test (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELINOR_WERROR=ON
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs" \
  --output-log build/ctest.log || failed="$failed build/"

# The Debian package, checked as Debian checks packages: an error or a warning
# of lintian fails. (ctest above has validated the desktop entry, the metainfo,
# the manual pages, the completion and the pictures of docs/.)
echo "== Debian package (build/)"
rm -f build/pelinor_*.deb build/lintian.log
if (cd build && cpack -G DEB >/dev/null); then
  lintian --fail-on error,warning build/pelinor_*.deb >build/lintian.log 2>&1 || failed="$failed lintian"
  grep -v '^running with root privileges' build/lintian.log || true
else
  failed="$failed package"
fi
plain_done=$(date +%s)

# The Windows programs and the portable layers' tests, cross-built and run
# under Wine (each run in a private namespace with a wineserver of its own),
# and each platform's CLI against the other's boards (build/bin): the whole
# suite on the 32-bit build, which ships.
echo "== Windows build and tests under Wine (build-windows/, 32-bit)"
if PELINOR_JOBS=$jobs PELINOR_LINUX_BIN=build/bin scripts/build-windows.sh build-windows; then
  ctest --test-dir build-windows --output-on-failure -j "$jobs" \
    --output-log build-windows/ctest.log || failed="$failed build-windows/"
else
  failed="$failed build-windows"
fi
# The 64-bit build, kept building with warnings as errors, and run where it
# can differ from the 32-bit one: every test program (Winsock, the DLL
# search, the CLI, the dialog framework, the resources), the import tables,
# the namespace check and the cross runs that start and stop its programs
# (Wine's loader of their architecture, Ctrl+C). Left to the 32-bit run:
# the command line's end-to-end scripts, the rest of the cross runs, the
# window end to end and the installer, which test the same sources through
# the same calls and take most of the stage's time.
echo "== Windows build and tests under Wine (build-windows-x86_64/, 64-bit, a part)"
if PELINOR_JOBS=$jobs PELINOR_LINUX_BIN=build/bin scripts/build-windows.sh --arch x86_64 \
  build-windows-x86_64; then
  ctest --test-dir build-windows-x86_64 --output-on-failure -j "$jobs" \
    -E '^(wine_e2e_|wine_cross_(configure|board|terminal)$|wine_installer$|ui_app_window_e2e$)' \
    --output-log build-windows-x86_64/ctest.log || failed="$failed build-windows-x86_64/"
else
  failed="$failed build-windows-x86_64"
fi
windows_done=$(date +%s)

# The same suite, every test included, with AddressSanitizer, LeakSanitizer
# and UBSan. gcc's sanitizers, because the Qt of the system is built by gcc.
# Leaks inside the system's font and GUI libraries (not ours) are suppressed.
echo "== build and test with sanitizers (build-asan/)"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELINOR_SANITIZE=ON
cmake --build build-asan -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j "$jobs" \
  --output-log build-asan/ctest.log || failed="$failed build-asan/"
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
asan_done=$(date +%s)

# Every libFuzzer target for a bounded time, all at once, each on a fresh copy
# of its committed corpus (what it finds stays in build-fuzz/, not in git).
echo "== fuzzing (build-fuzz/)"
seconds=${PELINOR_FUZZ_SECONDS:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DPELINOR_BUILD_FUZZ=ON -DPELINOR_BUILD_UI=OFF -DPELINOR_BUILD_TESTS=OFF -DPELINOR_BUILD_BENCH=OFF \
  -DPELINOR_WERROR=ON
cmake --build build-fuzz -j "$jobs" --target fuzz_targets
pids=""
for fuzzer in build-fuzz/bin/*_fuzz; do
  if [ ! -x "$fuzzer" ]; then
    echo "no fuzz targets were built"
    failed="$failed fuzz"
    break
  fi
  name=$(basename "$fuzzer" _fuzz)
  run=build-fuzz/run/$name
  rm -rf "$run"
  mkdir -p "$run/corpus" "$run/artifacts"
  cp fuzz/corpus/"$name"/* "$run/corpus/"
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$run/artifacts/" \
    "$run/corpus" >"$run/log" 2>&1 &
  pids="$pids $!:$name"
done
for entry in $pids; do
  pid=${entry%%:*}
  name=${entry#*:}
  if ! wait "$pid"; then
    failed="$failed fuzz:$name"
    echo "-- $name failed; the end of its log (input kept in build-fuzz/run/$name/artifacts/):"
    tail -n 40 "build-fuzz/run/$name/log"
  fi
done
fuzz_done=$(date +%s)

echo "== summary"
for dir in build build-windows build-windows-x86_64 build-asan; do
  printf '%s: ' "$dir/"
  [ -f "$dir/ctest.log" ] || { echo "not run"; continue; }
  grep -E 'tests passed|Total Test time' "$dir/ctest.log" | tr '\n' ' '
  echo
  grep -E '\(Skipped\)|\(Disabled\)' "$dir/ctest.log" | sed 's/^/  /' || true
  # The names of the failed tests, and the end of each one's output, so a
  # failure far up the log is still found from the summary alone.
  sed -n '/^The following tests FAILED:/,$p' "$dir/ctest.log" | grep -E '^[[:space:]]+[0-9]+ - ' |
    sed 's/^[[:space:]]*/  FAILED /' || true
  awk '/Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)/ { name = $0; n = 0; next }
       name != "" && /^ *(Start +[0-9]+:|[0-9]+\/[0-9]+ Test +#)/ { show(); name = "" }
       name != "" { tail[n++ % 20] = $0 }
       END { if (name != "") show() }
       function show(  i) {
         print "  -- the end of its output: " name
         for (i = (n > 20 ? n - 20 : 0); i < n; i++) print "    " tail[i % 20]
       }' "$dir/ctest.log" || true
done
printf 'lintian: '
if [ -s build/lintian.log ] && grep -qv '^running with root privileges' build/lintian.log; then
  grep -cE '^[EW]:' build/lintian.log | sed 's/$/ errors and warnings (build\/lintian.log)/'
else
  echo "clean"
fi
for log in build-fuzz/run/*/log; do
  name=$(basename "$(dirname "$log")")
  stats=$(grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1 || true)
  execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  echo "fuzz $name: ${execs:-?} runs in ${seconds} s; ${stats:-no final stats}"
done
echo "time: build/ $((plain_done - started)) s, build-windows/ and -x86_64/ $((windows_done - plain_done)) s," \
  "build-asan/ $((asan_done - windows_done)) s," \
  "fuzzing $((fuzz_done - asan_done)) s, total $((fuzz_done - started)) s"
if [ -n "$failed" ]; then
  echo "FAILED:$failed"
  exit 1
fi
echo "all passed"
