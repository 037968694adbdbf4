# Sourced by the native benchmarks: builds the release orvalis-cli (no sanitizers, no tests) and
# the tools that make trees and time the bare rename loop. Needs root and jobs; sets native,
# tools and cli.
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
