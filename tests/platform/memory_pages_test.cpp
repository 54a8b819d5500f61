// PopulatePages: every page holding a byte of the range is put in place, no page beside it,
// and nothing in them changes.
#include "platform/runtime/memory_pages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace tzgm::platform;

namespace {

TEST(MemoryPagesTest, PutsInPlaceThePagesOfTheRangeAndChangesNothing) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    constexpr std::size_t kPages = 8;
    auto* base = static_cast<unsigned char*>(
        mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(base, MAP_FAILED);
#ifdef MADV_POPULATE_WRITE
    if (madvise(base, page, MADV_POPULATE_WRITE) != 0 && errno == EINVAL) {
        munmap(base, kPages * page);
        GTEST_SKIP() << "this kernel cannot fault pages in ahead";
    }
    // The probe above put page 0 in place; the range starts inside page 1.
#else
    munmap(base, kPages * page);
    GTEST_SKIP() << "built without the call that faults pages in ahead";
#endif
    base[3 * page + 7] = 0x5A;

    // From inside page 1 to inside page 5: pages 1 to 5, not 6 or 7.
    PopulatePages(base + page + 100, 4 * page + 10 - 100);

    std::vector<unsigned char> resident(kPages);
    ASSERT_EQ(mincore(base, kPages * page, resident.data()), 0);
    for (std::size_t i = 1; i < kPages; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(resident[i] & 1, i <= 5 ? 1 : 0);
    }
    for (std::size_t i = page; i < 6 * page; ++i) {
        ASSERT_EQ(base[i], i == 3 * page + 7 ? 0x5A : 0) << "byte " << i;
    }
    munmap(base, kPages * page);
}

} // namespace
