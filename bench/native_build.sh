# Sourced by the native benchmarks: builds the release orvalis-cli (no sanitizers, no tests) and
# the tools that make trees and time the bare rename loop, and gives them their workspace and
# the sums they share. build_native_bench needs root and jobs; sets native, tools and cli.
build_native_bench() {
  native="$root/build/bench-native"
  tools="$native/bench-tools"
  echo "bench: building the release native tree in $native"
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DORVALIS_SANITIZE=OFF -DORVALIS_TESTS=OFF >/dev/null
  cmake --build "$native" -j "$jobs" --target orvalis-cli >/dev/null
  mkdir -p "$tools"
  g++ -std=c++20 -O2 -o "$tools/make_tree" "$root/bench/make_tree.cpp"
  g++ -std=c++20 -O2 -o "$tools/rename_floor" "$root/bench/rename_floor.cpp"
  g++ -std=c++20 -O2 -I"$root" -o "$tools/natural_order" "$root/bench/natural_order.cpp" \
      "$root/platform/posix/icu_text_services.cpp" -licui18n -licuuc -licudata
  cli="$native/cli/orvalis-cli"
}

# bench_workspace NAME: a folder for the trees, removed when the script ends, holding orvalis-cli's
# journal too, never the user's own state folder; sets work and tree.
bench_workspace() {
  work=$(mktemp -d "${BENCH_TMP:-/tmp}/orvalis-$1-bench.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  export XDG_STATE_HOME="$work/state"
  tree="$work/tree"
}

# middle FIGURES...: their median.
middle() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# ratio A B: A / B to two places.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
