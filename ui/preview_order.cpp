#include "ui/preview_order.h"

#include <algorithm>
#include <iterator>
#include <atomic>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace orvalis::ui {
namespace {

// A stable merge sort that takes the runs already in order as they come: std::stable_sort
// compares as much for a sorted list as for a shuffled one, and here every comparison counts.
std::vector<std::uint32_t> naturalMergeSort(const std::vector<TextView>& texts, const TextServices& services) {
  const auto before = [&](std::uint32_t a, std::uint32_t b) { return services.compareNatural(texts[a], texts[b]) < 0; };
  std::vector<std::uint32_t> order(texts.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Each run ends where the next text comes before the one in front of it.
  std::vector<std::size_t> runStarts{0};
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (before(order[i], order[i - 1])) runStarts.push_back(i);
  }
  std::vector<std::uint32_t> merged(order.size());
  while (runStarts.size() > 1) {
    std::vector<std::size_t> next;
    for (std::size_t run = 0; run < runStarts.size(); run += 2) {
      const std::size_t start = runStarts[run];
      const std::size_t middle = run + 1 < runStarts.size() ? runStarts[run + 1] : order.size();
      const std::size_t end = run + 2 < runStarts.size() ? runStarts[run + 2] : order.size();
      // std::merge takes from the first run on a tie: the earlier text stays first.
      std::merge(order.begin() + static_cast<std::ptrdiff_t>(start), order.begin() + static_cast<std::ptrdiff_t>(middle),
                 order.begin() + static_cast<std::ptrdiff_t>(middle), order.begin() + static_cast<std::ptrdiff_t>(end),
                 merged.begin() + static_cast<std::ptrdiff_t>(start), before);
      next.push_back(start);
    }
    order.swap(merged);
    runStarts.swap(next);
  }
  return order;
}

// Whether every text comes no earlier than the one before it. Each pair is a comparison of its
// own, so a long list is checked on a few threads at once, a stretch each (the comparison reads
// nothing but its two texts).
bool inNaturalOrder(const std::vector<TextView>& keys, const TextServices& services) {
  constexpr std::size_t kStretch = 16384;
  constexpr std::size_t kMostThreads = 4;
  std::atomic<bool> inOrder{true};
  const auto check = [&](std::size_t from, std::size_t to) {
    for (std::size_t row = std::max<std::size_t>(from, 1); row < to && inOrder.load(std::memory_order_relaxed); ++row) {
      if (services.compareNatural(keys[row - 1], keys[row]) > 0) inOrder = false;
    }
  };
  const std::size_t threads = std::min(kMostThreads, keys.size() / kStretch);
  if (threads <= 1) {
    check(0, keys.size());
    return inOrder;
  }
  std::vector<std::thread> helpers;
  const std::size_t share = keys.size() / threads;
  for (std::size_t i = 1; i < threads; ++i) {
    helpers.emplace_back(check, i * share, i + 1 == threads ? keys.size() : (i + 1) * share);
  }
  check(0, share);
  for (std::thread& helper : helpers) helper.join();
  return inOrder;
}

}  // namespace

std::vector<std::uint32_t> previewSortOrder(const std::vector<TextView>& keys, bool descending,
                                            const TextServices& services) {
  std::vector<std::uint32_t> order(keys.size());
  for (std::uint32_t row = 0; row < order.size(); ++row) order[row] = row;
  // The plan's own order often is the column's already: one comparison a row, nothing sorted.
  if (inNaturalOrder(keys, services)) {
    if (descending) {
      std::reverse(order.begin(), order.end());
      // Rows of one text go back to the plan's order.
      for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first + 1;
        while (end < order.size() && keys[order[end]] == keys[order[first]]) ++end;
        std::reverse(order.begin() + static_cast<std::ptrdiff_t>(first), order.begin() + static_cast<std::ptrdiff_t>(end));
        first = end;
      }
    }
    return order;
  }

  // Each distinct text once, in the order the rows first have it.
  std::unordered_map<std::u16string_view, std::uint32_t> distinctIndex;
  distinctIndex.reserve(keys.size());
  std::vector<TextView> distinct;
  std::vector<std::uint32_t> textOfRow(keys.size());
  for (std::size_t row = 0; row < keys.size(); ++row) {
    const auto [at, added] = distinctIndex.try_emplace(keys[row], static_cast<std::uint32_t>(distinct.size()));
    if (added) distinct.push_back(keys[row]);
    textOfRow[row] = at->second;
  }
  std::vector<std::uint32_t> rank(distinct.size());
  const std::vector<std::uint32_t> sorted = naturalMergeSort(distinct, services);
  for (std::uint32_t place = 0; place < sorted.size(); ++place) rank[sorted[place]] = place;

  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return descending ? rank[textOfRow[a]] > rank[textOfRow[b]] : rank[textOfRow[a]] < rank[textOfRow[b]];
  });
  return order;
}

}  // namespace orvalis::ui
