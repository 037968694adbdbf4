// orvalis-cli's progress on a terminal: one line on standard error, rewritten in place at most
// ten times a second ("確認中: n 件", then "リネーム中: n / 全 N 件"). Nothing at all when
// standard error is redirected, so logs and scripts see only the messages.
#pragma once

#include <chrono>

#include "engine/run_control.h"
#include "engine/text.h"

namespace orvalis::cli {

class ProgressLine final : public RunProgress {
 public:
  ProgressLine();
  void checking(std::size_t filesChecked) override;
  void renaming(std::size_t filesDone, std::size_t filesToDo) override;
  // Takes the line away, before a message is written in its place.
  void clear();

 private:
  void show(Text text, bool always);

  bool shown_;  // false when standard error is no terminal
  std::size_t width_ = 0;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace orvalis::cli
