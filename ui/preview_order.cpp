#include "ui/preview_order.h"

#include <algorithm>
#include <iterator>
#include <atomic>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace orvalis::ui {
namespace {

constexpr std::size_t kStretch = 16384;
constexpr std::size_t kMostThreads = 4;

// parts tasks, the first on this thread.
template <typename Task>
void onThreads(std::size_t parts, const Task& task) {
  std::vector<std::thread> helpers;
  for (std::size_t part = 1; part < parts; ++part) helpers.emplace_back(task, part);
  task(std::size_t{0});
  for (std::thread& helper : helpers) helper.join();
}

// The first of a run's elements that value comes before, found by steps that double and then a
// binary search: a merge that takes a stretch of one run at a time compares about twice the
// logarithm of its length, not each of its elements.
template <typename It, typename Before>
It firstAfter(It first, It last, std::uint32_t value, const Before& before) {
  std::ptrdiff_t step = 1;
  for (It from = first; from != last; step *= 2) {
    const It probe = last - from > step ? from + (step - 1) : last - 1;
    if (before(value, *probe)) return std::upper_bound(from, probe, value, before);
    from = probe + 1;
  }
  return last;
}

// The first of a run's elements that does not come before value, found the same way.
template <typename It, typename Before>
It firstNotBefore(It first, It last, std::uint32_t value, const Before& before) {
  std::ptrdiff_t step = 1;
  for (It from = first; from != last; step *= 2) {
    const It probe = last - from > step ? from + (step - 1) : last - 1;
    if (!before(*probe, value)) return std::lower_bound(from, probe, value, before);
    from = probe + 1;
  }
  return last;
}

// std::merge's result (the first run's element on a tie), taking a run's stretch at once once
// that run has come first a few times in a row: runs that fall in long blocks (the names a rule
// changed all before or all after those it kept) cost a few comparisons a block, not one an
// element, and runs that interleave cost what std::merge costs.
template <typename It, typename Out, typename Before>
void gallopingMerge(It a, It aEnd, It b, It bEnd, Out out, const Before& before) {
  constexpr int kInARow = 7;
  int aInARow = 0, bInARow = 0;
  while (a != aEnd && b != bEnd) {
    if (before(*b, *a)) {
      *out++ = *b++;
      ++bInARow;
      aInARow = 0;
    } else {
      *out++ = *a++;
      ++aInARow;
      bInARow = 0;
    }
    if (a == aEnd || b == bEnd) break;
    if (aInARow >= kInARow) {
      const It end = firstAfter(a, aEnd, *b, before);
      out = std::copy(a, end, out);
      a = end;
      aInARow = 0;
    } else if (bInARow >= kInARow) {
      const It end = firstNotBefore(b, bEnd, *a, before);
      out = std::copy(b, end, out);
      b = end;
      bInARow = 0;
    }
  }
  out = std::copy(a, aEnd, out);
  std::copy(b, bEnd, out);
}

// Merges the runs order[start, middle) and order[middle, end) into merged, as std::merge does
// (the first run's on a tie). A long merge is cut into stretches merged on threads of their own:
// the longer run cut evenly, the other where each cut falls in it (a binary search).
template <typename Before>
void mergeRuns(const std::vector<std::uint32_t>& order, std::size_t start, std::size_t middle, std::size_t end,
               std::vector<std::uint32_t>& merged, const Before& before) {
  const auto at = [&](std::size_t place) { return order.begin() + static_cast<std::ptrdiff_t>(place); };
  const std::size_t parts = std::min(kMostThreads, (end - start) / kStretch);
  if (parts <= 1) {
    gallopingMerge(at(start), at(middle), at(middle), at(end), merged.begin() + static_cast<std::ptrdiff_t>(start), before);
    return;
  }
  // Where each stretch begins in either run; the last ends where the runs do.
  std::vector<std::size_t> first(parts + 1), second(parts + 1);
  first[0] = start, second[0] = middle, first[parts] = middle, second[parts] = end;
  const bool cutFirst = middle - start >= end - middle;
  for (std::size_t part = 1; part < parts; ++part) {
    if (cutFirst) {
      first[part] = start + (middle - start) * part / parts;
      // The second run's texts before this one go first; those equal to it after.
      second[part] = static_cast<std::size_t>(std::lower_bound(at(middle), at(end), order[first[part]], before) - order.begin());
    } else {
      second[part] = middle + (end - middle) * part / parts;
      first[part] = static_cast<std::size_t>(
          std::upper_bound(at(start), at(middle), order[second[part]], before) - order.begin());
    }
  }
  onThreads(parts, [&](std::size_t part) {
    const std::size_t out = start + (first[part] - start) + (second[part] - middle);
    gallopingMerge(at(first[part]), at(first[part + 1]), at(second[part]), at(second[part + 1]),
                   merged.begin() + static_cast<std::ptrdiff_t>(out), before);
  });
}

// A stable merge sort that takes the runs already in order as they come: std::stable_sort
// compares as much for a sorted list as for a shuffled one, and here every comparison counts. The
// comparisons are made on a few threads at once for a long list: the runs are found a stretch a
// thread, and each merge is cut into stretches, or the merges of a pass shared out.
std::vector<std::uint32_t> naturalMergeSort(const std::vector<TextView>& texts, const TextServices& services) {
  const auto before = [&](std::uint32_t a, std::uint32_t b) { return services.compareNatural(texts[a], texts[b]) < 0; };
  std::vector<std::uint32_t> order(texts.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Each run ends where the next text comes before the one in front of it.
  const std::size_t parts = std::max<std::size_t>(1, std::min(kMostThreads, order.size() / kStretch));
  const auto bound = [&](std::size_t part) { return order.size() * part / parts; };
  std::vector<std::vector<std::size_t>> starts(parts);
  onThreads(parts, [&](std::size_t part) {
    for (std::size_t i = std::max<std::size_t>(bound(part), 1); i < bound(part + 1); ++i) {
      if (before(order[i], order[i - 1])) starts[part].push_back(i);
    }
  });
  std::vector<std::size_t> runStarts{0};
  for (const std::vector<std::size_t>& found : starts) runStarts.insert(runStarts.end(), found.begin(), found.end());
  std::vector<std::uint32_t> merged(order.size());
  while (runStarts.size() > 1) {
    const std::size_t pairs = (runStarts.size() + 1) / 2;
    const auto runEnd = [&](std::size_t run) { return run < runStarts.size() ? runStarts[run] : order.size(); };
    const auto mergePair = [&](std::size_t pair, bool cut) {
      const std::size_t start = runStarts[2 * pair], middle = runEnd(2 * pair + 1), end = runEnd(2 * pair + 2);
      // The first run's on a tie: the earlier text stays first.
      if (cut) {
        mergeRuns(order, start, middle, end, merged, before);
      } else {
        gallopingMerge(order.begin() + static_cast<std::ptrdiff_t>(start), order.begin() + static_cast<std::ptrdiff_t>(middle),
                       order.begin() + static_cast<std::ptrdiff_t>(middle), order.begin() + static_cast<std::ptrdiff_t>(end),
                       merged.begin() + static_cast<std::ptrdiff_t>(start), before);
      }
    };
    if (pairs >= kMostThreads && order.size() >= kStretch) {
      // Many merges: a share of them each thread.
      onThreads(kMostThreads, [&](std::size_t part) {
        for (std::size_t pair = part; pair < pairs; pair += kMostThreads) mergePair(pair, false);
      });
    } else {
      for (std::size_t pair = 0; pair < pairs; ++pair) mergePair(pair, true);
    }
    std::vector<std::size_t> next;
    next.reserve(pairs);
    for (std::size_t pair = 0; pair < pairs; ++pair) next.push_back(runStarts[2 * pair]);
    order.swap(merged);
    runStarts.swap(next);
  }
  return order;
}

// Whether every text comes no earlier than the one before it. Each pair is a comparison of its
// own, so a long list is checked on a few threads at once, a stretch each (the comparison reads
// nothing but its two texts).
bool inNaturalOrder(const std::vector<TextView>& keys, const TextServices& services) {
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
