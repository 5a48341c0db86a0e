// The one rule for what a reader of outside input (a chart file, a CSV, a capture's header) lets
// out: a value or a refusal, never an exception. Whatever the libraries underneath throw becomes
// the reason in words, so a hostile file can end neither a tool nor the window.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "base/caption.h"

namespace kalven6 {

// Runs `read` and returns what it returns; an exception of the standard family (any library's,
// the JSON parser's too) gives an empty result instead, with its reason in `error`. Anything else
// (a caller's own signal, such as a progress function cancelling a load) passes on to that caller.
template <typename Read>
auto RefusingExceptions(Read&& read, CaptionMessage& error) -> decltype(read()) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    error = KALVEN6_CAPTION("Caption", "не хватает памяти, чтобы загрузить его");
  } catch (const std::exception& e) {
    error = {KALVEN6_CAPTION("Caption", "его нельзя прочесть: %1"), {e.what()}};
  }
  return {};
}

}  // namespace kalven6
