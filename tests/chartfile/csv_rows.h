// The cells of a CSV file the station wrote, row by row, split at commas (the tests' files hold
// no quoted commas); a row ending in a comma has its last, empty cell.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kalven6::testing {

inline std::vector<std::vector<std::string>> CsvRows(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream cellsOf(line);
    for (std::string cell; std::getline(cellsOf, cell, ',');) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace kalven6::testing
