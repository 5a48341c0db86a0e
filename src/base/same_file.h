// Whether two paths name the same file: the same device and inode, however the names differ
// (links, "./", relative and absolute). An output that is an input of the same run must never be
// opened for writing: that would empty the input before it is read.
#pragma once

#include <string>

namespace kalven6 {

// False when either path does not exist (a new output is no input).
bool SameFile(const std::string& a, const std::string& b);

// Whether two outputs of one command would land in one file (the second would silently replace
// the first): the same existing file, or the same name once "./", ".." and links are resolved.
// "-" is standard output, the same as /dev/stdout.
bool SameOutput(const std::string& a, const std::string& b);

}  // namespace kalven6
