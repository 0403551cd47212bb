#ifndef VELMORA_TESTS_SUPPORT_GUARDED_BYTES_H
#define VELMORA_TESTS_SUPPORT_GUARDED_BYTES_H

// Bytes that end exactly where an inaccessible page begins, so that reading
// or writing one byte past them stops the test with a fault, with or without
// a sanitizer, whatever the heap's layout. POSIX only.

#include <cstddef>
#include <string_view>

namespace velmora::test {

class GuardedBytes {
public:
  /// A copy of bytes.
  explicit GuardedBytes(std::string_view bytes);
  /// Room for size bytes to be written, filled with 0xEE.
  explicit GuardedBytes(std::size_t size);
  GuardedBytes(const GuardedBytes &) = delete;
  GuardedBytes &operator=(const GuardedBytes &) = delete;
  ~GuardedBytes();

  char *Data() const { return data_; }
  std::size_t Size() const { return size_; }
  std::string_view View() const { return {data_, size_}; }

private:
  char *mapping_ = nullptr;
  std::size_t mapped_ = 0;
  char *data_ = nullptr;
  std::size_t size_ = 0;
};

} // namespace velmora::test

#endif
