// The program's operator new: large blocks are advised as huge pages, small
// ones are not, and a failure still goes through the new-handler to
// std::bad_alloc. Linked with the program's own replacement.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The VmFlags of the mapping that holds address: "hg" marks a range advised
// as huge pages.
std::string MappingFlags(const void* address)
{
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
            inside = start <= wanted && wanted < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

bool AdvisedAsHugePages(const void* address)
{
    const std::string flags = MappingFlags(address);
    return flags.find(" hg") != std::string::npos;
}

TEST(LargeAllocations, LargeBlocksAreAdvisedAsHugePagesAndSmallOnesAreNot)
{
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this kernel has no transparent huge pages to advise";
    // The middle of a large block lies in a whole 2 MB stretch.
    constexpr std::size_t kLarge = std::size_t{16} << 20;
    const std::unique_ptr<char[]> large(new char[kLarge]);
    EXPECT_TRUE(AdvisedAsHugePages(large.get() + kLarge / 2)) << MappingFlags(large.get() + kLarge / 2);

    std::vector<char> text;
    text.resize(kLarge); // as the editor makes room for a whole text
    EXPECT_TRUE(AdvisedAsHugePages(text.data() + kLarge / 2));

    const std::unique_ptr<char[]> small(new char[std::size_t{1} << 20]);
    EXPECT_FALSE(AdvisedAsHugePages(small.get()));
    small[0] = 'x';
    large[kLarge - 1] = 'x';
}

int handlerCalls = 0;

void GiveUp()
{
    ++handlerCalls;
    std::set_new_handler(nullptr);
}

TEST(LargeAllocations, AFailedAllocationAsksTheHandlerThenThrows)
{
    const std::size_t impossible = std::numeric_limits<std::size_t>::max() / 2;
    handlerCalls = 0;
    std::set_new_handler(GiveUp);
    EXPECT_THROW(static_cast<void>(::operator new(impossible)), std::bad_alloc);
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(::operator new(impossible, std::nothrow), nullptr);
    // The zero size still gives a distinct block.
    void* empty = ::operator new(0);
    EXPECT_NE(empty, nullptr);
    ::operator delete(empty);
}

} // namespace
