#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test; then
# the checking build: the tests of platform, data and core under
# AddressSanitizer and UBSan, and the statement fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh test
# ccache: objects are shared between checkouts (paths taken relative to the
# checkout).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# No debug information in this build: with it the objects and binaries of
# every test weigh several gigabytes, more than a small build machine holds.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DARTICULOS_TESTS=ON -DARTICULOS_BENCH=ON
cmake --build build -j"$(nproc)"

# Checking build (clang): ASan + UBSan in every object, with libFuzzer's
# coverage so that the same objects serve the fuzz target.  Only the
# libraries under test are built; ccache keeps it short between runs.  It
# is built at a lower priority while the ordinary tests run: they wait on
# servers and windows for much of their time and leave cores idle.
mkdir -p build-san
(
  CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DARTICULOS_SANITIZE=ON -DARTICULOS_FUZZ=ON -DARTICULOS_BENCH=OFF
  nice -n 10 cmake --build build-san -j"$(nproc)" --target test_platform test_data test_core fuzz_sql
) > build-san/build.log 2>&1 &
san=$!
trap 'pkill -P "$san" 2>/dev/null || true' EXIT

# The tests spend most of their time waiting on windows, servers and timers
# (a whole run takes about a quarter of its summed time in processor time):
# twice as many tests as cores keep the machine busy.
ctest --test-dir build --output-on-failure -j"$(( $(nproc) * 2 ))" | tee build/ctest.log

if ! wait "$san"; then
  echo "The checking build failed:"; tail -n 60 build-san/build.log; exit 1
fi

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
# Qt's and the test binaries' own objects kept until exit are not leaks
# worth failing on; every other finding stops the run.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in platform data core; do
  ./build-san/tests/$t/test_$t --gtest_brief=1 > "build-san/test_$t.log" 2>&1 &
  pids+=($!)
done
fallo=0
i=0
for t in platform data core; do
  if ! wait "${pids[$i]}"; then
    echo "test_$t failed under the sanitizers:"; tail -n 60 "build-san/test_$t.log"; fallo=1
  fi
  i=$((i + 1))
done
[ "$fallo" = 0 ] || exit 1

# The statement fuzzer.  Every kept input is replayed once, then about a
# few minutes of exploration from the kept corpus (copied, so the repository
# stays as it is): a fixed number of runs from a fixed seed, so that a
# finding is the same on every machine and can be run again before a push.  A crash, a hang or a failed check in either fails the run; an
# input the exploration finds is left in build-san/fuzz/ to become a kept
# input (tests/fuzz/corpus and the rewriter's table of malformed texts).
mkdir -p build-san/fuzz
./build-san/tests/fuzz/fuzz_sql -runs=0 -timeout=5 -rss_limit_mb=2048 tests/fuzz/corpus \
  > build-san/fuzz/replay.log 2>&1 || { tail -n 40 build-san/fuzz/replay.log; exit 1; }
corpus=$(mktemp -d)
cp tests/fuzz/corpus/* "$corpus"/
if ! ./build-san/tests/fuzz/fuzz_sql -seed=1214 -runs=130000 -timeout=5 -rss_limit_mb=2048 -max_len=512 \
  -artifact_prefix=build-san/fuzz/ -print_final_stats=1 "$corpus" > build-san/fuzz/fuzz.log 2>&1; then
  echo "fuzz_sql found an input (kept in build-san/fuzz/):"
  grep -E "^fuzz_sql:|Base64:" build-san/fuzz/fuzz.log | head -n 4
  tail -n 40 build-san/fuzz/fuzz.log
  rm -rf "$corpus"
  exit 1
fi
rm -rf "$corpus"
tail -n 12 build-san/fuzz/fuzz.log

# The run's closing line: the ordinary tests' count.
resumen=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" build/ctest.log | tail -n 1)
total=$(echo "$resumen" | sed -E 's/.*out of ([0-9]+).*/\1/')
fallidos=$(echo "$resumen" | sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/')
echo "ctest: $((total - fallidos)) passed, $fallidos failed"
