// The status log's lines as a vector, for comparing with an expected list.
#pragma once

#include <string>
#include <vector>

#include "link/log_store.h"

namespace kalven6 {

inline std::vector<std::string> Lines(const LogStore& store) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < store.size(); ++i) lines.push_back(store.line(i));
  return lines;
}

}  // namespace kalven6
