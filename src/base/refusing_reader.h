// The one rule for what a reader of outside input (a chart file, a CSV, a capture's header) lets
// out: a value or a refusal, never an exception. Whatever the libraries underneath throw becomes
// the reason in words, so a hostile file can end neither a tool nor the window.
#pragma once

#include <exception>
#include <new>
#include <string>

namespace kalven6 {

// Runs `read` and returns what it returns; an exception of the standard family (any library's,
// the JSON parser's too) gives an empty result instead, with its reason in `error`. Anything else
// (a caller's own signal, such as a progress function cancelling a load) passes on to that caller.
template <typename Read>
auto RefusingExceptions(Read&& read, std::string& error) -> decltype(read()) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    error = "not enough memory to load it";
  } catch (const std::exception& e) {
    error = std::string("it cannot be read: ") + e.what();
  }
  return {};
}

}  // namespace kalven6
