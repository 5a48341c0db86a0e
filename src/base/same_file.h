// Whether two paths name the same file: the same device and inode, however the names differ
// (links, "./", relative and absolute). An output that is an input of the same run must never be
// opened for writing: that would empty the input before it is read.
#pragma once

#include <string>

namespace kalven6 {

// False when either path does not exist (a new output is no input).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace kalven6
