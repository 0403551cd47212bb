/*
 * Maps whole pages, closes the last one to all access and puts the bytes right up against it.
 */
#include "tests/support/guarded_bytes.h"

#include <cstring>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace velmora::test {

GuardedBytes::GuardedBytes(std::size_t size) : size_(size) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Rounded up: with pages of 4096 bytes, 5000 bytes take 2 pages, a third is the guard, and data_
  // starts 3192 bytes into the mapping. Size 0 leaves the guard page alone.
  const std::size_t pages = (size + page - 1) / page;
  mapped_ = (pages + 1) * page;
  void *mapping = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED)
    throw std::runtime_error("mmap failed");
  mapping_ = static_cast<char *>(mapping);
  if (::mprotect(mapping_ + pages * page, page, PROT_NONE) != 0)
    throw std::runtime_error("mprotect failed");
  data_ = mapping_ + pages * page - size;
  std::memset(data_, 0xEE, size);
}

GuardedBytes::GuardedBytes(std::string_view bytes) : GuardedBytes(bytes.size()) {
  // An empty view may hold a null pointer, which memcpy must not get even for length 0.
  if (!bytes.empty())
    std::memcpy(data_, bytes.data(), bytes.size());
}

GuardedBytes::~GuardedBytes() { ::munmap(mapping_, mapped_); }

} // namespace velmora::test
