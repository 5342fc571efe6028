// Counts C++ heap allocations made by this process (operator new is replaced in the bench
// binary only), so a benchmark can show that steady frames allocate nothing.
#pragma once

#include <cstddef>

namespace bench {
std::size_t allocationCount();
}
