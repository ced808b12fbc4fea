#include "base/secret_bytes.h"

#include <algorithm>

#include <openssl/crypto.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <new>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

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

// Single pages, marked once and kept for reuse. Marking a page for each short-lived secret took
// two system calls per buffer, more than the cryptography the buffer was made for. A page of the
// pool is never handed back to the allocator, so it stays out of dumps for good; the pool grows
// to the most small secrets held at once. Free pages are linked through their first bytes (they
// were wiped when let go of), so giving one back never allocates.
class UndumpedPagePool {
 public:
  std::uint8_t* take() {
    {
      std::lock_guard hold(lock_);
      if (FreePage* page = free_) {
        reopen(page);
        free_ = page->next;
        page->next = nullptr;
        return reinterpret_cast<std::uint8_t*>(page);
      }
    }
    const std::size_t page = pageSize();
    void* run = ::mmap(nullptr, page * kPagesPerRun, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (run == MAP_FAILED) throw std::bad_alloc();
    (void)::madvise(run, page * kPagesPerRun, MADV_DONTDUMP);
    auto* first = static_cast<std::uint8_t*>(run);
    for (std::size_t i = 1; i < kPagesPerRun; ++i) give(first + i * page);
    return first;
  }

  void give(std::uint8_t* block) noexcept {
    auto* page = reinterpret_cast<FreePage*>(block);
    std::lock_guard hold(lock_);
    page->next = free_;
    free_ = page;
    close(page);
  }

 private:
  struct FreePage {
    FreePage* next;
  };
  static constexpr std::size_t kPagesPerRun = 16;

  // Under the address sanitizer a free page is off limits, as freed heap memory would be.
  static void close([[maybe_unused]] FreePage* page) {
#ifdef __SANITIZE_ADDRESS__
    ASAN_POISON_MEMORY_REGION(page, pageSize());
#endif
  }
  static void reopen([[maybe_unused]] FreePage* page) {
#ifdef __SANITIZE_ADDRESS__
    ASAN_UNPOISON_MEMORY_REGION(page, pageSize());
#endif
  }

  std::mutex lock_;
  FreePage* free_ = nullptr;
};

// Lives as long as the process: secrets in static storage may be let go of during exit.
UndumpedPagePool& undumpedPagePool() {
  static auto* pool = new UndumpedPagePool;
  return *pool;
}

}  // namespace

std::uint8_t* UndumpedPages::allocate(std::size_t count) {
  if (count <= pageSize()) return undumpedPagePool().take();
  const std::size_t size = wholePages(count);
  void* block = std::aligned_alloc(pageSize(), size);
  if (block == nullptr) throw std::bad_alloc();
  // Refused only for memory that is not a mapping of this process, which this is.
  (void)::madvise(block, size, MADV_DONTDUMP);
  return static_cast<std::uint8_t*>(block);
}

void UndumpedPages::deallocate(std::uint8_t* block, std::size_t count) noexcept {
  if (count <= pageSize()) return undumpedPagePool().give(block);
  (void)::madvise(block, wholePages(count), MADV_DODUMP);
  std::free(block);
}

}  // namespace base
