// A growable column of values kept in fixed-size chunks: appending never moves stored values, so
// growth costs no copies and no transient doubling of memory, and a day of samples stays within a
// chunk of its real size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kalven6 {

template <typename T>
class ChunkedColumn {
 public:
  static constexpr int kChunkBits = 16;
  static constexpr size_t kChunkSize = size_t{1} << kChunkBits;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  void push_back(T value) {
    if ((size_ & (kChunkSize - 1)) == 0 && (size_ >> kChunkBits) == chunks_.size())
      chunks_.push_back(std::make_unique_for_overwrite<T[]>(kChunkSize));
    (*this)[size_] = value;
    ++size_;
  }

  T& operator[](size_t i) { return chunks_[i >> kChunkBits][i & (kChunkSize - 1)]; }
  const T& operator[](size_t i) const { return chunks_[i >> kChunkBits][i & (kChunkSize - 1)]; }

  // The longest contiguous run of stored values starting at i, at most `count` long.
  std::span<const T> run(size_t i, size_t count) const {
    const size_t inChunk = kChunkSize - (i & (kChunkSize - 1));
    return {&(*this)[i], count < inChunk ? count : inChunk};
  }

  void clear() {
    chunks_.clear();
    size_ = 0;
  }

  // Keeps the first n values (n <= size()) and frees the chunks beyond them.
  void truncate(size_t n) {
    size_ = n;
    chunks_.resize((n + kChunkSize - 1) >> kChunkBits);
  }

  // Bytes held, including the unused tail of the last chunk.
  size_t bytesReserved() const {
    return chunks_.size() * kChunkSize * sizeof(T) + chunks_.capacity() * sizeof(void*);
  }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t size_ = 0;
};

}  // namespace kalven6
