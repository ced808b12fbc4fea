#include "base/secret_bytes.h"

#include <algorithm>

#include <openssl/crypto.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace base {

void wipe(void* data, std::size_t size) {
  if (data != nullptr && size > 0) OPENSSL_cleanse(data, size);
}

bool equalInConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

namespace {

std::size_t pageSize() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t wholePages(std::size_t count) {
  const std::size_t page = pageSize();
  return (std::max<std::size_t>(count, 1) + page - 1) / page * page;
}

}  // namespace

std::uint8_t* UndumpedPages::allocate(std::size_t count) {
  const std::size_t size = wholePages(count);
  void* block = std::aligned_alloc(pageSize(), size);
  if (block == nullptr) throw std::bad_alloc();
  // Refused only for memory that is not a mapping of this process, which this is.
  (void)::madvise(block, size, MADV_DONTDUMP);
  return static_cast<std::uint8_t*>(block);
}

void UndumpedPages::deallocate(std::uint8_t* block, std::size_t count) noexcept {
  (void)::madvise(block, wholePages(count), MADV_DODUMP);
  std::free(block);
}

}  // namespace base
